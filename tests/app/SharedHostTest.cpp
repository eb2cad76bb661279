// Two players on a shared host: the game's files belong to a group that no
// player is in, reached only through seneschal-host, installed setgid for it.
// Each plays their own house's turn; neither reaches the other's turn, the
// state or the other's journal; the year runs after the second; what a
// player plants or sets around the program changes nothing. Run as root (as
// CI runs it): the test makes the users and the group, and fails, not skips,
// when it cannot.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Programs.h"
#include "support/Patience.h"

namespace seneschal::test {
namespace {

namespace fs = std::filesystem;

class SharedHost : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(::geteuid(), 0U) << "two players need users of their own: run this test as root";
        const std::string tag = std::to_string(::getpid() % 100000);
        group_ = "snsg" + tag;
        alice_ = "snsa" + tag;
        bob_ = "snsb" + tag;
        ASSERT_EQ(runProgram("/usr/sbin/groupadd", {group_}).status, 0) << "cannot make the group";
        made_ = true;
        for (const std::string& u : {alice_, bob_}) {
            const ProgramRun r = runProgram("/usr/sbin/useradd", {"-M", "-U", "-s", "/bin/sh", u});
            ASSERT_EQ(r.status, 0) << "cannot make the user " << u << ": " << r.err;
        }
        aliceId_ = ::getpwnam(alice_.c_str())->pw_uid;
        bobId_ = ::getpwnam(bob_.c_str())->pw_uid;
        const gid_t games = ::getgrnam(group_.c_str())->gr_gid;

        // The installation: programs in bin/, games in var/games/seneschal/.
        ASSERT_EQ(::chmod(top_.path().c_str(), 0755), 0);
        fs::create_directories(top_.file("bin"));
        fs::create_directories(top_.file("var/games/seneschal"));
        const fs::path built = fs::path(kGame).parent_path();
        for (const char* p : {"seneschal", "seneschal-year", "seneschal-host"}) {
            fs::copy_file(built / p, top_.file(std::string("bin/") + p));
        }
        for (const char* name : {"yup", "yeval"}) {
            fs::create_symlink("seneschal-year", top_.file(std::string("bin/") + name));
        }
        host_ = top_.file("bin/seneschal-host");
        ASSERT_EQ(::chown(host_.c_str(), 0, games), 0);
        ASSERT_EQ(::chmod(host_.c_str(), 02755), 0);

        // A game of two player houses, as the administrator makes it.
        game_ = top_.file("var/games/seneschal/duel");
        ASSERT_EQ(::mkdir(game_.c_str(), 0), 0);
        ASSERT_EQ(::chown(game_.c_str(), 0, games), 0);
        ASSERT_EQ(::chmod(game_.c_str(), 02770), 0);
        state_ = game_ + "/game.state";
        ASSERT_EQ(runProgram(kStateTool, {"new", "--seed", "8", "--houses", "2", "--rows", "12",
                                          "--cols", "20", "--by-house", "-o", state_})
                      .status,
                  0);
        ASSERT_EQ(::chown(state_.c_str(), 0, games), 0);
        ASSERT_EQ(::chmod(state_.c_str(), 0660), 0);
        ASSERT_TRUE(
            writeText(state_ + ".admin", "player 1 " + alice_ + "\nplayer 2 " + bob_ + "\n"));
        ASSERT_EQ(::chmod((state_ + ".admin").c_str(), 0644), 0);

        // Each player's own directory, where they start the program.
        for (const std::string& u : {alice_, bob_}) {
            const std::string home = top_.file("home-" + u);
            fs::create_directories(home);
            ASSERT_EQ(::chown(home.c_str(), ::getpwnam(u.c_str())->pw_uid, 0), 0);
        }
    }
    void TearDown() override {
        for (const std::string& u : {alice_, bob_}) runProgram("/usr/sbin/userdel", {u});
        if (made_) runProgram("/usr/sbin/groupdel", {group_});
        for (const std::string& u : {alice_, bob_}) runProgram("/usr/sbin/groupdel", {u});
    }

    RunOptions as(uid_t user, std::vector<std::string> env = {}) {
        RunOptions o;
        o.user = user;
        o.terminal = true;
        o.env = {"TERM=xterm-256color"};
        o.env.insert(o.env.end(), env.begin(), env.end());
        o.directory = top_.file("home-" + std::string(::getpwuid(user)->pw_name));
        return o;
    }
    // A turn on the player's terminal, Q typed until the program ends (a Q
    // typed before the greeting is let go by the game, one after it ends the
    // turn): its exit status and what it wrote.
    ProgramRun turn(uid_t user, std::vector<std::string> args = {"duel"},
                    std::vector<std::string> env = {}) {
        RunningProgram p(host_, args, as(user, env));
        ProgramRun r;
        const bool ended = eventually(
            [&] {
                if (p.ended(r.status)) return true;
                try {
                    p.type("Q");
                } catch (const std::exception&) {
                }
                return false;
            },
            std::chrono::milliseconds(100));
        if (!ended) r.status = p.stop(SIGKILL);
        r.out = p.out();
        return r;
    }
    std::string raw(const std::string& name) {
        const std::string dump = runProgram(kStateTool, {"dump", state_}).out;
        const size_t at = dump.find("raw " + name + " 1 ");
        if (at == std::string::npos) return {};
        const size_t from = at + 4 + name.size() + 3;
        return dump.substr(from, dump.find('\n', from) - from);
    }

