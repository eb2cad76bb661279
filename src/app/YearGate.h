// Whose move a state says it is, as seneschal reads it before it plays: the
// orders phase runs only on a state whose orders are due, so that no year's
// orders are given twice and no ended game goes on.
#pragma once

#include <string>

#include "state/GameState.h"
#include "state/StateFile.h"

namespace seneschal {

enum class Gate {
    orders,   // the houses give their orders: play the phase
    yearDue,  // the orders are given and the year is not played out yet
    ended,    // the game is over
};

[[nodiscard]] Gate gateOf(const StateFileLayout& layout);

// What the player is told for a state that is not for the orders phase.
[[nodiscard]] std::string yearDueMessage(const std::string& statePath,
                                         const StateFileLayout& layout);
[[nodiscard]] std::string endedMessage(const std::string& statePath, const GameState& game,
                                       const StateFileLayout& layout);

// At the hand-over: the state now says that its year is due.
void markOrdersGiven(StateFileLayout& layout);

}  // namespace seneschal
