// The first and last steps shared by the land works: a vassal near the cursor and the price in the
// treasury, then the worked cell written, redrawn and charged.
#pragma once

#include "state/Phase.h"

namespace seneschal {

// Why a work may not go ahead for a house at a cell: no vassal of the house of a
// kind that may do it on or next to the cell (none needed for V), or too few ducats.
enum class WorkRefusal { none, noVassalNear, tooFewDucats };
[[nodiscard]] WorkRefusal workRefusal(const GameState& game, int house, int code, int row, int col);

// Sets workAllowed for the work in workCode.
void checkWork(Phase& phase);
// Writes cellTerrain into the cursor cell, redraws it and charges workCost(workCode).
void applyWorkAtCursor(Phase& phase);

// The price of a work code; a code outside the price table costs nothing.
[[nodiscard]] int workPrice(int code);
}  // namespace seneschal
