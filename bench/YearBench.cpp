// The year program's cost: one whole year of six computer houses on a full
// 40 x 60 map of 290 vassals (the goal is below a millisecond of CPU), as its
// first year and as a year later in the game, when the houses have met.
#include <benchmark/benchmark.h>

#include <memory>

#include "support/YearWorld.h"
#include "year/Year.h"

namespace seneschal::bench {
namespace {

constexpr uint32_t kWorldSeed = 7;
constexpr uint32_t kYearSeed = 11;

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
    for (auto _ : state) {
        state.PauseTiming();
        *run.game = *run.start;
        state.ResumeTiming();
        run.play(gameYear);
        benchmark::DoNotOptimize(run.game->ducats);
    }
    state.counters["vassals"] = vassals;
    state.counters["dispatches"] = run.news->count;
}
BENCHMARK(BM_yearOnFullWorld)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace seneschal::bench
