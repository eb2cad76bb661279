// The live mode from outside, where no terminal is needed to see it answer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TerminalSupport.h"

namespace seneschal::test {
namespace {

// Input comes from /dev/null, so the program finds no terminal there. The arguments go to the
// shell as they are, so a caller quotes its own paths.
std::string seneschal(const std::string& arguments) {
    return "'" + std::string(SENESCHAL_BIN) + "' " + arguments + " </dev/null";
}

TEST(LiveMode, AMissingStateSaysHowToMakeOne) {
    TempDirectory dir;
    // Run inside the empty directory, because with no argument the state is looked for as
    // game.state in the current one.
    const CommandResult r = runCommand("cd '" + dir.path() + "' && " + seneschal(""));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("there is no game state at game.state."), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("seneschal-state new -o game.state"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("seneschal --demo"), std::string::npos) << r.output;
}

TEST(LiveMode, ARefusedStateIsSaidAndLeftAsItWas) {
    TempDirectory dir;
    const std::string state = dir.path() + "/broken.state";
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // the program starts.
    std::ofstream(state) << "not a state file";
    const CommandResult r = runCommand(seneschal("'" + state + "'"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("seneschal: " + state + ": "), std::string::npos) << r.output;
    std::ifstream in(state);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), "not a state file");
    EXPECT_FALSE(std::filesystem::exists(state + ".lock"));
}

TEST(LiveMode, TheDemoNeedsATerminalAndLeavesNothingBehindWithout) {
    TempDirectory dir;
    // Temporary files are steered into the empty directory, where the last check would see one
    // left behind.
    const CommandResult r = runCommand("TMPDIR='" + dir.path() + "' " + seneschal("--demo"));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("the game is played in a terminal"), std::string::npos) << r.output;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace seneschal::test
