// The game in a real terminal: the demo played under tmux, keys typed with
// send-keys and the screen read back with its colours.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "MiniTerminal.h"
#include "ScreenTestSupport.h"
#include "TerminalSupport.h"
#include "app/Journal.h"

namespace seneschal::test {
namespace {

// In an 80 x 30 window the 44 x 27 frame starts at row 1, column 18.
constexpr int kCols = 80;
constexpr int kRows = 30;

// The colours as a 256-colour terminal shows them (the display's own palette).
constexpr std::string_view kLightBlueText = "38;5;63";
constexpr std::string_view kBlueBorder = "\x1b[48;5;19m  ";

// True when the screen shows text in the colour of the SGR parameters sgr
// (other colour changes may come between, a background for one, and blanks,
// which show no foreground colour).
bool shownIn(const std::string& screen, std::string_view sgr, std::string_view text) {
    std::string pattern = "\x1b\\[";
    pattern.append(sgr).append("m(\x1b\\[[0-9;]*m| )*").append(text);
    const std::regex coloured(pattern);
    return std::regex_search(screen, coloured);
}

// The screen once it has stopped changing for half a second (for as long as
// a loaded machine needs, at most), with its colours.
std::string settledScreen(const TmuxSession& session) {
    std::string last = session.capture(true);
    int unchanged = 0;
    eventually(
        [&] {
            std::string now = session.capture(true);
            unchanged = now == last ? unchanged + 1 : 0;
            last = std::move(now);
            return unchanged >= 5;
        },
        std::chrono::milliseconds(100));
    return last;
}

// Whether two captures with colours hold the same cells, as the tests' own
// small terminal reads them (tmux writes the same cells in more than one
// way); where not, why.
bool sameCells(const std::string& played, const std::string& fresh, int cols, std::string& why) {
    MiniTerminal a(kRows, cols);
    MiniTerminal b(kRows, cols);
    const auto feed = [](MiniTerminal& term, std::string_view capture) {
        while (!capture.empty() && capture.back() == '\n') capture.remove_suffix(1);
        for (const char c : capture)
            term.feed(c == '\n' ? std::string_view("\r\n") : std::string_view(&c, 1));
    };
    feed(a, played);
    feed(b, fresh);
    if (!a.unknown().empty()) {
        why = "unknown to the terminal: " + a.unknown().front();
        return false;
    }
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < cols; ++x) {
            if (seen(a.at(y, x)) == seen(b.at(y, x))) continue;
            why = "row " + std::to_string(y) + " column " + std::to_string(x) + "\n" + a.text(y) +
                  "\n" + b.text(y);
            return false;
        }
    }
    return true;
}

void expectSameCells(const std::string& played, const std::string& fresh, int cols = kCols) {
    std::string why;
    EXPECT_TRUE(sameCells(played, fresh, cols, why)) << why;
}

// The screen once it shows the same cells as played, however long the game
// takes to draw them afresh (the last capture when it never does).
std::string screenLike(const TmuxSession& session, const std::string& played, int cols = kCols) {
    std::string now;
    std::string why;
    eventually([&] {
        now = session.capture(true);
        return sameCells(played, now, cols, why);
    });
    return now;
}

// The terminal column (from 0) where text begins on its row, counted in
// characters; -1 when it is not shown.
int columnOf(const std::string& screen, std::string_view text) {
    const size_t at = screen.find(text);
    if (at == std::string::npos) return -1;
    const size_t lineStart =
        screen.rfind('\n', at) == std::string::npos ? 0 : screen.rfind('\n', at) + 1;
    int column = 0;
    for (size_t i = lineStart; i < at; ++i) {
        if ((static_cast<unsigned char>(screen[i]) & 0xC0) != 0x80) ++column;
    }
    return column;
}

