// Nothing is allocated in live play either: the demo played in the terminal
// front end on a pseudo-terminal, every house's turn with every command, from
// the first greeting to the hand-over, the terminal writer, the journal and
// the save included. The game runs in a child process; counting starts when
// the first greeting is on the screen, and the count is taken when the next
// program is started, which is where the hand-over ends.
//
// SENESCHAL_ALLOC_TRACE=FILE writes a stack trace of each allocation counted
// to FILE, to find where one comes from.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "CountingAllocator.h"
#include "app/DemoGame.h"
#include "app/Live.h"
#include "app/Options.h"
#include "frontend/terminal/MiniTerminal.h"

namespace {

// Where the child says what it counted: the write end of a pipe.
int reportFd = -1;

void report(long count) {
    char line[32];
    const int n = std::snprintf(line, sizeof line, "%ld\n", count);
    (void)!::write(reportFd, line, static_cast<size_t>(n));
}

}  // namespace

// The hand-over starts the next program in place of this one: here the count
// is taken instead, and the child ends.
extern "C" int execv(const char*, char* const[]) {
    seneschal::test::countingAllocations = false;
    report(seneschal::test::allocationsCounted.load());
    ::_exit(0);
}

namespace seneschal {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A turn of the live game that tries every command, as the headless test's
// does (ESC aside: in a terminal it waits for a sequence to follow).
std::string everyCommandLive() {
    return "x"  // the greeting's key
           "66668888222244442222" +
           std::string(45, '6') + std::string(45, '4') +  // moves
           "N083N05N0q"                                   // orders, a hold, a cancel
           "A3A4A5A6A7A0"                                 // recruits and a cancel
           "PTFCVRVSS"                                    // land works and the siege change
           "EE"                                           // elevations
           "HxHTxDxUxWxOxLq"                              // reports, overview, overlay
           "Q";
}

// The game on the pseudo-terminal, its screen read by the tests' small terminal.
class PtyChild {
  public:
    ~PtyChild() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) ::close(master_);
    }
    pid_t pid_ = -1;
    int master_ = -1;

    // Reads until the screen shows one of the texts (90 seconds at most, as a
    // loaded machine may need); which, or -1.
    int waitFor(std::initializer_list<std::string_view> texts, int limitMs = 90000) {
        const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
        for (;;) {
            int i = 0;
            for (const std::string_view text : texts) {
                for (int y = 0; y < kRows; ++y) {
                    if (screen_.text(y).find(text) != std::string::npos) return i;
                }
                ++i;
            }
            if (Clock::now() >= end) return -1;
            readSome(20);
        }
    }
    // Reads what has come within ms; false when the game has gone.
    bool readSome(int ms) {
        pollfd fd{master_, POLLIN, 0};
        if (::poll(&fd, 1, ms) <= 0) return true;
        char buffer[8192];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) return false;
        screen_.feed(std::string_view(buffer, static_cast<size_t>(n)));
        return true;
    }
    void type(std::string_view keys) const {
        // In pieces the terminal's input buffer takes whole.
        while (!keys.empty()) {
            const std::string_view piece = keys.substr(0, 64);
            if (::write(master_, piece.data(), piece.size()) <= 0) return;
            keys.remove_prefix(piece.size());
            ::usleep(2000);
        }
    }

    // The screen as text, for a failure's message.
    [[nodiscard]] std::string shown() const {
        std::string out;
        for (int y = 0; y < kRows; ++y) out += screen_.text(y) + "\n";
        return out;
    }

    static constexpr int kRows = 30;
    static constexpr int kCols = 80;

  private:
    test::MiniTerminal screen_{kRows, kCols};
};

// A text as the page shows it: in wide cells each character beside a blank.
std::string onThePage(std::string_view text, CellWidth cells) {
    if (cells == CellWidth::narrow) return std::string(text);
    std::string spaced;
    for (const char c : text) spaced.append(1, c).append(1, ' ');
    spaced.pop_back();
    return spaced;
}

// In narrow cells, and in the wide cells an 80-column terminal is asked for.
class LiveAllocation : public ::testing::TestWithParam<CellWidth> {};

