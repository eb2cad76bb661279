// The square of cells within a reach of a cell, across the map's edges, as the
// computer houses, the archers and the steps look over it: row by row from the top, each
// row from the left, (row - reach, col - reach) first. The cells are wrapped
// into the map as the scan goes, without a division for each; a map smaller
// than the square shows a cell more than once, as a scan of wrapCell would.
#pragma once

#include "state/GameState.h"
#include "state/MapCell.h"
#include "state/Numbers.h"

namespace seneschal {

// The neighbour of a cell of the map one step of rows and columns (-1, 0 or
// 1) away, wrapped as wrapCell wraps it, without a division.
[[nodiscard]] inline MapCell neighbourOf(const GameState& game, MapCell cell, int rowStep,
                                         int colStep) {
    int r = cell.row + rowStep;
    int c = cell.col + colStep;
    if (r < 0) r += game.mapRows;
    if (r >= game.mapRows) r -= game.mapRows;
    if (c < 0) c += game.mapCols;
    if (c >= game.mapCols) c -= game.mapCols;
    return {r, c};
}

// Calls found(cell) for each cell of the square in scan order until it returns
// true; returns whether it did.
template <typename Found>
bool findInSquare(const GameState& game, MapCell centre, int reach, Found found) {
    const int rows = game.mapRows;
    const int cols = game.mapCols;
    const int firstCol = wrapIndex(centre.col - reach, cols);
    int r = wrapIndex(centre.row - reach, rows);
    for (int i = -reach; i <= reach; ++i) {
        int c = firstCol;
        for (int j = -reach; j <= reach; ++j) {
            if (found(MapCell{r, c})) return true;
            if (++c == cols) c = 0;
        }
        if (++r == rows) r = 0;
    }
    return false;
}

// Calls visit(cell) for every cell of the square in scan order.
template <typename Visit>
void forEachInSquare(const GameState& game, MapCell centre, int reach, Visit visit) {
    (void)findInSquare(game, centre, reach, [&](MapCell cell) {
        visit(cell);
        return false;
    });
}

}  // namespace seneschal