class TerminalGame : public ::testing::Test {
  protected:
    void SetUp() override {
        tmux_ = findTmux();
        if (tmux_.empty())
            GTEST_SKIP() << "tmux is not installed: the game is not tried in a real terminal";
        ASSERT_FALSE(dir_.path().empty());
        // After the game the shell says how it ended and shows the terminal's
        // modes; an interrupt ends the game, not the shell.
        std::ofstream(dir_.path() + "/play.sh")
            << "trap : INT\n"
            << "cd '" << dir_.path() << "'\n"
            << environment_ << " TMPDIR='" << dir_.path() << "' TERM=" << terminalType_
            << " LANG=C.UTF-8 ESCDELAY=25 '" << SENESCHAL_BIN << "' --demo --quiet " << cells_
            << "\n"
            << "echo SENESCHAL-EXIT=$?\n"
            << "stty -a\n"
            // While a test leaves a file "again" the same game is played once more,
            // with the options the file holds.
            << "cd seneschal-demo-* 2>/dev/null && while [ -f ../again ]; do"
            << " options=$(cat ../again); rm ../again; ESCDELAY=25 '" << SENESCHAL_BIN
            << "' --quiet " << cells_ << " $options game.state; echo SENESCHAL-AGAIN=$?; done\n"
            << "exec sleep 60\n";
        session_ = std::make_unique<TmuxSession>(tmux_, dir_.path(),
                                                 "sh " + dir_.path() + "/play.sh", kCols, kRows);
        ASSERT_TRUE(session_->started());
    }

    // Past the first house's dispatches, if any, to its greeting.
    void reachGreeting() {
        const int first =
            session_->waitFor({"runners bring messages", "thy seneschal awaits orders"});
        ASSERT_GE(first, 0) << session_->capture();
        if (first == 0) {
            EXPECT_NE(session_->capture().find("Arden, runners bring messages...."),
                      std::string::npos);
            session_->send("Space");
            ASSERT_TRUE(session_->waitFor("thy seneschal awaits orders")) << session_->capture();
        }
    }

    [[nodiscard]] std::string demoDirectory() const {
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
            if (entry.path().filename().string().starts_with("seneschal-demo-"))
                return entry.path();
        }
        return {};
    }

    // The game has ended and the shell has its terminal back as it was.
    void expectRestored(int exitStatus) {
        const std::string end = "SENESCHAL-EXIT=" + std::to_string(exitStatus);
        ASSERT_TRUE(session_->waitFor(end)) << session_->capture();
        const std::string screen = session_->capture();
        EXPECT_NE(screen.find("The demo game is in " + demoDirectory()), std::string::npos)
            << screen;
        EXPECT_TRUE(std::regex_search(screen, std::regex("[ \n]icanon[ \n]"))) << screen;
        EXPECT_TRUE(std::regex_search(screen, std::regex("[ \n]echo[ \n]"))) << screen;
        EXPECT_EQ(session_->show("#{alternate_on}"), "0") << "back on the shell's own screen";
        EXPECT_EQ(session_->show("#{cursor_flag}"), "1") << "the cursor shown";
    }

    // Once the screen has settled, it shows what it shows when a resize has
    // drawn it afresh, and the cursor stands where it stood.
    void expectAsDrawnAfresh(int cols = kCols) {
        const std::string played = settledScreen(*session_);
        const std::string cursor = session_->show("#{cursor_x},#{cursor_y}");
        // A row fewer, so that the cells stay as wide as they are.
        session_->resize(cols, kRows - 1);
        session_->waitFor({"never shown"}, false, std::chrono::milliseconds(200));
        session_->resize(cols, kRows);
        session_->waitFor({"never shown"}, false, std::chrono::milliseconds(200));
        expectSameCells(played, screenLike(*session_, played, cols), cols);
        EXPECT_EQ(session_->show("#{cursor_x},#{cursor_y}"), cursor);
    }

    std::string terminalType_ = "xterm-256color";  // the game's TERM
    std::string environment_;                      // more variables for the game
    std::string cells_ = "--narrow";               // the page's cells, one column each
    std::string tmux_;
    TempDirectory dir_;
    std::unique_ptr<TmuxSession> session_;
};

