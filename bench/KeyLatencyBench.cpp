// Key-to-screen latency and processor time per key, side by side with other
// terminal games: the real program (`seneschal --demo --quiet --narrow`, its game
// directory on the disk the build is on), Debian's nethack, crawl and moria
// where they are installed (scripts/deps.sh bench installs them), and a
// trivial program that echoes each key back, the floor.
//
// Each runs on a pseudo-terminal of its own (80 x 30, xterm-256color, UTF-8)
// and is brought to where a key moves a cursor: the game's map; nethack's and
// crawl's cursor for looking around; moria's hero walking in the town. Then
// 200 keys each (SENESCHAL_BENCH_LATENCY_KEYS asks for another number), key by
// key, every program in turn, so that all meet the same machine: the latency
// of a key is the time from writing it to the last byte of what the program
// writes for it (the quiet time that tells the output has ended left out);
// the processor time is the scheduler's count for every thread of the
// program from the key until its output has settled.
//
// One row per program: the median latency as the time; counters p99_us and
// cpu_us_per_key, start_ms (from the start to the first screen), and for the
// game its median, processor time and start as a share of nethack's
// (vs_nethack_latency, vs_nethack_cpu, vs_nethack_start), the last two held
// to budgets.
#include <benchmark/benchmark.h>
#include <sys/statfs.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Budget.h"
#include "PtyProgram.h"

