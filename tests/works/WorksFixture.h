// Helpers for the land works' tests: a turn of house 1 with the map drawn, the
// cursor put over a chosen map cell, and message rows read as whole lines.
#pragma once

#include <string>
#include <string_view>

#include "screen/MapView.h"
#include "screen/Text.h"
#include "state/Numbers.h"
#include "support/Harness.h"

namespace seneschal::test {

// Puts the cursor over map cell (row, col), on screen row 6, column 6, as the
// vassal selection does, and draws the view there.
inline void aimAt(Harness& h, int row, int col) {
    h.pointAt(row, col);
    drawMap(h.phase);
}

// A turn of house h as the command loop starts it, the cursor over (row, col).
inline void startTurn(Harness& h, int row, int col, int house = 1) {
    h.beginTurn(house);
    aimAt(h, row, col);
}

inline const std::vector<std::pair<int, double>> kErrorBuzz{{600, 2}, {200, 1}};

}  // namespace seneschal::test