TEST_F(TerminalGame, DemoGreetsMovesReportsAndLeaves) {
    reachGreeting();
    const std::string greeting = session_->capture();
    EXPECT_NE(greeting.find("Arden, thy seneschal awaits orders"), std::string::npos) << greeting;
    EXPECT_NE(greeting.find("Press any key to begin...."), std::string::npos);
    EXPECT_NE(greeting.find("Arden, thou art allied with"), std::string::npos);
    EXPECT_NE(greeting.find("Corwin"), std::string::npos);
    const std::string coloured = session_->capture(true);
    EXPECT_TRUE(shownIn(coloured, kLightBlueText, "Arden, thy seneschal awaits orders"))
        << coloured;
    EXPECT_NE(coloured.find(kBlueBorder), std::string::npos) << "the frame in the border colour";

    // One player per game.
    const std::string demo = demoDirectory();
    const CommandResult second =
        runCommand("'" + std::string(SENESCHAL_BIN) + "' '" + demo + "/game.state'");
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.output.find("is being played already (by process"), std::string::npos)
        << second.output;

    // A screenshot, said on the frame and written into the game directory.
    session_->send("F12");
    EXPECT_TRUE(session_->waitFor("Screenshot saved: screenshot-001.html")) << session_->capture();
    EXPECT_TRUE(std::filesystem::exists(demo + "/screenshot-001.html"));

    // The greeting answered with a cursor key: the map and the status lines.
    session_->send("Right");
    ASSERT_TRUE(session_->waitFor("Ducats:")) << session_->capture();
    const std::string map = session_->capture();
    EXPECT_NE(map.find("\u00a5"), std::string::npos) << "the wizard, first in Arden's list\n"
                                                     << map;
    EXPECT_NE(map.find("\u00b7"), std::string::npos) << "clear land";
    EXPECT_EQ(map.find("Screenshot saved"), std::string::npos) << "the note lasts until a key";
    EXPECT_TRUE(shownIn(session_->capture(true), kLightBlueText, "\u00a5"))
        << "an own vassal in the bright house colour";
    const int x = std::stoi(session_->show("#{cursor_x}"));
    session_->send("Left");
    const bool moved =
        eventually([&] { return session_->show("#{cursor_x}") == std::to_string(x - 1); });
    EXPECT_TRUE(moved) << "the cursor one column left of " << x;

    // A report and back.
    session_->send("U");
    ASSERT_TRUE(session_->waitFor(" House    duke     knights   archers")) << session_->capture();
    session_->send("Space");
    ASSERT_TRUE(session_->waitFor("Ducats:")) << session_->capture();
    EXPECT_EQ(session_->capture().find("knights   archers"), std::string::npos);

    // ESC ESC leaves the game.
    session_->send("Escape");
    ASSERT_TRUE(session_->waitFor("Press <ESC> again to return to DOS")) << session_->capture();
    session_->send("Escape");
    expectRestored(0);
    EXPECT_FALSE(std::filesystem::exists(demo + "/game.state.lock")) << "given up at the end";
    EXPECT_TRUE(std::filesystem::exists(demo + "/game.state.journal")) << "kept for coming back";
    EXPECT_NE(session_->capture().find("To go on where they stopped, run"), std::string::npos);
}

// Three years in the terminal the game began in: each year is played in the
// game itself, told on the frame, and the next year's orders come on the same
// screen with the options the game was started with (narrow cells, which an
// 80-column terminal would not take by itself).
TEST_F(TerminalGame, TheWholeGameStaysInItsTerminalWithItsOptions) {
    for (int year = 1; year <= 3; ++year) {
        const std::string heading = "Year " + std::to_string(year) + " of 30";
        for (const std::string house : {"Arden", "Dunmore"}) {
            const std::string greeting = house + ", thy seneschal awaits orders";
            const int shown = session_->waitFor({house + "'s turn  -  " + heading});
            ASSERT_EQ(shown, 0) << heading << "\n" << session_->capture();
            // What the year did, on the frame until the first key of the next year.
            if (year > 1 && house == "Arden") {
                const std::string told = "Year " + std::to_string(year - 1) + " is played out";
                EXPECT_NE(session_->capture().find(told), std::string::npos) << session_->capture();
            }
            if (session_->waitFor({house + ", runners bring messages", greeting}) == 0) {
                session_->send("Space");
            }
            ASSERT_TRUE(session_->waitFor(greeting)) << heading << "\n" << session_->capture();
            session_->send("Q");
        }
    }
    ASSERT_TRUE(session_->waitFor("Arden's turn  -  Year 4 of 30")) << session_->capture();
    EXPECT_EQ(session_->show("#{alternate_on}"), "1");
    if (session_->waitFor({"Arden, runners bring messages", "Arden, thy seneschal"}) == 0) {
        session_->send("Space");
    }
    ASSERT_TRUE(session_->waitFor("Arden, thy seneschal awaits orders")) << session_->capture();
    session_->send("Escape");
    ASSERT_TRUE(session_->waitFor("Press <ESC> again to return to DOS")) << session_->capture();
    session_->send("Escape");
    expectRestored(0);
    EXPECT_EQ(session_->capture().find("is played out"), std::string::npos)
        << "nothing said behind the game's screen";
}

