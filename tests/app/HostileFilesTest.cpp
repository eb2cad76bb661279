// Game files that neither an accident nor another user can turn against the
// player: what the built seneschal does when its files are FIFOs, devices,
// directories or links, when names it needs are taken, when the disk fills,
// and when the game directory is a shared one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Programs.h"
#include "app/Handover.h"
#include "app/Journal.h"
#include "app/StateLock.h"

namespace seneschal::test {
namespace {

// Two houses with a vassal each: a turn is the greeting, keys, and Q.
constexpr std::string_view kTwoHouses = R"(houseCount 2
mapRows 10
mapCols 20
houseName 1 "Alpha"
houseName 2 "Bravo"
vassal 1 duke 2 2
vassal 2 duke 6 9
)";

// Every key of both turns, a move order each: a hand-over.
const std::string kWholePhase = std::string("x061Q") + "x041Q";

std::vector<uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

std::string textOf(const std::string& path) {
    const std::vector<uint8_t> bytes = readBytes(path);
    return {bytes.begin(), bytes.end()};
}

std::string typeOf(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "nothing";
    if (S_ISLNK(st.st_mode)) return "link";
    if (S_ISDIR(st.st_mode)) return "directory";
    if (S_ISFIFO(st.st_mode)) return "fifo";
    return S_ISREG(st.st_mode) ? "file" : "other";
}

class HostileFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(writeText(dir.file("game.txt"), std::string(kTwoHouses)));
        const ProgramRun r = runProgram(kStateTool, {"build", dir.file("game.txt"), "-o", state});
        ASSERT_EQ(r.status, 0) << r.err;
        ::unlink(dir.file("game.txt").c_str());
        stateBytes = readBytes(state);
    }

    // A headless run on the state with a journal, as live play keeps one.
    ProgramRun play(const std::string& keys, std::vector<std::string> extra = {},
                    const RunOptions& options = {}) {
        EXPECT_TRUE(writeText(scratch.file("keys"), keys));
        std::vector<std::string> args{"--headless", "--journal", "--seed",
                                      "7",          "--keys",    scratch.file("keys")};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back(state);
        return runProgram(game, args, options);
    }

    // A run cut off after the keys, leaving its journal.
    void cutOff(const std::string& keys) {
        const ProgramRun r = play(keys);
        ASSERT_EQ(r.status, 4) << r.err;
        ASSERT_EQ(typeOf(journal), "file");
    }

    TempDir dir;
    TempDir scratch;           // keys and victims, apart from the game directory
    std::string game = kGame;  // the program played
    std::string state = dir.file("game.state");
    std::string journal = state + ".journal";
    std::vector<uint8_t> stateBytes;
};

TEST_F(HostileFiles, AStateThatIsNoRegularFileIsRefusedAndNothingWaits) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* says;
    };
    for (const Case& c : {
             Case{"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); },
                  "not a regular file (a FIFO)"},
             Case{"a link to a device",
                  [](const std::string& p) { (void)::symlink("/dev/zero", p.c_str()); },
                  "not a regular file (a device)"},
             Case{"a directory", [](const std::string& p) { ::mkdir(p.c_str(), 0700); },
                  "not a regular file (a directory)"},
         }) {
        ::unlink(state.c_str());
        ::rmdir(state.c_str());
        c.make(state);
        for (const bool journalled : {false, true}) {
            const ProgramRun r = journalled
                                     ? play(kWholePhase)
                                     : runProgram(kGame, {"--headless", "--keys", "-", state});
            EXPECT_EQ(r.status, 1) << c.name;
            EXPECT_EQ(r.err, "seneschal: " + state + ": " + c.says + "\n") << c.name;
            EXPECT_EQ(typeOf(state + ".lock"), "nothing") << c.name;
        }
    }
}

