// Keys per second of the whole command loop, headless, for a realistic mix of
// keys on a crowded world.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchWorld.h"
#include "orders/Selection.h"
#include "phase/CommandLoop.h"
#include "screen/MapView.h"

namespace seneschal::bench {
namespace {

// Cursor moves inside the view, vertical and horizontal scrolls, N, status
// refreshes over seen and unseen cells, and the owners' overlay.
std::string keyMix() {
    std::string k;
    for (int round = 0; round < 100; ++round) {
        k += "6666222244448888";    // inside the view
        k += std::string(22, '2');  // down past the bottom edge: vertical scrolls
        k += std::string(22, '8');
        k += std::string(36, '6');  // right past the edge: horizontal scrolls
        k += std::string(36, '4');
        k += "N";
        k += "99991111";  // diagonals
        k += "Ox";        // the overlay and its key
    }
    return k + "Q";
}

void BM_commandLoopKeys(benchmark::State& state) {
    const std::string keys = keyMix();
    const std::span<const uint8_t> script(reinterpret_cast<const uint8_t*>(keys.data()),
                                          keys.size());
    BenchPhase p(script);
    p.turn->currentHouse = 1;
    computeVisibility(p.phase);
    for (auto _ : state) {
        p.machine.keyboard.setScript(script);
        selectFirstVassal(p.phase);
        p.turn->key = '5';
        benchmark::DoNotOptimize(commandLoop(p.phase));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
    state.counters["ns_per_key"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(keys.size()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_commandLoopKeys)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace seneschal::bench
