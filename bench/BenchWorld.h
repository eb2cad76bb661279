// A crowded world for the benchmarks: a 40 x 60 map, 6 houses and 290 vassals
// (the table full), 50 of them dukes on mountains.
#pragma once

#include <memory>

#include "support/HeadlessGame.h"

namespace seneschal::bench {

GameState crowdedWorld();

// The phase on the headless platform with no log, over a crowded world.
struct BenchPhase : HeadlessGame {
    explicit BenchPhase(std::span<const uint8_t> keys) : HeadlessGame(crowdedWorld(), keys) {}
};

}  // namespace seneschal::bench
