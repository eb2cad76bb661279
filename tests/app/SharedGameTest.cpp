// A game kept where others reach it: a state named by a link, two links to one
// state, and a shared directory (sticky, writable by all) where another user
// has planted links at the names the programs write. The programs are run as
// a player runs them, and, as root, as the player and the other user.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Programs.h"

namespace seneschal::test {
namespace {

// Two houses of players with a vassal each; the year is due, one dispatch waits.
constexpr std::string_view kYearDue = R"(houseCount 2
mapRows 10
mapCols 20
houseName 1 "Alpha"
houseName 2 "Bravo"
vassal 1 duke 2 2
vassal 2 duke 6 9
dispatchCount 1
raw phaseDue 1 2
raw gameYear 1 1
raw yearLimit 1 10
)";

// The one dispatch: house 1's knight captured by house 2 (as the year writes it).
constexpr std::string_view kNews = "1,1,8,2,4,5,3\n";

std::string typeOf(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "nothing";
    if (S_ISLNK(st.st_mode)) return "link";
    return S_ISREG(st.st_mode) ? "file" : "other";
}

std::string textOf(const std::string& path) {
    const std::vector<uint8_t> bytes = readBytes(path);
    return {bytes.begin(), bytes.end()};
}

// A state file of the given text at path; its orders due unless dueYear.
void makeState(const std::string& path, std::string text, bool dueYear) {
    if (!dueYear) text.replace(text.find("raw phaseDue 1 2"), 16, "raw phaseDue 1 1");
    TempDir scratch;
    ASSERT_TRUE(writeText(scratch.file("game.txt"), text));
    const ProgramRun r = runProgram(kStateTool, {"build", scratch.file("game.txt"), "-o", path});
    ASSERT_EQ(r.status, 0) << r.err;
}

// Waits, for as long as a loaded machine needs, until path exists.
bool appears(const std::string& path) {
    for (int i = 0; i < 6000; ++i) {
        if (typeOf(path) != "nothing") return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(GameDirectory, HeadlessPlayReadsTheNewsOfTheStatesDirectoryWhereverItIsTyped) {
    TempDir top;
    ASSERT_EQ(::mkdir(top.file("g").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(top.file("shared").c_str(), 0755), 0);
    makeState(top.file("shared/game.state"), std::string(kYearDue), false);
    ASSERT_TRUE(writeText(top.file("shared/msg.dat"), std::string(kNews)));
    // A link of the player's own from g: the game directory is where it leads.
    ASSERT_EQ(::symlink("../shared/game.state", top.file("g/game.state").c_str()), 0);
    ASSERT_TRUE(writeText(top.file("keys"), "x"));
    for (const std::string state : {"shared/game.state", "g/game.state"}) {
        RunOptions fromAbove;
        fromAbove.directory = top.path();
        const ProgramRun r = runProgram(
            kGame, {"--headless", "--keys", "keys", "--screens", "screens.log", state}, fromAbove);
        EXPECT_EQ(r.status, 4) << state << ": " << r.err;
        const std::string log = textOf(top.file("screens.log"));
        EXPECT_NE(log.find("runners bring messages"), std::string::npos) << state;
        EXPECT_EQ(log.find("msg.dat cannot be opened"), std::string::npos) << state;
    }
}

// Two links to one state, from two players' directories: one lock, one news
// file, both beside the state itself.
TEST(GameDirectory, TwoLinksToOneStateShareItsLockAndItsNews) {
    TempDir top;
    for (const char* d : {"shared", "a", "b"}) ASSERT_EQ(::mkdir(top.file(d).c_str(), 0755), 0);
    const std::string shared = top.file("shared/game.state");
    makeState(shared, std::string(kYearDue), false);
    ASSERT_EQ(::symlink(shared.c_str(), top.file("a/game.state").c_str()), 0);
    ASSERT_EQ(::symlink(shared.c_str(), top.file("b/game.state").c_str()), 0);
    const std::vector<uint8_t> before = readBytes(shared);
    {
        // A player at the orders through the first link, waiting for a key.
        RunningProgram first(kGame, {"--headless", "--journal", "--keys", "-", "--seed", "3",
                                     top.file("a/game.state")});
        ASSERT_TRUE(appears(shared + ".lock"));
        EXPECT_EQ(typeOf(top.file("a/game.state.lock")), "nothing");
        EXPECT_EQ(typeOf(shared + ".journal"), "file") << "the journal is beside the state too";
        // A second player through the other link is refused, and so is the year.
        ProgramRun r = runProgram(
            kGame, {"--headless", "--journal", "--keys", "/dev/null", top.file("b/game.state")});
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("is being played already"), std::string::npos) << r.err;
        r = runProgram(kYearProgram, {"--once", top.file("b/game.state")});
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("is being played already"), std::string::npos) << r.err;
        EXPECT_EQ(readBytes(shared), before);
        EXPECT_EQ(first.finish(), 4) << first.err();
    }
    // The year through the second link, once the orders are given: its news
    // beside the state.
    makeState(shared, std::string(kYearDue), true);
    const ProgramRun r =
        runProgram(kYearProgram, {"--once", "--seed", "2", top.file("b/game.state")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(typeOf(top.file("shared/msg.dat")), "file");
    EXPECT_EQ(TempDir::namesIn(top.file("a")), std::vector<std::string>{"game.state"});
    EXPECT_EQ(TempDir::namesIn(top.file("b")), std::vector<std::string>{"game.state"});
}

// A shared directory where another user has been first: run as root, the
// test plays as one user while the other has planted links.
class SharedGame : public ::testing::Test {
  protected:
    static constexpr uid_t kPlayer = 64999;
    static constexpr uid_t kOther = 64998;

    void SetUp() override {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "a second user needs a test run as root: the shared directory is "
                            "not tried";
        }
        ASSERT_EQ(::chmod(dir.path().c_str(), 01777), 0);
        // The player's own file, in a directory of the player's that no one else enters.
        ASSERT_EQ(::chmod(home.path().c_str(), 0755), 0);
        ASSERT_EQ(::mkdir(home.file("private").c_str(), 0700), 0);
        ASSERT_EQ(::chown(home.file("private").c_str(), kPlayer, kPlayer), 0);
        ASSERT_TRUE(writeText(victim, "the player's own"));
        ASSERT_EQ(::chown(victim.c_str(), kPlayer, kPlayer), 0);
        // Copies of the programs that any user can reach: the build may stand
        // in a directory only root may enter (root's home).
        for (std::string* program : {&game, &year, &tool}) {
            const std::string copy = home.file(std::filesystem::path(*program).filename());
            std::error_code copied;
            ASSERT_TRUE(std::filesystem::copy_file(*program, copy, copied)) << copied.message();
            ASSERT_EQ(::chmod(copy.c_str(), 0755), 0);
            *program = copy;
        }
    }

    // A symbolic link that the other user made in the shared directory.
    void plant(const std::string& path, const std::string& target, uid_t owner = kOther) {
        ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
        ASSERT_EQ(::lchown(path.c_str(), owner, owner), 0);
    }

    // The player's own state in the shared directory.
    void playersState(bool dueYear) {
        makeState(state, std::string(kYearDue), dueYear);
        ASSERT_EQ(::chown(state.c_str(), kPlayer, kPlayer), 0);
    }

    static RunOptions as(std::optional<uid_t> user) {
        RunOptions options;
        options.user = user;
        return options;
    }

    TempDir dir;   // the shared directory
    TempDir home;  // the programs, and the player's private directory
    std::string state = dir.file("game.state");
    std::string victim = home.file("private/notes.txt");
    std::string game = kGame;
    std::string year = kYearProgram;
    std::string tool = kStateTool;
};

// msg.dat is a new file of the game directory renamed over the name itself:
// another user's link there is replaced (root may), or the year is refused
// (a player may not replace it), and nothing is ever written where it points.
TEST_F(SharedGame, TheYearNeverWritesItsNewsThroughALink) {
    for (const std::optional<uid_t> player :
         {std::optional<uid_t>{kPlayer}, std::optional<uid_t>{}}) {
        playersState(true);
        const std::vector<uint8_t> handedOver = readBytes(state);
        plant(dir.file("msg.dat"), victim);
        const ProgramRun r = runProgram(year, {"--once", "--seed", "4", state}, as(player));
        const std::string who = player ? "the player" : "root";
        EXPECT_EQ(textOf(victim), "the player's own") << who;
        if (player) {
            EXPECT_EQ(r.status, 1) << r.err;
            EXPECT_NE(r.err.find(dir.file("msg.dat") + ": cannot be replaced"), std::string::npos)
                << r.err;
            EXPECT_EQ(readBytes(state), handedOver) << "nothing of the year is written";
            EXPECT_EQ(typeOf(dir.file("msg.dat")), "link");
        } else {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(typeOf(dir.file("msg.dat")), "file") << "the link itself replaced";
        }
        // No temporary file is left, whichever way it went.
        std::vector<std::string> names{"game.state", "msg.dat"};
        if (!player) names = {"game.state", "game.state.bak", "game.state.years", "msg.dat"};
        EXPECT_EQ(dir.entries(), names) << who;
        for (const std::string& name : dir.entries()) ::unlink(dir.file(name).c_str());
    }
}

// A link at the state's name is followed only where the player, root or the
// directory's owner made it: another user's is neither read nor written, by
// any of the programs.
TEST_F(SharedGame, AnotherUsersLinkAtTheStatesNameIsNeverFollowed) {
    plant(state, victim);
    struct Case {
        std::string program;
        std::vector<std::string> args;
    };
    for (const Case& c :
         {Case{tool, {"new", "--seed", "1", "-o", state}}, Case{tool, {"check", state}},
          Case{tool, {"dump", state}}, Case{game, {"--headless", "--keys", "/dev/null", state}},
          Case{game, {"--headless", "--journal", "--keys", "/dev/null", state}},
          Case{year, {"--once", state}}}) {
        const ProgramRun r = runProgram(c.program, c.args, as(kPlayer));
        EXPECT_EQ(r.status, 1) << c.args[0] << ": " << r.out << r.err;
        EXPECT_NE(r.err.find(state +
                             ": a symbolic link of another user (uid 64998) in the shared "
                             "directory " +
                             dir.path() + ", which is not followed"),
                  std::string::npos)
            << c.args[0] << ": " << r.err;
        EXPECT_EQ(textOf(victim), "the player's own") << c.args[0];
        EXPECT_EQ(typeOf(victim + ".bak"), "nothing") << c.args[0];
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"game.state"}) << c.args[0];
    }
    // The player's own link there is followed, as is a link of root's.
    ::unlink(state.c_str());
    const std::string mine = home.file("private/game.state");
    for (const uid_t owner : {kPlayer, uid_t{0}}) {
        plant(state, mine, owner);
        const ProgramRun r = runProgram(tool, {"new", "--seed", "1", "-o", state}, as(kPlayer));
        EXPECT_EQ(r.status, 0) << owner << ": " << r.err;
        EXPECT_EQ(typeOf(mine), "file") << owner;
        EXPECT_EQ(typeOf(state), "link") << owner;
        ::unlink(state.c_str());
        ::unlink(mine.c_str());
        ::unlink((mine + ".bak").c_str());
    }
}

TEST_F(SharedGame, ALockThatCannotBeOpenedIsSaidPlainly) {
    playersState(false);
    ASSERT_TRUE(writeText(state + ".lock", "123\n"));
    ASSERT_EQ(::chmod((state + ".lock").c_str(), 0600), 0);
    ASSERT_EQ(::chown((state + ".lock").c_str(), kOther, kOther), 0);
    const ProgramRun r =
        runProgram(game, {"--headless", "--journal", "--keys", "/dev/null", state}, as(kPlayer));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "seneschal: the lock file " + state +
                         ".lock cannot be opened (Permission denied), so whether another player "
                         "holds this state cannot be told\n");
}

}  // namespace
}  // namespace seneschal::test
