// The built program with its window: on SDL's offscreen driver where no
// display is needed, and in a real X window under Xvfb, typed into with
// xdotool, where both are installed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>

#include "app/Journal.h"
#include "support/Patience.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace seneschal::test {
namespace {

const std::string kSeneschal = SENESCHAL_BIN;
const std::string kStateTool = SENESCHAL_STATE_BIN;

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The keys a journal holds after its header of 10 bytes.
// The keys the game has written to the journal of the state it stands beside,
// or of the state named (a house's journal, game.state.house2.journal); a
// journal is made longer than its keys ahead of need: its size says nothing.
size_t journalKeys(const std::string& journal, std::string state = {}) {
    if (state.empty())
        state = journal.substr(0, journal.size() - std::string_view(".journal").size());
    const std::optional<uint32_t> crc = fileCrc(state);
    if (!crc) return 0;
    const JournalScan scan = scanJournal(journal, *crc);
    return scan.found == JournalFound::matching ? scan.keys.size() : 0;
}

std::string onlyEntry(const std::string& directory) {
    const std::vector<std::string> names = TempDir::namesIn(directory);
    return names.size() == 1 ? directory + "/" + names[0] : std::string{};
}

// Closing the window (SDL makes SIGTERM a closed window, the same event) ends
// the game as a hang-up: a demo with no key typed leaves nothing behind.
TEST(WindowLive, ADemoWindowClosedBeforeAnyKeyLeavesNothingAndEndsAsAHangUp) {
    TempDir dir;
    RunOptions options;
    options.env = {"SDL_VIDEODRIVER=offscreen", "TMPDIR=" + dir.path()};
    RunningProgram game(kSeneschal, {"--demo", "--window", "--quiet"}, options);
    // The journal is made once the window is open.
    ASSERT_TRUE(eventually([&] {
        const std::string demo = onlyEntry(dir.path());
        return !demo.empty() && exists(demo + "/game.state.journal");
    }));
    EXPECT_EQ(game.stop(SIGTERM), 128 + SIGHUP);
    EXPECT_TRUE(dir.entries().empty()) << game.out();
}

// Without a desktop the window is refused at once, with nothing started: SDL's
// drivers that show nothing would leave a game no one can see.
TEST(WindowLive, WithoutADesktopTheWindowIsRefusedAndNothingIsLeft) {
    TempDir dir;
    RunOptions options;
    options.env = {"DISPLAY=", "WAYLAND_DISPLAY=", "XDG_RUNTIME_DIR=", "SDL_VIDEODRIVER=",
                   "TMPDIR=" + dir.path()};
    const ProgramRun run = runProgram(kSeneschal, {"--demo", "--window", "--quiet"}, options);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("there is no desktop to open a window on"), std::string::npos)
        << run.err;
    EXPECT_TRUE(dir.entries().empty());
}

// A real X server and a way to type into it.
class XServer {
  public:
    XServer() {
        if (runShell("command -v Xvfb && command -v xdotool").status != 0) return;
        for (int n = 90 + ::getpid() % 50; n < 200 && display_.empty(); ++n) {
            char name[16];
            std::snprintf(name, sizeof name, ":%d", n);
            char socket[48];
            std::snprintf(socket, sizeof socket, "/tmp/.X11-unix/X%d", n);
            if (exists(socket)) continue;
            server_ = std::make_unique<RunningProgram>(
                "/usr/bin/Xvfb",
                // Its socket in /tmp alone, none in the abstract namespace that
                // every /tmp of the machine shares (a chroot's too).
                std::vector<std::string>{name, "-screen", "0", "1400x900x24", "-nolisten", "tcp",
                                         "-nolisten", "local"});
            if (!eventually([&] { return exists(socket); })) continue;
            // Two tests that chose the same display at once: the server whose
            // lock it is answers there, and the other one's test goes on to
            // the next display (else it would use a server that goes away
            // with the other test).
            char lock[48];
            std::snprintf(lock, sizeof lock, "/tmp/.X%d-lock", n);
            const std::vector<uint8_t> held = readBytes(lock);
            if (std::atol(std::string(held.begin(), held.end()).c_str()) !=
                static_cast<long>(server_->pid())) {
                server_->stop(SIGTERM);
                server_.reset();
                continue;
            }
            // The socket comes before the server answers on it: a window
            // asked for sooner would find no desktop.
            display_ = name;
            if (!eventually([&] { return xdotool({"getdisplaygeometry"}).status == 0; })) {
                display_.clear();
            }
        }
    }
    ~XServer() {
        if (server_) server_->stop(SIGTERM);
    }
    [[nodiscard]] const std::string& display() const { return display_; }
    [[nodiscard]] bool answers() const { return xdotool({"getdisplaygeometry"}).status == 0; }

