// The map view: a 20 x 40 window of the wrapping map on screen rows 1..20, drawn
// as the current house sees it, with the cursor and its scrolling.
#pragma once

#include "state/MapCell.h"
#include "state/Phase.h"

namespace seneschal {

inline constexpr int kMapViewRows = 20;
inline constexpr int kMapViewCols = 40;

// Recomputes cursorMapRow, cursorMapCol from the cursor and the view origin.
void cursorToMap(Phase& phase);
// Fills visibility for the current house, by the house's sight (rules/SightRules).
void computeVisibility(Phase& phase);
// Draws the 40 cells of screen row sr (1..20) straight into display page 0.
void drawMapRow(Phase& phase, int sr);
// The same into display page `page` (the view of the last year draws on a page of its own).
void drawMapRowOn(Phase& phase, int page, int sr);
void drawMap(Phase& phase);
enum class ScrollDirection { up, down };
// Moves the 20 x 40 map window by one row and draws the row that comes into view.
void scrollMapWindow(Phase& phase, ScrollDirection direction);
// The command loop's action for the digits 1..9.
void moveCursor(Phase& phase, int digit);

}  // namespace seneschal
