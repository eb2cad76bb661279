// A crowded world for the benchmarks: a 40 x 60 map, 6 houses and 290 vassals
// (the table full), 50 of them dukes on mountains.
#pragma once

#include <memory>

#include "frontend/headless/HeadlessKeyboard.h"
#include "frontend/headless/HeadlessSpeaker.h"
#include "frontend/headless/ScreenLog.h"
#include "phase/Phase.h"

namespace seneschal::bench {

GameState crowdedWorld();

// The phase on the headless platform with no log, over a crowded world.
struct BenchPhase {
    explicit BenchPhase(std::span<const uint8_t> keys);
    std::unique_ptr<GameState> game;
    std::unique_ptr<TurnState> turn = std::make_unique<TurnState>();
    std::unique_ptr<TextDisplay> display = std::make_unique<TextDisplay>();
    ScreenLog log{nullptr};
    HeadlessKeyboard keyboard;
    HeadlessSpeaker speaker{log};
    FixedClock clock{0};
    Random random;
    GameFiles files;
    Platform io{*display, keyboard, speaker, clock, random, files};
    Phase phase{*game, *turn, io};
};

}  // namespace seneschal::bench