    // xdotool with its arguments, on this display; its output.
    [[nodiscard]] ProgramRun xdotool(const std::vector<std::string>& args) const {
        RunOptions options;
        options.env = {"DISPLAY=" + display_};
        return runProgram("/usr/bin/xdotool", args, options);
    }
    // The game's window, once it is there; empty when it never came.
    [[nodiscard]] std::string gameWindow() const {
        std::string id;
        eventually([&] {
            const ProgramRun r = xdotool({"search", "--name", "^Seneschal"});
            id = r.status == 0 ? r.out.substr(0, r.out.find('\n')) : "";
            return !id.empty();
        });
        return id;
    }
    [[nodiscard]] std::string title(const std::string& window) const {
        return xdotool({"getwindowname", window}).out;
    }

  private:
    std::unique_ptr<RunningProgram> server_;
    std::string display_;
};

// The game's window; when none comes, the game is stopped and what it said
// goes into the failure.
std::string windowOf(const XServer& x, RunningProgram& game) {
    std::string window = x.gameWindow();
    if (window.empty()) {
        const int status = game.stop(SIGKILL);
        ADD_FAILURE() << "no window came on " << x.display() << " (the server "
                      << (x.answers() ? "answers" : "does not answer") << "); the game ended with "
                      << status << ": " << game.out() << game.err();
    }
    return window;
}