TEST_F(TerminalGame, ScrollsAndAReportLeaveTheScreenAsAFreshDrawShowsIt) {
    reachGreeting();
    session_->send("Right");
    ASSERT_TRUE(session_->waitFor("Ducats:")) << session_->capture();
    // Past the bottom and the right edge of the view, back past the top and
    // the left one, and diagonals.
    std::string keys;
    for (const auto& [key, count] :
         {std::pair{"Down", 25}, std::pair{"Right", 45}, std::pair{"Up", 45}, std::pair{"Left", 60},
          std::pair{"Home", 8}, std::pair{"PageDown", 12}}) {
        for (int i = 0; i < count; ++i) keys.append(key).append(" ");
    }
    session_->send(keys);
    expectAsDrawnAfresh();
    // The strength table and back.
    session_->send("U");
    ASSERT_TRUE(session_->waitFor(" House    duke     knights   archers")) << session_->capture();
    session_->send("Space");
    ASSERT_TRUE(session_->waitFor("Ducats:")) << session_->capture();
    expectAsDrawnAfresh();
    session_->send("Escape");
    ASSERT_TRUE(session_->waitFor("Press <ESC> again to return to DOS")) << session_->capture();
    session_->send("Escape");
    expectRestored(0);
}

// The game told it plays on a terminal of another kind (tmux understands
// them all): 16 or 8 colours, no colour at all, or no insert and delete.
class OtherTerminals : public TerminalGame, public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        terminalType_ = GetParam();
        TerminalGame::SetUp();
    }
};

TEST_P(OtherTerminals, ScrollsLeaveTheScreenAsAFreshDrawShowsIt) {
    reachGreeting();
    session_->send("Right");
    ASSERT_TRUE(session_->waitFor("Ducats:")) << session_->capture();
    std::string keys;
    for (const auto& [key, count] : {std::pair{"Down", 22}, std::pair{"Right", 42},
                                     std::pair{"Home", 6}, std::pair{"PageDown", 4}}) {
        for (int i = 0; i < count; ++i) keys.append(key).append(" ");
    }
    session_->send(keys);
    expectAsDrawnAfresh();
    session_->send("Escape");
    ASSERT_TRUE(session_->waitFor("Press <ESC> again to return to DOS")) << session_->capture();
    session_->send("Escape");
    ASSERT_TRUE(session_->waitFor("SENESCHAL-EXIT=0")) << session_->capture();
}

INSTANTIATE_TEST_SUITE_P(Kinds, OtherTerminals, ::testing::Values("xterm", "linux", "vt100"),
                         [](const ::testing::TestParamInfo<const char*>& kind) {
                             return std::string(kind.param);
                         });

// What the player's environment says of colours wins over the terminal type.
class ColourEnvironment : public TerminalGame {
  protected:
    void SetUp() override {}
    // Starts the demo with these variables set; false when the test cannot go on.
    bool start(const std::string& variables) {
        environment_ = variables;
        TerminalGame::SetUp();
        return !IsSkipped() && !HasFatalFailure();
    }
};

TEST_F(ColourEnvironment, NoColorDrawsWithoutColoursAndStaysPlayable) {
    if (!start("NO_COLOR=1")) return;
    reachGreeting();
    session_->send("Right");
    ASSERT_TRUE(session_->waitFor("Ducats:")) << session_->capture();
    const std::string screen = settledScreen(*session_);
    EXPECT_FALSE(std::regex_search(screen, std::regex("\x1b\\[([0-9]*;)*(3|4)[0-8]m"))) << screen;
    EXPECT_FALSE(std::regex_search(screen, std::regex("\x1b\\[([0-9]*;)*(38|48);"))) << screen;
    EXPECT_NE(screen.find("\x1b[7m"), std::string::npos) << "the message bar in reverse video";
}

TEST_F(ColourEnvironment, TrueColourMeansTheExactPaletteUnderAnyTerm) {
    if (!start("COLORTERM=truecolor")) return;
    reachGreeting();
    EXPECT_TRUE(
        shownIn(session_->capture(true), "38;2;85;85;255", "Arden, thy seneschal awaits orders"))
        << session_->capture(true);
}

// A terminal that reports few colour pairs still shows every colour it has:
// the screen never draws through pairs.
TEST_F(ColourEnvironment, FewColourPairsTakeNoColoursAway) {
    const std::string source = dir_.path() + "/few-pairs.src";
    std::ofstream(source) << "seneschal-few-pairs|xterm-256color with 64 colour pairs,\n"
                          << "\tpairs#64, use=xterm-256color,\n";
    const std::string terminfo = dir_.path() + "/terminfo";
    const CommandResult compiled = runCommand("tic -x -o '" + terminfo + "' '" + source + "' 2>&1");
    if (compiled.status != 0) GTEST_SKIP() << "no terminfo compiler: " << compiled.output;
    terminalType_ = "seneschal-few-pairs";
    if (!start("TERMINFO='" + terminfo + "'")) return;
    reachGreeting();
    EXPECT_TRUE(
        shownIn(session_->capture(true), kLightBlueText, "Arden, thy seneschal awaits orders"))
        << session_->capture(true);
}

