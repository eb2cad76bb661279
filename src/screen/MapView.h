// The map view: a 20 x 40 window of the wrapping map on screen rows 1..20, drawn
// as the current house sees it, with the cursor and its scrolling.
#pragma once

#include "phase/Phase.h"

namespace seneschal {

inline constexpr int kMapViewRows = 20;
inline constexpr int kMapViewCols = 40;

struct MapCell {
    int row;
    int col;
};

// Brings a cell that may lie outside the map back into it (a true modulo, so
// that maps of any size from 1 x 1 up stay inside).
[[nodiscard]] MapCell wrapCell(const GameState& game, int row, int col);
// Recomputes cursorMapRow, cursorMapCol from the cursor and the view origin.
void cursorToMap(Phase& phase);
// Fills visibility for the current house.
void computeVisibility(Phase& phase);
// Draws the 40 cells of screen row sr (1..20) straight into display page 0.
void drawMapRow(Phase& phase, int sr);
void drawMap(Phase& phase);
// The command loop's action for the digits 1..9.
void moveCursor(Phase& phase, int digit);

}  // namespace seneschal
