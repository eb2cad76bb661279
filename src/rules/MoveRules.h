// The rules of move orders, on the game state alone: the wizard's own move.
// Key 0 (MoveOrders) and the year's computer wizards both draw it.
#pragma once

#include "platform/Random.h"
#include "state/GameState.h"
#include "state/MapCell.h"

namespace seneschal {

// The target a wizard chooses for its own move from its cell: two draws of the
// generator, up to 10 rows up or 9 down and 15 columns left or 14 right.
[[nodiscard]] MapCell wizardOwnTarget(const GameState& game, Random& random, int row, int col);

}  // namespace seneschal