    TempDir top_;
    std::string group_, alice_, bob_, host_, game_, state_;
    uid_t aliceId_ = 0, bobId_ = 0;
    bool made_ = false;
};

TEST_F(SharedHost, EachPlaysOnlyTheirOwnTurnSeesNoFileOfTheGameAndTheLastStartsTheYear) {
    ProgramRun r = turn(aliceId_);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("(house 2) comes next"), std::string::npos) << r.out;
    EXPECT_EQ(raw("houseDue"), "2");

    // Alice again: it is Bob's turn.
    r = turn(aliceId_);
    EXPECT_EQ(r.status, 5) << r.out;
    EXPECT_NE(r.out.find("'s turn (house 2)"), std::string::npos) << r.out;

    // Bob's turn cut off: his journal stays in the game's directory.
    {
        RunningProgram cut(host_, {"duel"}, as(bobId_));
        ASSERT_TRUE(eventually([&] { return fs::exists(state_ + ".house2.journal"); }));
        cut.stop(SIGKILL);
    }
    // Neither player reaches the state, Bob's journal or the directory, nor
    // plants anything there; the programs that are not the game's own see nothing.
    for (const uid_t who : {aliceId_, bobId_}) {
        RunOptions plain;
        plain.user = who;
        for (const std::string& file : {state_, state_ + ".house2.journal", state_ + ".admin"}) {
            EXPECT_NE(runProgram("/bin/cat", {file}, plain).status, 0) << file;
        }
        EXPECT_NE(runProgram(kStateTool, {"dump", state_}, plain).status, 0);
        EXPECT_NE(runProgram("/bin/ln", {"-s", "/etc/passwd", game_ + "/msg.dat"}, plain).status,
                  0);
        EXPECT_NE(runProgram("/usr/bin/mkfifo", {game_ + "/game.state.lock"}, plain).status, 0);
        EXPECT_NE(runProgram("/bin/ls", {game_}, plain).status, 0);
    }
    // Alice may not play Bob's house however she asks, nor any game's path.
    EXPECT_EQ(turn(aliceId_, {"duel", "2"}).status, 1);
    EXPECT_EQ(turn(aliceId_, {game_}).status, 2);
    EXPECT_EQ(turn(aliceId_, {"../seneschal/duel"}).status, 2);

    // Bob, with a FIFO and links planted where he starts, a PATH of his own
    // with a "yup" in it, and a TMPDIR: none of it counts. His turn goes on
    // from his journal and the year is played.
    const std::string home = top_.file("home-" + bob_);
    ASSERT_EQ(::mkfifo((home + "/game.state").c_str(), 0666), 0);
    ASSERT_EQ(::symlink(state_.c_str(), (home + "/msg.dat").c_str()), 0);
    ASSERT_TRUE(writeText(home + "/yup", "#!/bin/sh\ntouch " + home + "/fooled\n"));
    ASSERT_EQ(::chmod((home + "/yup").c_str(), 0755), 0);
    r = turn(bobId_, {"duel", "--resume"},
             {"PATH=" + home + ":/usr/bin:/bin", "TMPDIR=" + home, "LD_PRELOAD=" + home + "/x.so"});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Year 1 is played out"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("(house 1) comes next"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(home + "/fooled"));
    EXPECT_EQ(raw("gameYear"), "2");
    EXPECT_EQ(raw("houseDue"), "1");
    struct stat st {};
    ASSERT_EQ(::lstat((home + "/game.state").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // Every file the game made stays with the game's group, and no one else's.
    for (const auto& entry : fs::directory_iterator(game_)) {
        if (entry.path() == state_ + ".admin") continue;  // root's, read by all who reach it
        ASSERT_EQ(::lstat(entry.path().c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode)) << entry.path();
        EXPECT_EQ(st.st_mode & S_IRWXO, 0U) << entry.path();
    }
}

TEST_F(SharedHost, AProgramLinkedOrCopiedOutsideRootsDirectoriesFindsNoGame) {
    // A copy of the program in a player's directory (a link made there by
    // hand is the same file) finds nothing to play.
    const std::string home = top_.file("home-" + alice_);
    fs::copy_file(host_, home + "/seneschal-host");
    const ProgramRun r = runProgram(home + "/seneschal-host", {"duel"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("may be changed by others than root"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace seneschal::test