// Whatever stands at the journal's name is never followed, read without end,
// replayed or overwritten: it is set aside, and the game plays with a journal
// of its own.
TEST_F(HostileFiles, WhatStandsWhereTheJournalGoesIsSetAsideUnfollowed) {
    const std::string victim = scratch.file("victim");
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* says;
        const char* kept;  // the type of what is kept as .rejected
    };
    for (const Case& c : {
             Case{"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); },
                  "is not a regular file but a FIFO", "fifo"},
             Case{"a directory",
                  [](const std::string& p) {
                      ::mkdir(p.c_str(), 0700);
                      writeText(p + "/inside", "x");
                  },
                  "is not a regular file but a directory", "directory"},
             Case{"a link to a device",
                  [](const std::string& p) { (void)::symlink("/dev/zero", p.c_str()); },
                  "is a symbolic link", "link"},
             Case{"a link to the player's file",
                  [&](const std::string& p) { (void)::symlink(victim.c_str(), p.c_str()); },
                  "is a symbolic link", "link"},
             Case{"a dangling link",
                  [&](const std::string& p) {
                      (void)::symlink(scratch.file("elsewhere").c_str(), p.c_str());
                  },
                  "is a symbolic link", "link"},
             Case{"longer than any phase",
                  [](const std::string& p) {
                      writeText(p, "SNSJ");
                      (void)::truncate(p.c_str(), off_t{1} << 30);  // sparse: no disk used
                  },
                  "is longer than any phase can be", "file"},
         }) {
        ASSERT_TRUE(writeText(victim, "the player's own"));
        c.make(journal);
        const ProgramRun r = play(kWholePhase, {"--out", dir.file("out.state")});
        EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
        EXPECT_EQ(r.err, "seneschal: The journal " + journal + " " + c.says +
                             "; it was not replayed and is kept as " + journal + ".rejected.\n")
            << c.name;
        EXPECT_EQ(typeOf(journal + ".rejected"), c.kept) << c.name;
        EXPECT_EQ(textOf(victim), "the player's own") << c.name;
        EXPECT_EQ(typeOf(scratch.file("elsewhere")), "nothing") << c.name;
        // Its own journal went with the hand-over, the lock with the run.
        EXPECT_EQ(typeOf(journal), "nothing") << c.name;
        EXPECT_EQ(typeOf(state + ".lock"), "nothing") << c.name;
        EXPECT_EQ(readBytes(state), stateBytes) << c.name;
        const std::string rejected = journal + ".rejected";
        if (typeOf(rejected) == "directory") ::unlink((rejected + "/inside").c_str());
        ::unlink(rejected.c_str());
        ::rmdir(rejected.c_str());
    }
}

