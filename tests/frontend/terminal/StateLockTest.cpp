/*
 * Checks that a game state is held by one player at a time, through a lock file beside it.
 * StateLock::take returns a lock or leaves the reason in error. The tests take their locks in this
 * very process, so getpid gives the number expected in the file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TerminalSupport.h"
#include "app/StateLock.h"

namespace seneschal::test {
namespace {

std::string contents(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(StateLock, OnePlayerAtATime) {
    TempDirectory dir;
    const std::string state = dir.path() + "/game.state";
    std::string error;
    std::optional<StateLock> first = StateLock::take(state, error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(contents(state + ".lock"), std::to_string(::getpid()) + "\n");

    std::optional<StateLock> second = StateLock::take(state, error);
    EXPECT_FALSE(second);
    EXPECT_NE(error.find(state + " is being played already (by process " +
                         std::to_string(::getpid()) + ")"),
              std::string::npos)
        << error;

    first->release();
    EXPECT_FALSE(std::filesystem::exists(state + ".lock")) << "removed when the game ends";
    EXPECT_TRUE(StateLock::take(state, error)) << "free again";
}

TEST(StateLock, ALockLeftByADeadProcessIsTakenOver) {
    TempDirectory dir;
    const std::string state = dir.path() + "/game.state";
    // A process that died holding the lock leaves the file with its number.
    std::ofstream(state + ".lock") << "999999999\n";
    std::string error;
    // Linux process numbers end at 4194304, so the one in the file cannot belong to a live
    // process.
    std::optional<StateLock> lock = StateLock::take(state, error);
    ASSERT_TRUE(lock) << error;
    // The old text is longer than the new, so it must be cut off: 4321 written over the nines
    // without that would leave 9999 on a second line.
    EXPECT_EQ(contents(state + ".lock"), std::to_string(::getpid()) + "\n");
}

TEST(StateLock, AnUnwritableDirectoryIsSaidPlainly) {
    std::string error;
    EXPECT_FALSE(StateLock::take("/nonexistent-seneschal-dir/game.state", error));
    EXPECT_NE(error.find("cannot make the lock file /nonexistent-seneschal-dir/game.state.lock"),
              std::string::npos)
        << error;
}

}  // namespace
}  // namespace seneschal::test