TEST_F(TerminalGame, ResizeRedrawsAndASignalRestoresTheTerminalAndKeepsTheOrders) {
    reachGreeting();
    session_->resize(40, 20);
    EXPECT_TRUE(session_->waitFor("The game needs a terminal")) << session_->capture();
    EXPECT_NE(session_->capture().find("of 40 columns and 24 rows;"), std::string::npos);
    session_->resize(kCols, kRows);
    EXPECT_TRUE(session_->waitFor("thy seneschal awaits orders")) << session_->capture();

    // Two steps right, then the game is cut off.
    session_->send("Right");
    ASSERT_TRUE(session_->waitFor("Ducats:")) << session_->capture();
    session_->send("Right");
    const std::string status = " 4  9 ";  // the cursor's map row and column
    ASSERT_TRUE(session_->waitFor(status)) << session_->capture();
    const std::string demo = demoDirectory();
    std::ifstream lock(demo + "/game.state.lock");
    long pid = 0;
    lock >> pid;
    ASSERT_GT(pid, 0);
    std::ofstream(dir_.path() + "/again") << "";
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    expectRestored(128 + SIGTERM);
    std::string said = session_->capture();
    std::erase(said, '\n');  // long paths wrap
    EXPECT_NE(
        said.find("The orders so far are kept in " + demoDirectory() + "/game.state.journal."),
        std::string::npos)
        << said;

    // Started again, it offers to go on, replays the keys and stands where it stopped.
    ASSERT_TRUE(session_->waitFor("Go on where it stopped? [Y/n]")) << session_->capture();
    session_->send("y");  // one key, no Enter
    ASSERT_TRUE(session_->waitFor(status)) << session_->capture();
    EXPECT_NE(session_->capture().find("Ducats: 480"), std::string::npos);
    session_->send("Escape");
    ASSERT_TRUE(session_->waitFor("Press <ESC> again to return to DOS")) << session_->capture();
    session_->send("Escape");
    EXPECT_TRUE(session_->waitFor("SENESCHAL-AGAIN=0")) << session_->capture();
    EXPECT_TRUE(std::filesystem::exists(demo + "/game.state.journal")) << "left, so kept again";
}

// Started again with --resume the game goes on where it stopped without
// asking; with --fresh it starts afresh without asking, the journal set aside.
TEST_F(TerminalGame, ResumeAndFreshAnswerWithoutAsking) {
    reachGreeting();
    session_->send("Right");
    ASSERT_TRUE(session_->waitFor("Ducats:")) << session_->capture();
    session_->send("Right");
    const std::string status = " 4  9 ";
    ASSERT_TRUE(session_->waitFor(status)) << session_->capture();
    const std::string demo = demoDirectory();
    const auto gamePid = [&] {
        std::ifstream lock(demo + "/game.state.lock");
        long pid = 0;
        lock >> pid;
        return pid;
    };
    // Stops the game under way and waits for the next one to hold the lock.
    const auto playAgainWith = [&](const char* options) {
        std::ofstream(dir_.path() + "/again") << options;
        const long pid = gamePid();
        ASSERT_GT(pid, 0);
        ::kill(static_cast<pid_t>(pid), SIGTERM);
        eventually([&] { return gamePid() != pid && gamePid() != 0; },
                   std::chrono::milliseconds(50));
        ASSERT_NE(gamePid(), pid) << session_->capture();
    };

    playAgainWith("--resume");
    ASSERT_TRUE(session_->waitFor(status)) << session_->capture();
    playAgainWith("--fresh");
    reachGreeting();
    session_->send("Escape");
    ASSERT_TRUE(session_->waitFor("Press <ESC> again to return to DOS")) << session_->capture();
    session_->send("Escape");
    ASSERT_TRUE(session_->waitFor("SENESCHAL-AGAIN=0")) << session_->capture();
    std::string said = session_->capture();
    std::erase(said, '\n');  // long paths wrap
    EXPECT_EQ(said.find("Go on where it stopped?"), std::string::npos) << said;
    EXPECT_NE(said.find("Resuming the unfinished orders phase of game.state"), std::string::npos)
        << said;
    EXPECT_NE(said.find("Starting afresh; the unfinished journal is kept as"), std::string::npos)
        << said;
    EXPECT_TRUE(std::filesystem::exists(demo + "/game.state.journal.old"));
}