TEST_F(HostileFiles, AJournalIsSetAsideUnderAFreeNameOrLeftWhereItIs) {
    cutOff("x66");
    const std::vector<uint8_t> orders = readBytes(journal);
    // The first name taken by a directory: the next free one.
    ASSERT_EQ(::mkdir((journal + ".old").c_str(), 0700), 0);
    ASSERT_TRUE(writeText(journal + ".old/inside", "x"));
    ProgramRun r = play("x", {"--fresh"});
    EXPECT_EQ(r.status, 4) << r.err;
    EXPECT_NE(r.err.find("the unfinished journal is kept as " + journal + ".old.2."),
              std::string::npos)
        << r.err;
    EXPECT_EQ(readBytes(journal + ".old.2"), orders);

    // Every name taken: nothing starts, and the journal stays as it is.
    ::unlink(journal.c_str());
    ::unlink((journal + ".old.2").c_str());
    cutOff("x44");
    const std::vector<uint8_t> second = readBytes(journal);
    for (int n = 2; n <= 9; ++n) {
        const std::string taken = journal + ".old." + std::to_string(n);
        ASSERT_EQ(::mkdir(taken.c_str(), 0700), 0);
        ASSERT_TRUE(writeText(taken + "/inside", "x"));
    }
    r = play("x", {"--fresh"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("The journal " + journal + " cannot be set aside ("), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("it is left as it is and nothing was started"), std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("kept"), std::string::npos) << "nothing is claimed kept: " << r.err;
    EXPECT_EQ(readBytes(journal), second);
    EXPECT_EQ(typeOf(state + ".lock"), "nothing");
}

TEST_F(HostileFiles, TheLockIsNeverWrittenThroughALinkNorOverAnotherFile) {
    const std::string victim = scratch.file("victim");
    const std::string lock = state + ".lock";
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* says;
    };
    for (const Case& c : {
             Case{"a link to the player's file",
                  [&] { (void)::symlink(victim.c_str(), lock.c_str()); }, "is a symbolic link"},
             Case{"a dangling link",
                  [&] { (void)::symlink(scratch.file("elsewhere").c_str(), lock.c_str()); },
                  "is a symbolic link"},
             Case{"a FIFO", [&] { ::mkfifo(lock.c_str(), 0600); },
                  "is not a regular file (a FIFO)"},
         }) {
        ASSERT_TRUE(writeText(victim, "the player's own"));
        c.make();
        const ProgramRun r = play(kWholePhase);
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.err, "seneschal: the lock file " + lock + " " + c.says +
                             ", not a lock of this game; remove it to play this state\n")
            << c.name;
        EXPECT_EQ(textOf(victim), "the player's own") << c.name;
        EXPECT_EQ(typeOf(scratch.file("elsewhere")), "nothing") << c.name;
        EXPECT_EQ(typeOf(journal), "nothing") << c.name;
        ::unlink(lock.c_str());
    }
    // A lock left by a process that has died is removed and made afresh.
    ASSERT_TRUE(writeText(lock, "999999999\n"));
    EXPECT_EQ(play(kWholePhase, {"--out", dir.file("out.state")}).status, 0);
    EXPECT_EQ(typeOf(lock), "nothing");
}

