// The year program's cost: one whole year of six computer houses at the
// strongest level on a full 40 x 60 map of 290 vassals (the goal is below a
// millisecond of CPU, and no allocation at all), as its first year and as a
// year later in the game, when the houses have met. budget_ratio is the CPU
// time over that millisecond; allocations_per_year counts what the year took
// from the heap (the bench binary counts allocations, tests/alloc).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>

#include "Budget.h"
#include "alloc/CountingAllocator.h"
#include "state/YearFields.h"
#include "support/YearWorld.h"
#include "year/Year.h"

namespace seneschal::bench {
namespace {

constexpr uint32_t kWorldSeed = 7;
constexpr uint32_t kYearSeed = 11;
// The processor time a year may take, in microseconds.
constexpr double kYearBudgetUs = 1000;

double threadCpuUs() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

struct YearRun {
    std::unique_ptr<GameState> start = std::make_unique<GameState>();
    std::unique_ptr<GameState> game = std::make_unique<GameState>();
    std::unique_ptr<YearWork> work = std::make_unique<YearWork>();
    std::unique_ptr<News> news = std::make_unique<News>();
    Random random;
    Year year{*game, *work, *news, random};

    // The full world after years - 1 years played: the state the timed year starts from.
    explicit YearRun(int years) {
        makeFullYearWorld(kWorldSeed, *game);
        work->level.fill(kStrongestLevel);
        for (int y = 1; y < years; ++y) play(y);
        *start = *game;
    }
    void play(int gameYear) {
        random.seed(kYearSeed + static_cast<uint32_t>(gameYear));
        work->gameYear = gameYear;
        playYear(year);
    }
};

// Arg: the year of the game timed (1: the full world as it was built).
void BM_yearOnFullWorld(benchmark::State& state) {
    const int gameYear = static_cast<int>(state.range(0));
    YearRun run(gameYear);
    int vassals = 0;
    for (int s = run.start->houseCount + 1; s < kRecords; ++s)
        vassals += run.start->vassals.kind[s] != 0;
    double cpuUs = 0;
    long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        *run.game = *run.start;
        state.ResumeTiming();
        test::allocationsCounted = 0;
        test::countingAllocations = true;
        const double before = threadCpuUs();
        run.play(gameYear);
        cpuUs += threadCpuUs() - before;
        test::countingAllocations = false;
        allocations += test::allocationsCounted.load();
        benchmark::DoNotOptimize(run.game->ducats);
    }
    state.counters["vassals"] = vassals;
    state.counters["dispatches"] = run.news->count;
    const auto years = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    const double perYear = cpuUs / years;
    state.counters["cpu_us_per_year"] = perYear;
    state.counters["budget_ratio"] = perYear / kYearBudgetUs;
    const double allocationsPerYear = static_cast<double>(allocations) / years;
    state.counters["allocations_per_year"] = allocationsPerYear;
    holdToBudget(state, "cpu_us_per_year", perYear, kYearBudgetUs);
    // Not one allocation while the year runs.
    holdToBudget(state, "allocations_per_year", allocationsPerYear, 0);
}
BENCHMARK(BM_yearOnFullWorld)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace seneschal::bench
