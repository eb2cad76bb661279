// What the terminal front end writes to the terminal, in bytes per key: the
// real program (`seneschal --demo --quiet`) plays on a pseudo-terminal of
// 80 x 30 in cells one column wide (--narrow), or of 84 x 30 in cells two
// columns wide (--wide, cells:1), both with the frame (TERM=xterm-256color,
// LANG=C.UTF-8), and everything it writes after a key is read from the master
// side until the output settles.
//
// The baseline is a full repaint of the same screens: a second copy of the
// game gets the same keys in lockstep and, after each of them, a SIGWINCH at
// an unchanged size, upon which the front end clears the terminal and draws
// the frame and the page from scratch. Counters: bytes_per_key, the
// full_repaint bytes of those screens, and their ratio. The time is the time
// from writing a key to the last byte of its screen (the quiet period that
// tells the output has settled is left out).
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRows = 30;

// The page's cells and the terminal's columns that show them in the frame.
struct Cells {
    const char* option;
    int cols;
};
constexpr Cells kCells[] = {{"--narrow", 80}, {"--wide", 84}};
// Output that has paused this long is taken as the whole screen.
constexpr int kQuietMs = 25;
// ... and after many keys typed ahead, this long.
constexpr int kSettledMs = 200;
constexpr int kFirstByteMs = 1000;
constexpr int kLimitMs = 5000;

// One game of the demo on a pseudo-terminal of its own, in a fresh directory.
class PtyGame {
  public:
    explicit PtyGame(Cells cells) {
        char pattern[] = "/tmp/seneschal-bench-pty-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) return;
        dir_ = pattern;
        winsize size{};
        size.ws_row = kRows;
        size.ws_col = static_cast<unsigned short>(cells.cols);
        pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            if (::chdir(dir_.c_str()) != 0) ::_exit(127);
            const std::string tmpdir = "TMPDIR=" + dir_;
            char* env[] = {const_cast<char*>("TERM=xterm-256color"),
                           const_cast<char*>("LANG=C.UTF-8"), const_cast<char*>(tmpdir.c_str()),
                           const_cast<char*>("PATH=/usr/bin:/bin"), nullptr};
            char* argv[] = {const_cast<char*>(SENESCHAL_BIN), const_cast<char*>("--demo"),
                            const_cast<char*>("--quiet"), const_cast<char*>(cells.option), nullptr};
            ::execve(SENESCHAL_BIN, argv, env);
            ::_exit(127);
        }
    }
    ~PtyGame();
    PtyGame(const PtyGame&) = delete;
    PtyGame& operator=(const PtyGame&) = delete;

    [[nodiscard]] bool started() const { return pid_ > 0 && master_ >= 0; }
    [[nodiscard]] int fd() const { return master_; }
    [[nodiscard]] Clock::time_point lastByte() const { return lastByte_; }

    bool type(std::string_view bytes) const {
        return ::write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }
    // The front end draws everything afresh after a resize, even to the same size.
    void askRepaint() const { ::kill(pid_, SIGWINCH); }

    // Reads until one of the texts has come (a few seconds at most) and the
    // output has settled; which text, or -1.
    int waitFor(std::initializer_list<std::string_view> texts);

    // One read of what the program has written, kept in seen when given.
    bool readOnce(std::string* seen = nullptr) {
        char buffer[8192];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) return false;
        lastByte_ = Clock::now();
        unread_ += static_cast<size_t>(n);
        if (seen != nullptr) seen->append(buffer, static_cast<size_t>(n));
        return true;
    }
    // The bytes read since the last call.
    size_t take() { return std::exchange(unread_, 0); }
    [[nodiscard]] bool heardFrom() const { return unread_ > 0; }

  private:
    std::string dir_;
    pid_t pid_ = -1;
    int master_ = -1;
    size_t unread_ = 0;
    Clock::time_point lastByte_{};
};

// Reads from the games until each has written something (a second at most)
// and then none has written for quietMs.
void settle(std::initializer_list<PtyGame*> games, int quietMs = kQuietMs) {
    const auto start = Clock::now();
    for (;;) {
        std::array<pollfd, 2> fds{};
        size_t n = 0;
        bool waitingForFirst = false;
        for (PtyGame* g : games) {
            if (n < fds.size()) fds[n++] = {g->fd(), POLLIN, 0};
            waitingForFirst = waitingForFirst || !g->heardFrom();
        }
        const auto elapsed = Clock::now() - start;
        if (elapsed > std::chrono::milliseconds(kLimitMs)) return;
        if (elapsed > std::chrono::milliseconds(kFirstByteMs)) waitingForFirst = false;
        const int ready = ::poll(fds.data(), n, waitingForFirst ? kFirstByteMs : quietMs);
        if (ready < 0) return;
        if (ready == 0 && !waitingForFirst) return;
        size_t i = 0;
        for (PtyGame* g : games) {
            if (i < n && (fds[i].revents & (POLLIN | POLLHUP)) != 0 && !g->readOnce() &&
                (fds[i].revents & POLLHUP) != 0)
                return;  // the game has ended
            ++i;
        }
    }
}

PtyGame::~PtyGame() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        settle({this});  // the restored terminal and the farewell
        ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
    if (!dir_.empty()) {
        std::error_code error;
        std::filesystem::remove_all(dir_, error);
    }
}