TEST(WindowLive, InARealWindowTheOrdersOfAClosedWindowAreTakenUpAgain) {
    XServer x;
    if (x.display().empty()) GTEST_SKIP() << "Xvfb and xdotool are not installed";
    TempDir dir;
    RunOptions options;
    // X11's libraries, which SDL unloads at the end, leave a few allocations
    // behind that a sanitized build would take for the game's own.
    options.env = {"DISPLAY=" + x.display(), "SDL_VIDEODRIVER=x11", "TMPDIR=" + dir.path(),
                   "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"};
    std::string demo;
    {
        RunningProgram game(kSeneschal, {"--demo", "--window", "--quiet"}, options);
        const std::string window = windowOf(x, game);
        ASSERT_FALSE(window.empty());
        // The first turn has begun once its house is named: a key typed before
        // would be swept from the keyboard with the keys typed ahead of a turn.
        ASSERT_TRUE(eventually([&] {
            return x.title(window).find("'s turn") != std::string::npos;
        })) << x.title(window);
        ASSERT_TRUE(eventually([&] { return !onlyEntry(dir.path()).empty(); }));
        const std::string journal = onlyEntry(dir.path()) + "/game.state.journal";
        // The news, the greeting's key, two steps right: each key once the last
        // is in the journal, however slowly the machine goes.
        size_t typed = 0;
        for (const char* key : {"space", "space", "6", "6"}) {
            ASSERT_EQ(x.xdotool({"key", "--window", window, key}).status, 0);
            ++typed;
            ASSERT_TRUE(eventually([&] { return journalKeys(journal) >= typed; }))
                << "key " << typed << " never reached the game";
        }
        EXPECT_EQ(game.stop(SIGTERM), 128 + SIGHUP);
        EXPECT_NE(game.out().find("The orders so far are kept in"), std::string::npos)
            << game.out();
        EXPECT_NE(game.out().find("seneschal --window "), std::string::npos) << game.out();
        demo = onlyEntry(dir.path());
        ASSERT_FALSE(demo.empty());
        EXPECT_TRUE(exists(demo + "/game.state.journal"));
    }
    // Started again on the same state: the question is asked in the window.
    RunningProgram again(kSeneschal, {"--window", "--quiet", demo + "/game.state"}, options);
    const std::string window = windowOf(x, again);
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(eventually([&] {
        return x.title(window).find("go on where it stopped?") != std::string::npos;
    })) << x.title(window);
    ASSERT_EQ(x.xdotool({"key", "--window", window, "y"}).status, 0);
    ASSERT_TRUE(eventually([&] { return x.title(window).find("'s turn") != std::string::npos; }))
        << x.title(window);
    // F12 saves the picture; ESC twice leaves, the journal kept for later.
    ASSERT_EQ(x.xdotool({"key", "--window", window, "F12"}).status, 0);
    ASSERT_TRUE(eventually([&] { return exists(demo + "/screenshot-001.png"); }));
    ASSERT_EQ(x.xdotool({"key", "--window", window, "Escape"}).status, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // The window may be gone before xdotool lets go of the key.
    (void)x.xdotool({"key", "--window", window, "Escape"});
    EXPECT_EQ(again.finish(), 0) << again.out();
    EXPECT_NE(again.out().find("Resuming the unfinished orders phase"), std::string::npos)
        << again.out();
    EXPECT_TRUE(exists(demo + "/game.state.journal"));
}

// A game started in the window stays in it: three years played there, each
// told in its title, the same process and the same X window from the first
// key to the fourth year's orders.
TEST(WindowLive, ThreeYearsInOneWindow) {
    XServer x;
    if (x.display().empty()) GTEST_SKIP() << "Xvfb and xdotool are not installed";
    TempDir dir;
    RunOptions options;
    options.env = {"DISPLAY=" + x.display(), "SDL_VIDEODRIVER=x11", "TMPDIR=" + dir.path(),
                   "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"};
    // No terminal at all, as from a desktop's launcher.
    RunningProgram game(kSeneschal, {"--demo", "--window", "--quiet"}, options);
    const std::string window = windowOf(x, game);
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(eventually([&] { return !onlyEntry(dir.path()).empty(); }));
    const std::string journal = onlyEntry(dir.path()) + "/game.state.journal";
    for (int year = 1; year <= 3; ++year) {
        const std::string heading = "Year " + std::to_string(year) + " of 30";
        size_t typed = 0;
        for (const std::string house : {"Arden", "Dunmore"}) {
            // The turn has begun once its house is named: a key typed before
            // would be swept away with the keys typed ahead of a turn.
            ASSERT_TRUE(eventually([&] {
                return x.title(window).find(house + "'s turn  -  " + heading) != std::string::npos;
            })) << x.title(window);
            if (year > 1 && house == "Arden") {
                const std::string told = "Year " + std::to_string(year - 1) + " is played out";
                EXPECT_NE(x.title(window).find(told), std::string::npos) << x.title(window);
            }
            // The news (or the greeting), then Q: the greeting's key or the first command.
            ASSERT_EQ(x.xdotool({"key", "--window", window, "space"}).status, 0);
            ++typed;
            ASSERT_TRUE(eventually([&] { return journalKeys(journal) >= typed; }));
            ASSERT_EQ(x.xdotool({"key", "--window", window, "Q"}).status, 0);
            ++typed;
        }
    }
    ASSERT_TRUE(eventually([&] {
        return x.title(window).find("Arden's turn  -  Year 4 of 30") != std::string::npos;
    })) << x.title(window);
    EXPECT_EQ(x.gameWindow(), window) << "the window the game began in";
    // The news (or the greeting), then ESC twice: the game is left.
    ASSERT_EQ(x.xdotool({"key", "--window", window, "space"}).status, 0);
    ASSERT_TRUE(eventually([&] { return journalKeys(journal) >= 1; }));
    ASSERT_EQ(x.xdotool({"key", "--window", window, "Escape"}).status, 0);
    ASSERT_TRUE(eventually([&] { return journalKeys(journal) >= 2; }));
    // The window may be gone before xdotool lets go of the key.
    (void)x.xdotool({"key", "--window", window, "Escape"});
    EXPECT_EQ(game.finish(), 0) << game.out();
    EXPECT_EQ(game.out().find("is played out"), std::string::npos) << game.out();
    EXPECT_EQ(game.out().find("played in a terminal"), std::string::npos) << game.out();
}

// A window that waits for its house's turns (--house 2 --wait) stays open
// between them: its title says whose turn the game waits for, each of the
// house's turns is played in it as it comes, and it closes with the game.
TEST(WindowLive, AWindowThatWaitsForItsTurnsStaysOpenBetweenThem) {
    XServer x;
    if (x.display().empty()) GTEST_SKIP() << "Xvfb and xdotool are not installed";
    TempDir dir;
    const std::string state = dir.file("game.state");
    ASSERT_EQ(
        runProgram(kStateTool, {"new", "--seed", "3", "--houses", "2", "--players", "2", "--rows",
                                "12", "--cols", "20", "--by-house", "--years", "2", "-o", state})
            .status,
        0);
    ASSERT_TRUE(writeText(dir.file("keys"), "xQ"));
    RunOptions options;
    options.env = {"DISPLAY=" + x.display(), "SDL_VIDEODRIVER=x11",
                   "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"};
    RunningProgram game(kSeneschal, {"--window", "--quiet", "--house", "2", "--wait", state},
                        options);
    const std::string window = windowOf(x, game);
    ASSERT_FALSE(window.empty());
    const std::string journal = state + ".house2.journal";
    for (int year = 1; year <= 2; ++year) {
        ASSERT_TRUE(eventually([&] {
            return x.title(window).find("waiting for ") != std::string::npos &&
                   x.title(window).find("(house 1)") != std::string::npos;
        })) << "year "
            << year << ": " << x.title(window);
        const ProgramRun one = runProgram(
            kSeneschal, {"--headless", "--house", "1", "--keys", dir.file("keys"), state});
        ASSERT_EQ(one.status, 0) << one.err;
        // House 2's turn, in the same window: the greeting's key, then Q.
        ASSERT_TRUE(eventually([&] {
            return x.title(window).find("'s turn  -  Year " + std::to_string(year)) !=
                   std::string::npos;
        })) << x.title(window);
        ASSERT_EQ(x.xdotool({"key", "--window", window, "space"}).status, 0);
        ASSERT_TRUE(eventually([&] { return journalKeys(journal, state) >= 1; }));
        ASSERT_EQ(x.xdotool({"key", "--window", window, "Q"}).status, 0);
    }
    // The last year played in it: its end screen, and any key ends the game.
    ASSERT_TRUE(eventually([&] {
        return x.title(window).find("The end of the game") != std::string::npos;
    })) << x.title(window);
    EXPECT_EQ(x.gameWindow(), window) << "the window the wait began in";
    // The window may be gone before xdotool lets go of the key.
    (void)x.xdotool({"key", "--window", window, "space"});
    EXPECT_EQ(game.finish(), 0) << game.out();
    EXPECT_NE(game.out().find("Waiting for "), std::string::npos) << game.out();

    // A window closed while it waits (SDL makes SIGTERM a closed window, the
    // same event) ends the wait as a closed window ends a turn, and changes
    // nothing.
    const std::string again = dir.file("again.state");
    ASSERT_EQ(runProgram(kStateTool, {"new", "--seed", "4", "--houses", "2", "--players", "2",
                                      "--by-house", "-o", again})
                  .status,
              0);
    const std::vector<uint8_t> before = readBytes(again);
    RunningProgram waiting(kSeneschal, {"--window", "--quiet", "--house", "2", "--wait", again},
                           options);
    ASSERT_TRUE(eventually([&] {
        const std::string shown = x.gameWindow();
        return !shown.empty() && x.title(shown).find("waiting for ") != std::string::npos;
    }));
    EXPECT_EQ(waiting.stop(SIGTERM), 128 + SIGHUP) << waiting.out();
    EXPECT_EQ(readBytes(again), before);
}

}  // namespace
}  // namespace seneschal::test