TEST_P(LiveAllocation, NothingIsAllocatedFromTheFirstGreetingToTheHandOverInTheTerminal) {
    const CellWidth cells = GetParam();
#ifndef SENESCHAL_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "allocations are counted in builds without a sanitizer";
#endif
    char pattern[] = "/tmp/seneschal-alloc-live-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    struct Cleanup {
        fs::path dir;
        ~Cleanup() {
            std::error_code ignored;
            fs::remove_all(dir, ignored);
        }
    } cleanup{dir};
    ::setenv("TMPDIR", dir.c_str(), 1);
    std::string error;
    const std::string game = createDemoDirectory(0, error);
    ASSERT_FALSE(game.empty()) << error;
    // The next programs: found on PATH, never started (the count is taken instead).
    for (const char* next : {"yup", "yeval"}) {
        const fs::path p = dir / next;
        std::ofstream(p) << "#!/bin/sh\nexit 0\n";
        fs::permissions(p, fs::perms::owner_all);
    }
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);

    PtyChild child;
    winsize size{};
    size.ws_row = PtyChild::kRows;
    size.ws_col = PtyChild::kCols;
    child.pid_ = ::forkpty(&child.master_, nullptr, nullptr, &size);
    ASSERT_GE(child.pid_, 0);
    if (child.pid_ == 0) {
        ::close(pipeFds[0]);
        reportFd = pipeFds[1];
        if (::chdir(game.c_str()) != 0) ::_exit(120);
        ::setenv("TERM", "xterm-256color", 1);
        ::setenv("LANG", "C.UTF-8", 1);
        ::setenv("PATH", dir.c_str(), 1);
        if (const char* trace = std::getenv("SENESCHAL_ALLOC_TRACE")) {
            test::traceAllocationsTo(::open(trace, O_WRONLY | O_CREAT | O_TRUNC, 0644));
        }
        std::signal(SIGUSR1, [](int) { test::countingAllocations = true; });
        Options options;
        options.quiet = true;
        options.cells = cells;
        const int status = runLive(options);
        // Only when the next program could not be started.
        report(-1000 - status);
        ::_exit(1);
    }
    ::close(pipeFds[1]);

    const GameState demo = makeDemoGame();
    const std::string turn = everyCommandLive();
    bool first = true;
    for (int house = 1; house <= demo.houseCount; ++house) {
        // The houses that play here; the computer's play in the year.
        if (demo.houseControl[house] == 0 || demo.standing[house] < 1) continue;
        const std::string name(demo.houseName[house].view());
        const std::string greeting = onThePage(name + ", thy seneschal awaits orders", cells);
        const std::string news = onThePage(name + ", runners bring messages", cells);
        const int shown = child.waitFor({greeting, news});
        ASSERT_GE(shown, 0) << "no turn of " << name << "\n" << child.shown();
        if (first) ::kill(child.pid_, SIGUSR1);  // the first wait for a key
        first = false;
        if (shown == 1) {
            child.type(" ");
            ASSERT_EQ(child.waitFor({greeting}), 0) << "no greeting of " << name << "\n"
                                                    << child.shown();
        }

        child.type(turn);
    }
    std::string counted;
    char buffer[64];
    for (;;) {
        // The terminal is read meanwhile, so that the game never waits to write.
        for (pollfd fd{pipeFds[0], POLLIN, 0}; ::poll(&fd, 1, 0) == 0;) {
            if (!child.readSome(50)) break;
        }
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        counted.append(buffer, static_cast<size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child.pid_, &status, 0);
    child.pid_ = -1;
    ASSERT_FALSE(counted.empty()) << "the game did not hand over";
    EXPECT_EQ(std::stol(counted), 0) << "allocations from the first greeting to the hand-over";
    // The hand-over saved the year's orders: the state replaced, the old one
    // kept, no temporary file left, the journal gone.
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(game)) files.push_back(entry.path().filename());
    std::sort(files.begin(), files.end());
    EXPECT_NE(std::find(files.begin(), files.end(), "game.state.bak"), files.end());
    for (const std::string& f : files) {
        EXPECT_FALSE(f.starts_with(".game.state.")) << f;
        EXPECT_NE(f, "game.state.journal");
    }
}

std::string cellsName(const ::testing::TestParamInfo<CellWidth>& cells) {
    return cells.param == CellWidth::narrow ? "narrow" : "wide";
}

INSTANTIATE_TEST_SUITE_P(Cells, LiveAllocation,
                         ::testing::Values(CellWidth::narrow, CellWidth::wide), cellsName);

}  // namespace
}  // namespace seneschal