// The frame names the house whose turn it is and answers a lower-case
// command; at 80 x 24 (most terminal windows) the page is played without the
// frame, and the window's title says the same until the game ends.
TEST_F(TerminalGame, HintsOnTheFrameOrInTheTitleAndTwentyFourRowsPlay) {
    reachGreeting();
    const std::string ownTitle = session_->show("#{pane_title}");
    EXPECT_NE(session_->capture().find("Arden's turn"), std::string::npos) << session_->capture();
    session_->send("Right");
    ASSERT_TRUE(session_->waitFor("Ducats:")) << session_->capture();
    session_->send("d");
    EXPECT_TRUE(session_->waitFor("Commands are capital letters: is Caps Lock off?"))
        << session_->capture();
    session_->resize(80, 24);
    session_->send("6");
    ASSERT_TRUE(session_->waitFor(" 4  9 ")) << session_->capture();
    const std::string screen = session_->capture();
    EXPECT_NE(screen.find("Ducats: 480"), std::string::npos) << screen;
    // No frame at 24 rows: its lines stand beside the page, from column 43.
    EXPECT_EQ(columnOf(screen, "Arden's turn"), 42) << "beside the page\n" << screen;
    EXPECT_NE(session_->show("#{pane_title}").find("Arden's turn"), std::string::npos)
        << session_->show("#{pane_title}");
    session_->send("q");
    EXPECT_TRUE(session_->waitFor("Commands are capital letters")) << session_->capture();
    const bool hinted = eventually(
        [&] { return session_->show("#{pane_title}").find("Caps Lock") != std::string::npos; });
    EXPECT_TRUE(hinted) << session_->show("#{pane_title}");
    session_->send("Escape");
    ASSERT_TRUE(session_->waitFor("Press <ESC> again to return to DOS")) << session_->capture();
    session_->send("Escape");
    ASSERT_TRUE(session_->waitFor("SENESCHAL-EXIT=0")) << session_->capture();
    EXPECT_EQ(session_->show("#{pane_title}"), ownTitle) << "the window's own title back";
}

// Waits (a few seconds at most) until the terminal's cursor stands on (x, y).
bool cursorReaches(const TmuxSession& session, int x, int y) {
    char want[32];
    std::snprintf(want, sizeof want, "%d,%d", x, y);
    return eventually([&] { return session.show("#{cursor_x},#{cursor_y}") == want; },
                      std::chrono::milliseconds(30));
}

// The keys the journal keeps.
std::string journalKeys(const std::string& demo) {
    const std::vector<uint8_t> keys = scanJournal(demo + "/game.state.journal", 0).keys;
    return {keys.begin(), keys.end()};
}

// A click on a map cell walks the cursor there in digit keys, which the
// journal keeps like any others; a click on the frame, or while a prompt
// waits, does nothing; the mouse's reports end with the game.
TEST_F(TerminalGame, AClickOnTheMapWalksTheCursorThereInDigitKeys) {
    reachGreeting();
    EXPECT_EQ(session_->show("#{mouse_standard_flag}#{mouse_sgr_flag}"), "11")
        << "the game asks for the mouse's reports";
    session_->send("Right");
    ASSERT_TRUE(session_->waitFor("Ducats:")) << session_->capture();
    // The page's cell (r, c) is the terminal's (c + 19, r + 1) in the frame.
    ASSERT_TRUE(cursorReaches(*session_, 7 + 19, 6 + 1)) << session_->show("#{cursor_x}");
    session_->click(12 + 19, 10 + 1);
    ASSERT_TRUE(cursorReaches(*session_, 12 + 19, 10 + 1)) << session_->capture();
    session_->click(5, 1);  // on the frame
    session_->send("Escape");
    ASSERT_TRUE(session_->waitFor("Press <ESC> again to return to DOS")) << session_->capture();
    session_->click(3 + 19, 3 + 1);  // while the prompt waits
    session_->send("5");             // the second key: the null step
    ASSERT_TRUE(session_->waitFor(" 8  13 ")) << session_->capture();
    EXPECT_TRUE(cursorReaches(*session_, 12 + 19, 10 + 1)) << "neither click walked";
    session_->send("Escape");
    ASSERT_TRUE(session_->waitFor("Press <ESC> again to return to DOS")) << session_->capture();
    session_->send("Escape");
    expectRestored(0);
    EXPECT_EQ(session_->show("#{mouse_any_flag}"), "0") << "no more reports for the shell";
    // Four steps down and right and one right: the shortest way, and only keys.
    EXPECT_TRUE(journalKeys(demoDirectory())
                    .ends_with("633336\x1b"
                               "5"))
        << journalKeys(demoDirectory());
}

