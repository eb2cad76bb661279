// The context handed to every routine of the phase: the shared game state, the
// current house's working state and the machine.
#pragma once

#include "platform/Platform.h"
#include "state/GameState.h"
#include "state/TurnState.h"

namespace seneschal {

struct Phase {
    GameState& game;
    TurnState& turn;
    Platform& io;
};

}  // namespace seneschal
