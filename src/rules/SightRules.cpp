#include "rules/SightRules.h"

#include <cstdlib>

#include "state/MapCell.h"
#include "state/Numbers.h"
#include "state/RuleTables.h"

namespace seneschal {

namespace {

// What vassal v sees: the square of side 2s + 1 at level 1 and its own 3 x 3
// block, counted across the wrap seam, at level 2. Levels only rise.
void addSight(const GameState& game, int v, SightLayer& sight) {
    const VassalTable& t = game.vassals;
    const int kind = t.kind[v];
    const MapCell at = wrapCell(game, t.row[v], t.col[v]);
    int s = kindSightOf(kind);
    if (game.terrainAt(at.row, at.col) == kMountain) s += 2;
    const int rows = game.mapRows;
    const int cols = game.mapCols;
    // The square is walked with its cells wrapped as it goes, as wrapCell
    // would wrap each, without a division for each cell.
    const int firstCol = wrapIndex(at.col - s, cols);
    int row = wrapIndex(at.row - s, rows);
    for (int i = -s; i <= s; ++i) {
        const int dr = std::abs(row - at.row);
        const bool closeRow = dr <= 1 || dr >= rows - 1;
        int col = firstCol;
        for (int j = -s; j <= s; ++j) {
            int8_t& level = sight[cellIndex(row, col)];
            if (level != kSeenClose) {
                const int dc = std::abs(col - at.col);
                const bool closeCol = dc <= 1 || dc >= cols - 1;
                level = closeRow && closeCol ? kSeenClose : kSeen;
            }
            if (++col == cols) col = 0;
        }
        if (++row == rows) row = 0;
    }
}

}  // namespace

void fillHouseSight(const GameState& game, int house, SightLayer& sight) {
    sight.fill(kUnseen);
    if (house < 1 || house > kMaxHouses) return;
    const int8_t start = game.houseControl[house] == -1 ? kSeen : kUnseen;
    for (int c = 0; c < game.mapCols; ++c) {
        for (int r = 0; r < game.mapRows; ++r) sight[cellIndex(r, c)] = start;
    }
    const VassalTable& t = game.vassals;
    int v = t.next[house];
    for (int steps = 0; v > 0 && v < kRecords && steps < kRecords; ++steps) {
        addSight(game, v, sight);
        v = t.next[v];
    }
}

}  // namespace seneschal