TEST_F(HostileFiles, AJournalledRunOnAStateBeingPlayedIsRefused) {
    cutOff("x66");
    const std::vector<uint8_t> orders = readBytes(journal);
    std::string error;
    std::optional<StateLock> player = StateLock::take(state, error);
    ASSERT_TRUE(player) << error;
    const ProgramRun r = play(kWholePhase, {"--resume"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(state + " is being played already"), std::string::npos) << r.err;
    EXPECT_EQ(readBytes(journal), orders);
    EXPECT_EQ(typeOf(journal + ".old"), "nothing");
    EXPECT_EQ(readBytes(state), stateBytes);
}

// A full disk, as a file size limit gives it: the player is told at once, the
// game goes on, and only what the journal holds is claimed.
TEST_F(HostileFiles, AJournalThatCannotGrowIsSaidAtOnceAndClaimsOnlyWhatItHolds) {
    // Room for the header and 400 keys of two bytes each (and for what the
    // game says on standard error, which is a file here too): the journal
    // cannot be given its room ahead of need, and grows key by key.
    RunOptions limited;
    limited.fileSizeMax = 10 + 2 * 400;
    const std::string moves(419, '6');
    const ProgramRun r = play(std::string("x").append(moves).append("Qx4"), {}, limited);
    // The game went on to the end of the keys, in the second house's turn.
    EXPECT_EQ(r.status, 4) << r.err;
    EXPECT_EQ(r.err, "seneschal: the journal " + journal +
                         " could not keep the orders (File too large): it holds the first 400 "
                         "keys of this phase; the keys typed after them are lost.\n");
    const JournalScan scan = scanJournal(journal, *fileCrc(state));
    EXPECT_EQ(scan.found, JournalFound::matching);
    EXPECT_EQ(scan.keys, bytesOf(std::string("x").append(moves, 0, 399)));
    // What it holds goes on as any journal does.
    const ProgramRun resumed = play("Qx4Q", {"--resume", "--out", dir.file("out.state")});
    EXPECT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_NE(resumed.err.find("(400 keys replayed)"), std::string::npos) << resumed.err;
}

TEST_F(HostileFiles, TheNextProgramIsNeverTakenFromARelativeDirectory) {
    // Planted in the game directory and in a directory named relative to it.
    ASSERT_EQ(::mkdir(dir.file("bin").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(dir.file("yeval").c_str(), 0755), 0);  // a directory is no program
    for (const std::string& planted : {dir.file("yup"), dir.file("bin/yup")}) {
        ASSERT_TRUE(writeText(planted, "#!/bin/sh\necho planted\n"));
        ASSERT_EQ(::chmod(planted.c_str(), 0755), 0);
    }
    ASSERT_EQ(::mkdir(scratch.file("abs").c_str(), 0755), 0);
    ASSERT_TRUE(writeText(scratch.file("abs/yeval"), "#!/bin/sh\n"));
    ASSERT_EQ(::chmod(scratch.file("abs/yeval").c_str(), 0755), 0);
    char here[4096];
    ASSERT_NE(::getcwd(here, sizeof here), nullptr);
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath != nullptr ? oldPath : "";
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    ::setenv("PATH", (".::bin:" + scratch.file("abs")).c_str(), 1);
    const std::string yup = findNextProgram("yup");
    const std::string yeval = findNextProgram("yeval");
    ::setenv("PATH", savedPath.c_str(), 1);
    ASSERT_EQ(::chdir(here), 0);
    // Found beside seneschal, if the build put one there, or nowhere.
    EXPECT_TRUE(yup.empty() || yup.starts_with("/")) << yup;
    EXPECT_EQ(yup.find(dir.path()), std::string::npos) << yup;
    EXPECT_TRUE(yeval == scratch.file("abs/yeval") || yeval.ends_with("/yeval")) << yeval;
    EXPECT_EQ(yeval.find(dir.path()), std::string::npos) << yeval;
}

// A write killed before its rename leaves a temporary file that still has no
// permissions (a killed hand-over's state, a killed year's news): the next
// start that holds the lock removes it, and never a player's own file that is
// merely named like one.
TEST_F(HostileFiles, LeftoversOfAKilledHandOverGoAtTheNextStartThatHoldsTheLock) {
    const std::vector<std::string> leftovers{dir.file(".game.state.Kx81Qz"),
                                             dir.file(".msg.dat.Ab3dE9")};
    for (const std::string& leftover : leftovers) {
        ASSERT_TRUE(writeText(leftover, "half a file"));
        ASSERT_EQ(::chmod(leftover.c_str(), 0), 0);
    }
    const std::vector<std::string> notOurs{dir.file(".game.state.txt"),
                                           dir.file(".game.state.AbCdEf")};
    for (const std::string& own : notOurs) ASSERT_TRUE(writeText(own, "a file of the player's"));
    // A run without the lock leaves them: a game may be writing one.
    EXPECT_EQ(runProgram(kGame, {"--headless", "--keys", "-", state}).status, 4);
    for (const std::string& leftover : leftovers) EXPECT_EQ(typeOf(leftover), "file") << leftover;
    cutOff("x");
    for (const std::string& leftover : leftovers)
        EXPECT_EQ(typeOf(leftover), "nothing") << leftover;
    for (const std::string& own : notOurs) EXPECT_EQ(textOf(own), "a file of the player's") << own;
}

TEST_F(HostileFiles, AStateThatIsALinkIsWrittenWhereItPointsAndStaysALink) {
    const std::string shared = scratch.file("shared.state");
    ASSERT_EQ(::rename(state.c_str(), shared.c_str()), 0);
    ASSERT_EQ(::symlink(shared.c_str(), state.c_str()), 0);
    const ProgramRun r = play(kWholePhase);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(typeOf(state), "link");
    EXPECT_NE(readBytes(shared), stateBytes) << "the orders went where the link points";
    EXPECT_EQ(readBytes(shared + ".bak"), stateBytes);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"game.state"});
}

