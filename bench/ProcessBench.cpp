// The whole program: `seneschal --headless` from start to the hand-over on a
// 10,000-key script, and from start to the first greeting; with the peak
// memory of the process.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Workspace {
    std::string dir;
    std::string state;
    std::string longKeys;
    std::string noKeys;
    Workspace() {
        char pattern[] = "/tmp/seneschal-bench-XXXXXX";
        dir = ::mkdtemp(pattern);
        state = dir + "/game.state";
        const std::string make = std::string(SENESCHAL_STATE_BIN) + " new --seed 4 --houses 2 -o " +
                                 state + " >/dev/null";
        if (std::system(make.c_str()) != 0) std::abort();
        // Two turns of about 5000 keys: moves, scrolls, N, orders, the overlay.
        std::string turn = "x";
        while (turn.size() < 5000)
            turn +=
                "6666222244448888"
                "2222222222222222222222"
                "N0"
                "83"
                "Ox"
                "4444";
        turn += "Q";
        longKeys = dir + "/long.keys";
        std::ofstream(longKeys, std::ios::binary) << turn << turn;
        noKeys = dir + "/none.keys";
        std::ofstream(noKeys, std::ios::binary) << "";
    }
    ~Workspace() { std::filesystem::remove_all(dir); }
};

Workspace& workspace() {
    static Workspace w;
    return w;
}

// Runs the program to its end; returns its peak resident memory in KiB.
long run(const std::vector<std::string>& args) {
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
    return usage.ru_maxrss;
}

void BM_headlessSession10000Keys(benchmark::State& state) {
    Workspace& w = workspace();
    const std::string out = w.dir + "/out.state";
    long peak = 0;
    for (auto _ : state)
        peak = std::max(
            peak, run({"--headless", "--seed", "1", "--keys", w.longKeys, "--out", out, w.state}));
    state.counters["peak_KiB"] = static_cast<double>(peak);
}
BENCHMARK(BM_headlessSession10000Keys)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_startToFirstGreeting(benchmark::State& state) {
    Workspace& w = workspace();
    long peak = 0;
    // With no keys the program stops at the first wait for a key: the greeting.
    for (auto _ : state)
        peak = std::max(peak, run({"--headless", "--seed", "1", "--keys", w.noKeys, w.state}));
    state.counters["peak_KiB"] = static_cast<double>(peak);
}
BENCHMARK(BM_startToFirstGreeting)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
