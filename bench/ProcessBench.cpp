// The whole program: `seneschal --headless` from start to the hand-over on a
// 10,000-key script over the crowded world (290 vassals, six houses), and from
// start to the first greeting; with the peak memory of the process. A run
// that does not end as it should (every key read, then the hand-over) is an
// error, not a time. The time is the real time of a run; the program's own
// processor time is program_cpu_ms (the CPU column is the benchmark's own
// process, which only waits for the program).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchWorld.h"
#include "state/StateFile.h"

namespace {

struct Workspace {
    std::string dir;
    std::string state;
    std::string longKeys;
    std::string noKeys;
    size_t keyCount = 0;
    Workspace() {
        char pattern[] = "/tmp/seneschal-bench-XXXXXX";
        dir = ::mkdtemp(pattern);
        state = dir + "/game.state";
        std::string error;
        if (!seneschal::writeStateFile(state, seneschal::bench::crowdedWorld(),
                                       seneschal::StateFileLayout{}, error))
            std::abort();
        // A turn for each of the six houses, 10,000 keys in all: moves,
        // scrolls, N, orders, the overlay, and Q to end the turn.
        constexpr size_t kKeys = 10000;
        constexpr size_t kHouses = 6;
        std::string keys;
        for (size_t house = 0; house < kHouses; ++house) {
            const size_t turnKeys = kKeys / kHouses + (house < kKeys % kHouses ? 1 : 0);
            std::string turn = "x";
            while (turn.size() < turnKeys - 1)
                turn +=
                    "6666222244448888"
                    "2222222222222222222222"
                    "N0"
                    "83"
                    "Ox"
                    "4444";
            turn.resize(turnKeys - 1);
            keys += turn + "Q";
        }
        keyCount = keys.size();
        longKeys = dir + "/long.keys";
        std::ofstream(longKeys, std::ios::binary) << keys;
        noKeys = dir + "/none.keys";
        std::ofstream(noKeys, std::ios::binary) << "";
    }
    ~Workspace() { std::filesystem::remove_all(dir); }
};

Workspace& workspace() {
    static Workspace w;
    return w;
}

struct Run {
    int status = -1;  // the exit status, or -1 when it did not exit
    long peakKiB = 0;
    double cpuMs = 0;  // the program's own processor time, user and system
};

double millisecondsOf(const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

// Runs the program to its end.
Run run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    const std::string program = SENESCHAL_BIN;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    return Run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss,
               millisecondsOf(usage.ru_utime) + millisecondsOf(usage.ru_stime)};
}

// What is wrong with how the long session ended, or empty: it must read every
// key, waiting for each, and hand over after the last.
std::string wrongEnding(const Workspace& w) {
    const std::string log = w.dir + "/check.log";
    const std::string out = w.dir + "/check.state";
    const Run r = run({"--headless", "--seed", "1", "--keys", w.longKeys, "--screens", log, "--out",
                       out, w.state});
    if (r.status != 0) return "the session ended with exit status " + std::to_string(r.status);
    std::ifstream in(log);
    size_t waits = 0;
    std::string line;
    std::string last;
    while (std::getline(in, line)) {
        if (line.starts_with("=== wait ")) ++waits;
        if (line.starts_with("=== ")) last = line;
    }
    if (!last.starts_with("=== handover")) return "the session ended with \"" + last + "\"";
    if (waits != w.keyCount)
        return "the session waited " + std::to_string(waits) + " times for " +
               std::to_string(w.keyCount) + " keys";
    if (!std::filesystem::exists(out)) return "no state was handed over";
    return {};
}

void BM_headlessSession10000Keys(benchmark::State& state) {
    Workspace& w = workspace();
    if (const std::string wrong = wrongEnding(w); !wrong.empty()) {
        state.SkipWithError(wrong.c_str());
        return;
    }
    const std::string out = w.dir + "/out.state";
    long peak = 0;
    double cpuMs = 0;
    for (auto _ : state) {
        const Run r =
            run({"--headless", "--seed", "1", "--keys", w.longKeys, "--out", out, w.state});
        if (r.status != 0) {
            state.SkipWithError(("exit status " + std::to_string(r.status)).c_str());
            break;
        }
        peak = std::max(peak, r.peakKiB);
        cpuMs += r.cpuMs;
    }
    state.counters["peak_KiB"] = static_cast<double>(peak);
    state.counters["program_cpu_ms"] =
        cpuMs / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["keys"] = static_cast<double>(w.keyCount);
}
BENCHMARK(BM_headlessSession10000Keys)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_startToFirstGreeting(benchmark::State& state) {
    Workspace& w = workspace();
    long peak = 0;
    double cpuMs = 0;
    // With no keys the program stops at the first wait for a key: the greeting.
    for (auto _ : state) {
        const Run r = run({"--headless", "--seed", "1", "--keys", w.noKeys, w.state});
        peak = std::max(peak, r.peakKiB);
        cpuMs += r.cpuMs;
    }
    state.counters["peak_KiB"] = static_cast<double>(peak);
    state.counters["program_cpu_ms"] =
        cpuMs / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_startToFirstGreeting)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