namespace seneschal::bench {
namespace {

namespace fs = std::filesystem;

// Keys for each program; SENESCHAL_BENCH_LATENCY_KEYS asks for more (or fewer).
constexpr int kKeys = 200;

int keyCount() {
    const char* asked = std::getenv("SENESCHAL_BENCH_LATENCY_KEYS");
    const int n = asked != nullptr ? std::atoi(asked) : 0;
    return n > 0 ? n : kKeys;
}
// Output that has paused this long is taken as the whole screen.
constexpr int kQuietMs = 20;

const std::string kTerminalEnv = "TERM=xterm-256color";
const std::string kLocaleEnv = "LANG=C.UTF-8";

struct Contender {
    Contender() = default;
    Contender(std::string n, std::string k) : name(std::move(n)), keys(std::move(k)) {}
    std::string name;
    std::string keys;  // typed round after round, from the start again
    std::unique_ptr<PtyProgram> program;
    std::vector<double> latencyUs;
    double processorNs = 0;
    int timedKeys = 0;
    double startMs = 0;   // from its start to its first screen
    std::string skipped;  // why it was not measured
    fs::path directory;   // its own, removed at the end
};

// A fresh directory under parent.
fs::path freshDirectory(const fs::path& parent, const std::string& name) {
    std::string pattern = (parent / (name + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

// Brings a program to its first screen of play by steps: a text to wait for
// and the keys that answer it. The time from started to the last byte of the
// screen that shows the first text is the program's start.
bool walk(Contender& c, Clock::time_point started,
          std::initializer_list<std::pair<std::string_view, std::string_view>> steps) {
    PtyProgram& p = *c.program;
    bool first = true;
    for (const auto& [text, keys] : steps) {
        if (!text.empty() && p.waitFor({text}, 15000) != 0) return false;
        // The first screen is whole at its last byte, before the quiet that
        // tells it has ended.
        if (first) {
            c.startMs = std::chrono::duration<double, std::milli>(p.lastByte() - started).count();
            first = false;
        }
        if (!keys.empty() && !p.type(keys)) return false;
    }
    p.settle(200, 2000);
    return true;
}

void startGame(Contender& c, const fs::path& disk) {
    c.directory = freshDirectory(disk, "seneschal-latency");
    const auto started = Clock::now();
    c.program = std::make_unique<PtyProgram>(
        std::vector<std::string>{SENESCHAL_BIN, "--demo", "--quiet", "--narrow"},
        std::vector<std::string>{kTerminalEnv, kLocaleEnv, "TMPDIR=" + c.directory.string(),
                                 "HOME=" + c.directory.string(), "PATH=/usr/bin:/bin"},
        c.directory.string());
    // The greeting's key counts as a command: 5 leaves the cursor where it is.
    if (!c.program->started() ||
        !walk(c, started, {{"runners bring messages", " "}, {"awaits orders", "5"}}))
        c.skipped = "the game did not start on a pseudo-terminal";
}

void startEcho(Contender& c) {
    c.program = std::make_unique<PtyProgram>([] {
        termios modes{};
        ::tcgetattr(STDIN_FILENO, &modes);
        ::cfmakeraw(&modes);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &modes);
        char buffer[64];
        for (;;) {
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0 || ::write(STDOUT_FILENO, buffer, static_cast<size_t>(n)) != n) return;
        }
    });
    if (!c.program->started()) c.skipped = "cannot fork";
}

bool installed(const char* path) {
    return ::access(path, X_OK) == 0;
}

void startNethack(Contender& c, const fs::path& scratch) {
    if (!installed("/usr/games/nethack")) {
        c.skipped = "not installed (scripts/deps.sh bench)";
        return;
    }
    c.directory = freshDirectory(scratch, "nethack-home");
    const std::string name = "senbench" + std::to_string(::getpid());
    const auto started = Clock::now();
    c.program = std::make_unique<PtyProgram>(
        std::vector<std::string>{"/usr/games/nethack"},
        std::vector<std::string>{kTerminalEnv, kLocaleEnv, "HOME=" + c.directory.string(),
                                 "PATH=/usr/bin:/bin",
                                 "NETHACKOPTIONS=name:" + name +
                                     ",role:Valkyrie,race:human,gender:female,align:neutral,"
                                     "!legacy,!news,!autopickup,suppress_alert:3.4.3"},
        c.directory.string());
    // Past the welcome's --More--, then ; to look around with the cursor.
    if (!walk(c, started, {{"welcome to NetHack", "\x1b"}, {"", ";"}}))
        c.skipped = "nethack did not reach its map";
}

void startCrawl(Contender& c, const fs::path& scratch) {
    if (!installed("/usr/games/crawl")) {
        c.skipped = "not installed (scripts/deps.sh bench)";
        return;
    }
    c.directory = freshDirectory(scratch, "crawl-home");
    const std::string dir = c.directory.string();
    const auto started = Clock::now();
    c.program = std::make_unique<PtyProgram>(
        std::vector<std::string>{"/usr/games/crawl", "-dir", dir, "-rc", "/dev/null", "-name",
                                 "bench", "-species", "Human", "-background", "Fighter", "-seed",
                                 "1"},
        std::vector<std::string>{kTerminalEnv, kLocaleEnv, "HOME=" + dir, "PATH=/usr/bin:/bin"},
        dir);
    // A weapon, then x to look around with the cursor.
    if (!walk(c, started, {{"choice of weapons", "a"}, {"Welcome, bench", "x"}}))
        c.skipped = "crawl did not reach its map";
}

void startMoria(Contender& c, const fs::path& scratch) {
    if (!installed("/usr/games/moria")) {
        c.skipped = "not installed (scripts/deps.sh bench)";
        return;
    }
    c.directory = freshDirectory(scratch, "moria-home");
    const std::string dir = c.directory.string();
    const auto started = Clock::now();
    c.program = std::make_unique<PtyProgram>(
        std::vector<std::string>{"/usr/games/moria", "-n", "-s", "1", dir + "/game.sav"},
        std::vector<std::string>{kTerminalEnv, kLocaleEnv, "HOME=" + dir, "PATH=/usr/bin:/bin"},
        dir);
    // A human warrior named bench, into the town.
    if (!walk(c, started,
              {{"press any key to continue", " "},
               {"Choose a race", "a"},
               {"m) Male", "m"},
               {"re-roll", "\x1b"},
               {"a) Warrior", "a"},
               {"player's name", "bench\r"},
               {"or Q to exit", " "},
               {"Town level", ""}}))
        c.skipped = "moria did not reach its town";
}

// One key for one program: its latency, and the processor time it took.
void oneKey(Contender& c, int index) {
    PtyProgram& p = *c.program;
    const char key = c.keys[static_cast<size_t>(index) % c.keys.size()];
    const std::chrono::nanoseconds before = p.processorTime();
    const auto start = Clock::now();
    if (!p.type(std::string_view(&key, 1))) return;
    if (!p.settle(kQuietMs)) return;  // nothing shown for it: not timed
    c.latencyUs.push_back(std::chrono::duration<double, std::micro>(p.lastByte() - start).count());
    c.processorNs += static_cast<double>((p.processorTime() - before).count());
    ++c.timedKeys;
}

double percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

std::string fileSystemOf(const fs::path& path) {
    struct statfs info {};
    if (::statfs(path.c_str(), &info) != 0) return "unknown";
    constexpr long kTmpfs = 0x01021994;
    constexpr long kRamfs = static_cast<long>(0x858458f6);
    return info.f_type == kTmpfs || info.f_type == kRamfs ? "tmpfs" : "disk";
}

struct SideBySide {
    std::vector<Contender> contenders;
    std::string gameDirectoryOn;
};

enum Index { kSeneschal, kNethack, kCrawl, kMoria, kEcho, kCount };

// One run of every program side by side, key by key.
SideBySide measureSideBySide() {
    SideBySide s;
    // SENESCHAL_BENCH_GAME_DIR puts the game directory elsewhere (on a
    // tmpfs, say, to see what the disk costs).
    const char* elsewhere = std::getenv("SENESCHAL_BENCH_GAME_DIR");
    const fs::path disk =
        elsewhere != nullptr && *elsewhere != '\0' ? elsewhere : SENESCHAL_BENCH_DIR;
    s.gameDirectoryOn = fileSystemOf(disk);
    s.contenders.resize(kCount);
    const fs::path scratch = fs::temp_directory_path();
    // A square walk of the cursor, and of moria's hero, that stays in view.
    const std::string walkKeys = "llllkkkkhhhhjjjj";
    s.contenders[kSeneschal] = {"seneschal", "6666888844442222"};
    s.contenders[kNethack] = {"nethack", "lllljjjjhhhhkkkk"};
    s.contenders[kCrawl] = {"crawl", walkKeys};
    s.contenders[kMoria] = {"moria", "hhhhjjjjllllkkkk"};
    s.contenders[kEcho] = {"echo", "6666888844442222"};
    startGame(s.contenders[kSeneschal], disk);
    startNethack(s.contenders[kNethack], scratch);
    startCrawl(s.contenders[kCrawl], scratch);
    startMoria(s.contenders[kMoria], scratch);
    startEcho(s.contenders[kEcho]);
    // Key by key, every program in turn, so that all meet the same machine.
    for (int k = 0, keys = keyCount(); k < keys; ++k) {
        for (Contender& c : s.contenders) {
            if (c.skipped.empty()) oneKey(c, k);
        }
    }
    for (Contender& c : s.contenders) {
        if (c.program) c.program->stop(SIGHUP);
        c.program.reset();
        std::error_code ignored;
        if (!c.directory.empty()) fs::remove_all(c.directory, ignored);
    }
    // nethack keeps a game cut off by a hang-up in its save directory.
    std::error_code ignored;
    fs::remove("/var/games/nethack/save/" + std::to_string(::getuid()) + "senbench" +
                   std::to_string(::getpid()) + ".gz",
               ignored);
    return s;
}

// The side-by-side run that a repetition of one program's row reads: each
// repetition its own run, shared by every program's row of that repetition
// (the rows of one program come one after another), so that repetitions are
// real runs and each row of a run met the same machine as the others.
const SideBySide& sideBySideFor(int program) {
    static std::vector<SideBySide> runs;
    static std::array<size_t, kCount> rowsSeen{};
    const size_t repetition = rowsSeen[static_cast<size_t>(program)]++;
    while (runs.size() <= repetition) runs.push_back(measureSideBySide());
    return runs[repetition];
}

// The processor time a key of the game may take, as a share of nethack's
// in the same run, with the game directory on a disk.
constexpr double kCpuBudgetVsNethack = 1.5;
// The time from the start to the first screen, as a share of nethack's.
constexpr double kStartBudgetVsNethack = 1.0;

void BM_keyToScreen(benchmark::State& state) {
    const SideBySide& s = sideBySideFor(static_cast<int>(state.range(0)));
    const Contender& c = s.contenders[static_cast<size_t>(state.range(0))];
    state.SetLabel(
        c.name + (state.range(0) == kSeneschal ? ", game directory on " + s.gameDirectoryOn : ""));
    if (!c.skipped.empty() || c.latencyUs.empty()) {
        state.SkipWithError(
            (c.name + ": " + (c.skipped.empty() ? "no key was answered" : c.skipped)).c_str());
        for (auto _ : state) {
        }
        return;
    }
    const double median = percentile(c.latencyUs, 0.5);
    for (auto _ : state) state.SetIterationTime(median / 1e6);
    const double cpu = c.processorNs / 1000.0 / std::max(c.timedKeys, 1);
    state.counters["p99_us"] = percentile(c.latencyUs, 0.99);
    state.counters["cpu_us_per_key"] = cpu;
    state.counters["keys"] = static_cast<double>(c.latencyUs.size());
    if (c.startMs > 0) state.counters["start_ms"] = c.startMs;
    const Contender& nethack = s.contenders[kNethack];
    if (state.range(0) == kSeneschal && !nethack.latencyUs.empty()) {
        state.counters["vs_nethack_latency"] = median / percentile(nethack.latencyUs, 0.5);
        const double vsNethack =
            cpu / (nethack.processorNs / 1000.0 / std::max(nethack.timedKeys, 1));
        state.counters["vs_nethack_cpu"] = vsNethack;
        if (nethack.startMs > 0) {
            const double vsNethackStart = c.startMs / nethack.startMs;
            state.counters["vs_nethack_start"] = vsNethackStart;
            holdToBudget(state, "vs_nethack_start", vsNethackStart, kStartBudgetVsNethack);
        }
        if (s.gameDirectoryOn == "disk") {
            holdToBudget(state, "vs_nethack_cpu", vsNethack, kCpuBudgetVsNethack);
        }
    }
}
BENCHMARK(BM_keyToScreen)
    ->ArgName("program")
    ->DenseRange(0, kCount - 1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace seneschal::bench
