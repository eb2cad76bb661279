/*
 * Copies out of the game state only what one house may see, once, in the constructor. Later reads
 * use that copy, so a change to the game after it does not show until a new view is made.
 */
#include "tournament/HouseView.h"

#include <cstdlib>

#include "rules/SightRules.h"
#include "state/RuleTables.h"

namespace seneschal::tournament {

HouseView::HouseView(const GameState& game, int house)
    : house_(house), rows_(game.mapRows), cols_(game.mapCols) {
    SightLayer levels{};
    fillHouseSight(game, house, levels);
    for (int c = 0; c < cols_; ++c) {
        for (int r = 0; r < rows_; ++r) {
            const int i = cellIndex(r, c);
            SeenCell& cell = cells_[i];
            cell.level = levels[i];
            // An unseen cell keeps its defaults: terrain and owner -1, no vassal.
            if (cell.level == kUnseen) continue;
            const int code = game.occupant[i];
            cell.terrain = game.terrain[i];
            cell.owner = static_cast<int16_t>(ownerOf(code));
            const int kind = kindOf(code);
            if (kind == kNoVassal) continue;
            // As the map view draws another house's vassal: hidden in forest
            // unless close, its house's initial from afar, its kind close up.
            const bool own = ownerOf(code) == house;
            if (!own && cell.terrain == kForest && cell.level == kSeen) continue;
            cell.vassalHouse = static_cast<int16_t>(ownerOf(code));
            if (own || cell.level == kSeenClose) cell.vassalKind = static_cast<int16_t>(kind);
        }
    }
}

MapCell HouseView::wrap(int row, int col) const {
    return {wrapIndex(row, rows_), wrapIndex(col, cols_)};
}

int HouseView::distance(MapCell a, MapCell b) const {
    const int dr = std::abs(a.row - b.row);
    const int dc = std::abs(a.col - b.col);
    // A diagonal step counts as one, so the longer axis decides. With 40 rows, rows 1 and 38
    // differ by 37 but lie 3 apart across the edge. Both cells must be on the map.
    return std::max(std::min(dr, rows_ - dr), std::min(dc, cols_ - dc));
}

}  // namespace seneschal::tournament