// A text as wide cells show it: each character with a blank beside it.
std::string spaced(std::string_view text) {
    std::string out;
    for (const char c : text) out.append(1, c).append(1, ' ');
    out.pop_back();
    return out;
}

// With --wide the page's cells are two columns wide from 80 columns (the frame
// from 84); without --wide or --narrow, only where the frame (or its lines
// beside the page) fits with them, and one column wide elsewhere.
class WideCells : public TerminalGame {
  protected:
    void SetUp() override {
        cells_ = "--wide";
        TerminalGame::SetUp();
    }
};

class AutomaticCells : public TerminalGame {
  protected:
    void SetUp() override {
        cells_.clear();
        TerminalGame::SetUp();
    }
};

TEST_F(WideCells, FromEightyColumnsWithTheFrameFromEightyFour) {
    ASSERT_GE(session_->waitFor({spaced("runners bring messages"), spaced("awaits orders")}), 0)
        << session_->capture();
    EXPECT_EQ(session_->capture().find("Arden's turn"), std::string::npos) << "no frame in 80";
    if (session_->capture().find(spaced("runners bring")) != std::string::npos) {
        session_->send("Space");
    }
    ASSERT_TRUE(session_->waitFor(spaced("Arden, thy seneschal awaits orders")))
        << session_->capture();
    session_->send("Right");
    ASSERT_TRUE(session_->waitFor(spaced("Ducats: 480"))) << session_->capture();
    // The page fills the 80 columns; a step moves the cursor by a cell of two.
    const int x = std::stoi(session_->show("#{cursor_x}"));
    EXPECT_EQ(x % 2, 0) << "on the first column of a cell";
    session_->send("Right");
    ASSERT_TRUE(session_->waitFor(spaced(" 4  9 "))) << session_->capture();
    EXPECT_EQ(session_->show("#{cursor_x}"), std::to_string(x + 2));

    session_->resize(84, kRows);
    ASSERT_TRUE(session_->waitFor("Arden's turn")) << session_->capture();
    EXPECT_NE(session_->capture(true).find(kBlueBorder), std::string::npos) << "the frame";
    EXPECT_EQ(session_->show("#{cursor_x}"), std::to_string(x + 2 + 2));
    // Past the right edge and back: the rows shifted by whole cells show what
    // the screen drawn afresh shows.
    std::string keys;
    for (const auto& [key, count] : {std::pair{"Right", 35}, std::pair{"Down", 16},
                                     std::pair{"Left", 45}, std::pair{"PageDown", 6}}) {
        for (int i = 0; i < count; ++i) keys.append(key).append(" ");
    }
    session_->send(keys);
    expectAsDrawnAfresh(84);

    session_->send("Escape");
    ASSERT_TRUE(session_->waitFor(spaced("Press <ESC> again"))) << session_->capture();
    session_->send("Escape");
    expectRestored(0);
}

// At 80 x 30 narrow cells in the frame; at 80 x 24 narrow cells with the
// frame's lines beside the page; wide cells in the frame from 84 x 27.
TEST_F(AutomaticCells, WideOnlyWhereTheHouseAndTheYearStayOnTheScreen) {
    reachGreeting();
    session_->send("Right");
    ASSERT_TRUE(session_->waitFor("Ducats: 480")) << session_->capture();
    EXPECT_NE(session_->capture().find("Arden's turn"), std::string::npos) << "in the frame";
    EXPECT_NE(session_->capture(true).find(kBlueBorder), std::string::npos) << "the frame";
    session_->resize(80, 24);
    ASSERT_TRUE(session_->waitFor({"Arden's turn  -  Year 1 of 30"}, false,
                                  std::chrono::milliseconds(5000)) == 0)
        << session_->capture();
    const std::string low = session_->capture();
    EXPECT_NE(low.find("Ducats: 480"), std::string::npos) << "narrow cells\n" << low;
    EXPECT_EQ(columnOf(low, "Arden's turn"), 42) << "beside the page\n" << low;
    session_->resize(84, 27);
    ASSERT_TRUE(session_->waitFor(spaced("Ducats: 480"))) << session_->capture();
    EXPECT_NE(session_->capture().find("Arden's turn"), std::string::npos) << "in the frame";
    session_->send("Escape");
    ASSERT_TRUE(session_->waitFor(spaced("Press <ESC> again"))) << session_->capture();
    session_->send("Escape");
    expectRestored(0);
}

