// The budgets the benchmarks hold the game to. Beside a figure stand its
// budget (the counter NAME_budget) and over_budget, 1 when the figure is over
// it: scripts/bench.sh lists such rows and exits with status 1, so that a
// figure over its budget cannot pass unseen, and the figures stay in the table.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace seneschal::bench {

inline void holdToBudget(benchmark::State& state, const std::string& name, double value,
                         double budget) {
    state.counters[name + "_budget"] = budget;
    const double over = value > budget ? 1 : 0;
    state.counters["over_budget"] = std::max<double>(state.counters["over_budget"], over);
}

}  // namespace seneschal::bench
