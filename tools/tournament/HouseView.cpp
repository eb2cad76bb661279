#include "tournament/HouseView.h"

#include <cstdlib>

#include "state/RuleTables.h"

namespace seneschal::tournament {

namespace {

// What vassal v sees: the square of its kind's sight (2 more on a mountain) at
// level 1 and its own 3 x 3 block at level 2, counted across the wrap seam.
void addSight(const GameState& game, int v, std::array<int8_t, kMapCells>& levels) {
    const VassalTable& t = game.vassals;
    const MapCell at = wrapCell(game, t.row[v], t.col[v]);
    int s = kindSightOf(t.kind[v]);
    if (game.terrainAt(at.row, at.col) == kMountain) s += 2;
    for (int r = at.row - s; r <= at.row + s; ++r) {
        for (int c = at.col - s; c <= at.col + s; ++c) {
            const MapCell w = wrapCell(game, r, c);
            int8_t& level = levels[cellIndex(w.row, w.col)];
            if (level == kSeenClose) continue;
            const int dr = std::abs(w.row - at.row);
            const int dc = std::abs(w.col - at.col);
            const bool closeRow = dr <= 1 || dr >= game.mapRows - 1;
            const bool closeCol = dc <= 1 || dc >= game.mapCols - 1;
            level = closeRow && closeCol ? kSeenClose : kSeen;
        }
    }
}

}  // namespace

void houseSight(const GameState& game, int house, std::array<int8_t, kMapCells>& levels) {
    levels.fill(kUnseen);
    const int8_t start = game.houseControl[house] == -1 ? kSeen : kUnseen;
    for (int c = 0; c < game.mapCols; ++c) {
        for (int r = 0; r < game.mapRows; ++r) levels[cellIndex(r, c)] = start;
    }
    const VassalTable& t = game.vassals;
    int v = t.next[house];
    for (int steps = 0; v > 0 && v < kRecords && steps < kRecords; ++steps, v = t.next[v]) {
        addSight(game, v, levels);
    }
}

HouseView::HouseView(const GameState& game, int house)
    : house_(house), rows_(game.mapRows), cols_(game.mapCols) {
    std::array<int8_t, kMapCells> levels{};
    houseSight(game, house, levels);
    for (int c = 0; c < cols_; ++c) {
        for (int r = 0; r < rows_; ++r) {
            const int i = cellIndex(r, c);
            SeenCell& cell = cells_[i];
            cell.level = levels[i];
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
    return std::max(std::min(dr, rows_ - dr), std::min(dc, cols_ - dc));
}

}  // namespace seneschal::tournament