int PtyGame::waitFor(std::initializer_list<std::string_view> texts) {
    std::string seen;
    const auto end = Clock::now() + std::chrono::milliseconds(kLimitMs);
    while (Clock::now() < end) {
        int i = 0;
        for (std::string_view text : texts) {
            if (seen.find(text) != std::string::npos) {
                settle({this});
                take();
                return i;
            }
            ++i;
        }
        pollfd fd{master_, POLLIN, 0};
        if (::poll(&fd, 1, kQuietMs) > 0 && !readOnce(&seen)) break;
    }
    return -1;
}

// Two copies of the game on one house's map: one for the keys, one for the repaints.
class Pair {
  public:
    Pair(int house, Cells cells) : keys_(cells), repaints_(cells) {
        ready_ = keys_.started() && repaints_.started() && reachMap(keys_, house, cells) &&
                 reachMap(repaints_, house, cells);
    }
    [[nodiscard]] bool ready() const { return ready_; }

    // Keys typed ahead that bring both to the screen to measure from, not counted.
    void prepare(std::string_view k) {
        if (k.empty()) return;
        keys_.type(k);
        repaints_.type(k);
        settle({&keys_, &repaints_}, kSettledMs);
        keys_.take();
        repaints_.take();
    }

    // One key to both: the bytes the first writes for it, the time until its
    // last byte, and the bytes of the second's full repaint after it.
    void key(char c, double& keyBytes, Clock::duration& took, double& repaintBytes) {
        const std::string_view k(&c, 1);
        const auto start = Clock::now();
        keys_.type(k);
        repaints_.type(k);
        settle({&keys_, &repaints_});
        keyBytes += static_cast<double>(keys_.take());
        took += keys_.lastByte() - start;
        repaints_.take();
        repaints_.askRepaint();
        settle({&repaints_});
        repaintBytes += static_cast<double>(repaints_.take());
    }

  private:
    // Through the turns of the playing houses before house, to house's map.
    static bool reachMap(PtyGame& game, int house, Cells cells) {
        // Belmont and Corwin are computer houses: Dunmore's turn is the second.
        const int turns = house == 1 ? 1 : 2;
        const std::string dispatches = shown("runners bring messages", cells);
        const std::string greeting = shown("awaits orders", cells);
        for (int turn = 1; turn <= turns; ++turn) {
            const int seen = game.waitFor({dispatches, greeting});
            if (seen < 0) return false;
            if (seen == 0 && (!game.type(" ") || game.waitFor({greeting}) != 0)) return false;
            // The greeting's key counts as a command: 5 leaves the cursor where it is.
            if (!game.type(turn == turns ? "5" : "5Q")) return false;
        }
        settle({&game}, kSettledMs);
        game.take();
        return true;
    }

    // A text as the terminal is sent it: in wide cells each letter has a blank beside it.
    static std::string shown(std::string_view text, Cells cells) {
        if (cells.cols == kCells[0].cols) return std::string(text);
        std::string spaced;
        for (const char c : text) spaced.append(1, c).append(1, ' ');
        spaced.pop_back();
        return spaced;
    }

    PtyGame keys_;
    PtyGame repaints_;
    bool ready_ = false;
};

// Plays sequence from where setup leaves the cursor; the time is per key.
void measure(benchmark::State& state, std::string_view setup, std::string_view sequence) {
    Pair pair(static_cast<int>(state.range(0)), kCells[state.range(1)]);
    if (!pair.ready()) {
        state.SkipWithError("the game did not start on a pseudo-terminal");
        return;
    }
    pair.prepare(setup);
    double keyBytes = 0;
    double repaintBytes = 0;
    double keys = 0;
    for (auto _ : state) {
        Clock::duration took{};
        for (char c : sequence) pair.key(c, keyBytes, took, repaintBytes);
        keys += static_cast<double>(sequence.size());
        state.SetIterationTime(std::chrono::duration<double>(took).count() /
                               static_cast<double>(sequence.size()));
    }
    state.counters["bytes_per_key"] = keyBytes / keys;
    state.counters["full_repaint"] = repaintBytes / keys;
    state.counters["ratio"] = repaintBytes > 0 ? keyBytes / repaintBytes : 0;
}

// Arden (house 1) sees the land around its vassals; Dunmore (house 4) the whole map.
void houses(benchmark::internal::Benchmark* b) {
    b->ArgNames({"house", "cells"})
        ->ArgsProduct({{1, 4}, {0, 1}})
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
}

// A square walk inside the view from the first vassal: the status rows and the cursor change.
void BM_terminalCursorMove(benchmark::State& state) {
    measure(state, "", "6666222244448888");
}
BENCHMARK(BM_terminalCursorMove)->Apply(houses);

// Down past the bottom edge: the view scrolls up a row at each key.
void BM_terminalVerticalScroll(benchmark::State& state) {
    measure(state, std::string(20, '2'), std::string(8, '2'));
}
BENCHMARK(BM_terminalVerticalScroll)->Apply(houses);

// Right past the edge: the view moves a column at each key.
void BM_terminalHorizontalScroll(benchmark::State& state) {
    measure(state, std::string(40, '6'), std::string(8, '6'));
}
BENCHMARK(BM_terminalHorizontalScroll)->Apply(houses);

// The house strength table and back to the map, three times.
void BM_terminalReportAndBack(benchmark::State& state) {
    measure(state, "", "U U U ");
}
BENCHMARK(BM_terminalReportAndBack)->Apply(houses);

}  // namespace
