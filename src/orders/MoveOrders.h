// Key 0: a move or hold order for the vassal under the cursor; wizards choose their own.
#pragma once

#include "platform/Random.h"
#include "state/MapCell.h"
#include "state/Phase.h"

namespace seneschal {

void giveMoveOrder(Phase& phase);

// The target a wizard chooses for its own move from its cell: two draws of the
// generator, up to 10 rows up or 9 down and 15 columns left or 14 right.
[[nodiscard]] MapCell wizardOwnTarget(const GameState& game, Random& random, int row, int col);

}  // namespace seneschal
