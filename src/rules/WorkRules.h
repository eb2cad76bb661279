// The rules every land work shares, on the game state alone: a vassal of the
// house near the cell, and the price in the treasury. Keys P, T, F, C, V and R
// (WorksCheck) and the year's computer houses both ask these.
#pragma once

#include "state/GameState.h"

namespace seneschal {

// Why a work may not go ahead for a house at a cell: no vassal of the house of a
// kind that may do it on or next to the cell (a duke or baron for a chateau, any
// vassal for the others, none needed for V), or too few ducats.
enum class WorkRefusal { none, noVassalNear, tooFewDucats };
[[nodiscard]] WorkRefusal workRefusal(const GameState& game, int house, int code, int row, int col);

// The price of a work code; a code outside the price table costs nothing.
[[nodiscard]] int workPrice(int code);

// The worked cell: its new terrain written, and the work's price charged to the house.
void workCell(GameState& game, int house, int code, int row, int col, int terrain);

}  // namespace seneschal
