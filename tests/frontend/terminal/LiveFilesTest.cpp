// Live play when its files fail it: a journal that stops growing (a full disk,
// here a file size limit) is said at once on the frame and only what it holds
// is claimed at the end; a state that cannot be saved at the hand-over is saved
// under a fresh name in the temporary directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "TerminalSupport.h"
#include "support/Process.h"

namespace seneschal::test {
namespace {

// The line of the screen that greets a house by name, or empty.
std::string greetingLine(const std::string& screen) {
    const size_t at = screen.find("thy seneschal awaits orders");
    if (at == std::string::npos) return {};
    const size_t start = screen.rfind('\n', at);
    return screen.substr(start == std::string::npos ? 0 : start + 1,
                         screen.find('\n', at) - (start == std::string::npos ? 0 : start + 1));
}

// A new world of two houses at state.
void makeState(const std::string& state) {
    const ProgramRun made = runProgram(SENESCHAL_STATE_BIN, {"new", "--seed", "3", "--houses", "2",
                                                             "--difficulty", "2", "-o", state});
    ASSERT_EQ(made.status, 0) << made.err;
}

TEST(JournalLoss, IsSaidOnTheFrameAtOnceAndOnlyWhatIsKeptIsClaimed) {
    const std::string tmux = findTmux();
    if (tmux.empty()) GTEST_SKIP() << "tmux is not installed: the game is not tried in a terminal";
    TempDirectory dir;
    const std::string state = dir.path() + "/game.state";
    makeState(state);
    // Files of at most a block or two: the journal fills after some hundred keys.
    std::ofstream(dir.path() + "/play.sh") << "trap : INT\n"
                                           << "cd '" << dir.path() << "'\n"
                                           << "ulimit -f 1\n"
                                           << "ESCDELAY=25 TERM=xterm LANG=C.UTF-8 '"
                                           << SENESCHAL_BIN << "' --quiet --narrow game.state\n"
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

TEST(LiveSave, AStateThatCannotBeSavedIsSavedUnderAFreshNameInTheTemporaryDirectory) {
    const std::string tmux = findTmux();
    if (tmux.empty()) GTEST_SKIP() << "tmux is not installed: the game is not tried in a terminal";
    TempDirectory dir;
    const std::string state = dir.path() + "/game.state";
    makeState(state);
    // A backup that cannot be replaced: a directory with something in it.
    std::filesystem::create_directories(state + ".bak/keep");
    std::ofstream(dir.path() + "/play.sh")
        << "trap : INT\n"
        << "cd '" << dir.path() << "'\n"
        << "TMPDIR='" << dir.path() << "' ESCDELAY=25 TERM=xterm LANG=C.UTF-8 '" << SENESCHAL_BIN
        << "' --quiet --narrow game.state\n"
        << "echo SENESCHAL-EXIT=$?\n"
        << "exec sleep 60\n";
    TmuxSession session(tmux, dir.path(), "sh " + dir.path() + "/play.sh", 80, 30);
    ASSERT_TRUE(session.started());
    // Each house's keys once its own greeting is shown, however slowly the
    // last house's turn ends: keys typed ahead of a turn are swept away.
    std::string greeted;
    for (int house = 0; house < 2; ++house) {
        ASSERT_TRUE(eventually([&] {
            const std::string line = greetingLine(session.capture());
            if (line.empty() || line == greeted) return false;
            greeted = line;
            return true;
        })) << session.capture();
        session.send("-l x061Q");
    }
    ASSERT_TRUE(session.waitFor("SENESCHAL-EXIT=1")) << session.capture();
    std::string screen = session.capture();
    screen.erase(std::remove(screen.begin(), screen.end(), '\n'), screen.end());
    const std::regex saved("it is saved in " + dir.path() +
                           "/seneschal-saved-[A-Za-z0-9]{6}\\.state instead");
    EXPECT_TRUE(std::regex_search(screen, saved)) << screen;
    // The rescued state holds the year's orders and loads like any other.
    std::string rescued;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        if (entry.path().filename().string().starts_with("seneschal-saved-"))
            rescued = entry.path();
    }
    ASSERT_FALSE(rescued.empty());
    EXPECT_EQ(runProgram(SENESCHAL_STATE_BIN, {"check", rescued}).status, 0);
    EXPECT_NE(std::filesystem::file_size(rescued), 0U);
}

}  // namespace
}  // namespace seneschal::test
