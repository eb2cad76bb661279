// The budgets the benchmarks hold the game to. A figure over its budget is
// reported as the benchmark's error, in place of its times, so that it cannot
// pass unseen: scripts/bench.sh prints it and exits with status 1.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace seneschal::bench {

// Reports value (of what, in unit) as an error when it is over budget; the
// budget stands beside it as the counter NAME_budget either way.
inline void holdToBudget(benchmark::State& state, const std::string& name, double value,
                         double budget, const char* unit) {
    state.counters[name + "_budget"] = budget;
    if (value <= budget || state.error_occurred()) return;
    char text[160];
    std::snprintf(text, sizeof text, "over budget: %s %.2f %s, the budget %.2f %s", name.c_str(),
                  value, unit, budget, unit);
    state.SkipWithError(text);
}

}  // namespace seneschal::bench
