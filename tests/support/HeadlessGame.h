// A game and its turn on the headless machine, ready to run: what benchmarks,
// fuzz targets and long tests play the phase on.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "frontend/headless/HeadlessMachine.h"
#include "state/Phase.h"

namespace seneschal {

struct HeadlessGame {
    HeadlessGame(const GameState& initial, std::span<const uint8_t> keys,
                 std::string_view gameDirectory = {})
        : game(std::make_unique<GameState>(initial)), machine(keys, nullptr, 0, gameDirectory) {}

    std::unique_ptr<GameState> game;
    std::unique_ptr<TurnState> turn = std::make_unique<TurnState>();
    HeadlessMachine machine;
    Phase phase{*game, *turn, machine.io};
};

}  // namespace seneschal
