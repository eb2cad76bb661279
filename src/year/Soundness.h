// Whether a state is sound enough for the year to play: every list whole and
// in position order, every vassal on its own house's land with the kind the
// map shows, no record handed out twice. The year refuses any other state;
// the soak tests and the fuzz target check every year's result with it.
#pragma once

#include <string>

#include "state/GameState.h"

namespace seneschal {

// Empty when the state is sound; otherwise one line naming the first problem.
[[nodiscard]] std::string unsoundness(const GameState& game);

}  // namespace seneschal