// A shared directory (sticky, writable by all) where another user has been
// first: run as root, the test plays as one user while another has planted
// files.
class SharedDirectory : public HostileFiles {
  protected:
    static constexpr uid_t kPlayer = 64999;
    static constexpr uid_t kOther = 64998;

    void SetUp() override {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "a second user needs a test run as root: the shared directory is "
                            "not tried";
        }
        HostileFiles::SetUp();
        ASSERT_EQ(::chmod(dir.path().c_str(), 01777), 0);
        ASSERT_EQ(::chown(state.c_str(), kPlayer, kPlayer), 0);
        // The player's own file elsewhere, which the other user aims at.
        ASSERT_EQ(::chmod(scratch.path().c_str(), 0755), 0);
        ASSERT_TRUE(writeText(victim, "the player's own"));
        ASSERT_EQ(::chown(victim.c_str(), kPlayer, kPlayer), 0);
        // The player plays a copy of the program that any user can reach: the
        // build may stand in a directory only root may enter (root's home).
        game = scratch.file("seneschal");
        std::error_code copied;
        ASSERT_TRUE(std::filesystem::copy_file(kGame, game, copied)) << copied.message();
        ASSERT_EQ(::chmod(game.c_str(), 0755), 0);
    }

    // Something the other user made in the shared directory.
    void plant(const std::string& path, const std::function<void()>& make) {
        make();
        ASSERT_EQ(::lchown(path.c_str(), kOther, kOther), 0);
    }

    ProgramRun playAsPlayer(const std::string& keys) {
        RunOptions asPlayer;
        asPlayer.user = kPlayer;
        return play(keys, {}, asPlayer);
    }

    std::string victim = scratch.file("victim");
};

TEST_F(SharedDirectory, AJournalNamePlantedByAnotherUserIsNeitherFollowedNorOverwritten) {
    struct Case {
        const char* name;
        std::string target;
    };
    for (const Case& c : {Case{"a link to the player's file", victim},
                          Case{"a dangling link", scratch.file("elsewhere")}}) {
        plant(journal, [&] { ASSERT_EQ(::symlink(c.target.c_str(), journal.c_str()), 0); });
        const ProgramRun r = playAsPlayer(kWholePhase);
        EXPECT_EQ(r.status, 1) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find("The journal " + journal +
                             " cannot be set aside (Operation not "
                             "permitted), so it is left as it is and nothing was started"),
                  std::string::npos)
            << c.name << ": " << r.err;
        EXPECT_EQ(textOf(victim), "the player's own") << c.name;
        EXPECT_EQ(typeOf(scratch.file("elsewhere")), "nothing") << c.name;
        EXPECT_EQ(typeOf(journal), "link") << c.name;
        EXPECT_EQ(readBytes(state), stateBytes) << c.name;
        EXPECT_EQ(typeOf(state + ".lock"), "nothing") << c.name;
        ::unlink(journal.c_str());
    }
}

TEST_F(SharedDirectory, AnAsideNameTakenByAnotherUserGivesWayToTheNextFreeOne) {
    // The player's own damaged journal, and the other user's file at .rejected.
    ASSERT_TRUE(writeText(journal, "SNSJ"));
    ASSERT_EQ(::chown(journal.c_str(), kPlayer, kPlayer), 0);
    plant(journal + ".rejected", [&] { writeText(journal + ".rejected", "theirs"); });
    const ProgramRun r = playAsPlayer("x");
    EXPECT_EQ(r.status, 4) << r.err;
    EXPECT_NE(r.err.find("is kept as " + journal + ".rejected.2."), std::string::npos) << r.err;
    EXPECT_EQ(textOf(journal + ".rejected"), "theirs");
    EXPECT_EQ(textOf(journal + ".rejected.2"), "SNSJ");
}

}  // namespace
}  // namespace seneschal::test
