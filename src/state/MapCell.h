// Cells of the wrapping map: bringing a cell back into the map, the distance
// between two cells, and the one scan for a house's vassal next to a cell.
#pragma once

#include <algorithm>
#include <cstdlib>

#include "state/GameState.h"
#include "state/Numbers.h"

namespace seneschal {

struct MapCell {
    int row;
    int col;
};

// Brings a cell that may lie outside the map back into it (a true modulo, so
// that maps of any size from 1 x 1 up stay inside).
[[nodiscard]] inline MapCell wrapCell(const GameState& game, int row, int col) {
    return {wrapIndex(row, game.mapRows), wrapIndex(col, game.mapCols)};
}

// The distance between two cells of the map in king's moves, across the edges.
[[nodiscard]] inline int mapDistance(const GameState& game, MapCell a, MapCell b) {
    const int dr = std::abs(a.row - b.row);
    const int dc = std::abs(a.col - b.col);
    return std::max(std::min(dr, game.mapRows - dr), std::min(dc, game.mapCols - dc));
}

// Whether a vassal of the house, of a kind from 1 up to highestKind, stands on
// the cell or one of its eight neighbours, across the map's edges. Recruiting
// asks it for a noble, the land works for any vassal or a duke or baron.
[[nodiscard]] bool houseVassalNear(const GameState& game, int house, int row, int col,
                                   int highestKind);

}  // namespace seneschal
