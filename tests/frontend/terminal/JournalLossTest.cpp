// A journal that stops growing during live play (a full disk, here a file size
// limit) is said at once on the frame, and at the end only what it holds is
// claimed.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <string>

#include "TerminalSupport.h"
#include "support/Process.h"

namespace seneschal::test {
namespace {

TEST(JournalLoss, IsSaidOnTheFrameAtOnceAndOnlyWhatIsKeptIsClaimed) {
    const std::string tmux = findTmux();
    if (tmux.empty()) GTEST_SKIP() << "tmux is not installed: the game is not tried in a terminal";
    TempDirectory dir;
    const std::string state = dir.path() + "/game.state";
    const ProgramRun made = runProgram(SENESCHAL_STATE_BIN, {"new", "--seed", "3", "--houses", "2",
                                                             "--difficulty", "2", "-o", state});
    ASSERT_EQ(made.status, 0) << made.err;
    // Files of at most a block or two: the journal fills after some hundred keys.
    std::ofstream(dir.path() + "/play.sh")
        << "trap : INT\n"
        << "cd '" << dir.path() << "'\n"
        << "ulimit -f 1\n"
        << "ESCDELAY=25 TERM=xterm LANG=C.UTF-8 '" << SENESCHAL_BIN << "' --quiet game.state\n"
        << "echo SENESCHAL-EXIT=$?\n"
        << "exec sleep 60\n";
    TmuxSession session(tmux, dir.path(), "sh " + dir.path() + "/play.sh", 80, 30);
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.waitFor("thy seneschal awaits orders")) << session.capture();
    EXPECT_EQ(session.capture().find("The journal can no longer keep the orders"),
              std::string::npos);
    session.send("-l " + std::string(1200, '6'));
    // Said on the frame while the game goes on.
    ASSERT_TRUE(session.waitFor("The journal can no longer keep the orders")) << session.capture();
    session.send("C-c");
    ASSERT_TRUE(session.waitFor("SENESCHAL-EXIT=")) << session.capture();
    const std::string screen = session.capture();
    const std::regex told(
        "could not keep the orders \\(File too large\\): it holds the first [0-9]+ keys of this "
        "phase; the keys typed after them are lost");
    std::string joined = screen;
    joined.erase(std::remove(joined.begin(), joined.end(), '\n'), joined.end());
    EXPECT_TRUE(std::regex_search(joined, told)) << screen;
    EXPECT_EQ(screen.find("The orders so far are kept"), std::string::npos) << screen;
}

}  // namespace
}  // namespace seneschal::test
