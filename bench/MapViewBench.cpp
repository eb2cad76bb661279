// Drawing and sight: the costs of the map view.
#include <benchmark/benchmark.h>

#include "BenchWorld.h"
#include "orders/Selection.h"
#include "orders/VassalList.h"
#include "screen/MapView.h"

namespace seneschal::bench {
namespace {

// Built on the first call and shared from then on, so what one benchmark leaves in the turn or on
// the display is what the next starts with.
BenchPhase& sharedPhase() {
    static BenchPhase p{{}};
    static bool ready = false;
    if (!ready) {
        // The house is set first so that both calls below run with house 1 as the current one.
        p.turn->currentHouse = 1;
        computeVisibility(p.phase);
        selectFirstVassal(p.phase);
        ready = true;
    }
    return p;
}

void BM_drawMap(benchmark::State& state) {
    BenchPhase& p = sharedPhase();
    for (auto _ : state) {
        drawMap(p.phase);
        benchmark::DoNotOptimize(p.machine.display.page(0));
    }
}
BENCHMARK(BM_drawMap);

void BM_drawMapRow(benchmark::State& state) {
    BenchPhase& p = sharedPhase();
    for (auto _ : state) {
        drawMapRow(p.phase, 10);
        benchmark::DoNotOptimize(p.machine.display.page(0));
    }
}
BENCHMARK(BM_drawMapRow);

// One list of 290 members: every vassal given to house 1, relinked in order.
GameState& oneHouseWorld() {
    static GameState oneHouse = [] {
        GameState g = crowdedWorld();
        VassalTable& v = g.vassals;
        // Slot 1 begins the list and each slot from 7 up is hung on its end: next[1] = 7 and
        // prev[7] = 1, then next[7] = 8 and prev[8] = 7. Each new tail gets next 0, which closes
        // the list.
        int last = 1;
        for (int s = 7; s < g.nextUnusedSlot; ++s) {
            v.house[s] = 1;
            v.prev[s] = static_cast<int16_t>(last);
            v.next[last] = static_cast<int16_t>(s);
            v.next[s] = 0;
            last = s;
        }
        // Without this, slots 2 to 6 could still lead into slots that now belong to house 1.
        for (int h = 2; h <= 6; ++h) v.next[h] = 0;
        for (int c = 0; c < kMapCells; ++c) {
            // An occupant code holds the house as well as the kind, so the map must follow the new
            // owner; kind 0 is left alone.
            if (kindOf(g.occupant[c]) != 0)
                g.occupant[c] = static_cast<int16_t>(occupantCode(1, kindOf(g.occupant[c])));
        }
        return g;
    }();
    return oneHouse;
}

void BM_computeVisibility290(benchmark::State& state) {
    BenchPhase& p = sharedPhase();
    Phase phase{oneHouseWorld(), *p.turn, p.machine.io};
    p.turn->currentHouse = 1;
    for (auto _ : state) {
        computeVisibility(phase);
        benchmark::DoNotOptimize(p.turn->visibility.data());
    }
}
BENCHMARK(BM_computeVisibility290);

void BM_findwhoAtListEnd(benchmark::State& state) {
    BenchPhase& p = sharedPhase();
    GameState& oneHouse = oneHouseWorld();
    Phase phase{oneHouse, *p.turn, p.machine.io};
    // The highest used slot was linked last, so a walk along next from slot 1 meets it after every
    // other member.
    const int last = oneHouse.nextUnusedSlot - 1;
    const int row = oneHouse.vassals.row[last];
    const int col = oneHouse.vassals.col[last];
    for (auto _ : state) benchmark::DoNotOptimize(findwho(phase, 1, row, col));
}
BENCHMARK(BM_findwhoAtListEnd);

}  // namespace
}  // namespace seneschal::bench

BENCHMARK_MAIN();