// Either column of a wide cell is the cell.
TEST_F(WideCells, AClickOnEitherColumnOfACellWalksThere) {
    ASSERT_GE(session_->waitFor({spaced("runners bring messages"), spaced("awaits orders")}), 0)
        << session_->capture();
    if (session_->capture().find(spaced("runners bring")) != std::string::npos) {
        session_->send("Space");
    }
    ASSERT_TRUE(session_->waitFor(spaced("thy seneschal awaits orders"))) << session_->capture();
    session_->send("Right");
    ASSERT_TRUE(session_->waitFor(spaced("Ducats: 480"))) << session_->capture();
    // In 80 x 30 the page's cell (r, c) is the terminal's (2c - 2, r + 1) and (2c - 1, r + 1).
    ASSERT_TRUE(cursorReaches(*session_, 2 * 7 - 2, 6 + 1));
    session_->click(2 * 9 - 1, 8 + 1);
    ASSERT_TRUE(cursorReaches(*session_, 2 * 9 - 2, 8 + 1)) << session_->capture();
    session_->click(2 * 4 - 2, 3 + 1);
    ASSERT_TRUE(cursorReaches(*session_, 2 * 4 - 2, 3 + 1)) << session_->capture();
    session_->send("Escape");
    ASSERT_TRUE(session_->waitFor(spaced("Press <ESC> again"))) << session_->capture();
    session_->send("Escape");
    expectRestored(0);
}

// A demo that never got a key leaves no game directory behind.
TEST_F(TerminalGame, ADemoStoppedBeforeAnyKeyLeavesNoDirectory) {
    ASSERT_GE(session_->waitFor({"runners bring messages", "thy seneschal awaits orders"}), 0)
        << session_->capture();
    ASSERT_FALSE(demoDirectory().empty()) << "made before the game starts";
    session_->send("C-c");
    ASSERT_TRUE(session_->waitFor("SENESCHAL-EXIT=130")) << session_->capture();
    EXPECT_TRUE(demoDirectory().empty()) << demoDirectory();
    EXPECT_EQ(session_->capture().find("The demo game is in"), std::string::npos);
}

// Stopped with Ctrl-Z in a shell with job control and brought back with fg,
// the game shows its screen whole again.
TEST(TerminalGameStopped, ComesBackWithItsScreenWhole) {
    const std::string tmux = findTmux();
    if (tmux.empty()) GTEST_SKIP() << "tmux is not installed";
    if (::access("/bin/bash", X_OK) != 0) GTEST_SKIP() << "no bash for job control";
    TempDirectory dir;
    ASSERT_FALSE(dir.path().empty());
    TmuxSession session(tmux, dir.path(),
                        "env -i PATH=/usr/bin:/bin TERM=xterm-256color LANG=C.UTF-8 HOME=" +
                            dir.path() + " /bin/bash --norc --noprofile -i",
                        kCols, kRows);
    ASSERT_TRUE(session.started());
    session.send("\"cd " + dir.path() + " && TMPDIR=" + dir.path() + " " + SENESCHAL_BIN +
                 " --demo --quiet --narrow\" Enter");
    ASSERT_TRUE(session.waitFor("runners bring messages")) << session.capture();
    session.send("Space");
    ASSERT_TRUE(session.waitFor("awaits orders")) << session.capture();
    session.send("Right");
    ASSERT_TRUE(session.waitFor("Ducats:")) << session.capture();
    const std::string before = settledScreen(session);
    session.send("C-z");
    ASSERT_TRUE(session.waitFor("Stopped")) << session.capture();
    session.send("fg Enter");
    ASSERT_TRUE(session.waitFor("Ducats:")) << session.capture();
    expectSameCells(before, screenLike(session, before));
    session.send("Escape");
    ASSERT_TRUE(session.waitFor("Press <ESC> again to return to DOS")) << session.capture();
    session.send("Escape");
    EXPECT_TRUE(session.waitFor("The demo game is in")) << session.capture();
}

}  // namespace
}  // namespace seneschal::test
