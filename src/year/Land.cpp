/*
 * Ages the map's terrain by one year in two passes over the cells. The first sets forest beside an
 * old fire alight and marks each newly lit cell in year.work.caught; the second turns unmarked
 * fires into clear ground and lets stumps grow back. The spreading pass has to come first, while
 * last year's fires still burn.
 */
#include "year/Land.h"

#include "state/MapCell.h"
#include "state/RuleTables.h"

namespace seneschal {

namespace {

// Whether a fire that burned when the land's year began stands next to the cell.
bool burningBeside(const Year& year, int row, int col) {
    const GameState& game = year.game;
    for (int r = row - 1; r <= row + 1; ++r) {
        for (int c = col - 1; c <= col + 1; ++c) {
            const MapCell w = wrapCell(game, r, c);
            // A fire lit in this same pass does not count, so fire moves at most one cell a year
            // whatever the order of the scan.
            if (game.terrainAt(w.row, w.col) == kFire &&
                year.work.caught[cellIndex(w.row, w.col)] == 0)
                return true;
        }
    }
    return false;
}

YearEvent landEvent(YearEventKind kind, int row, int col) {
    YearEvent e;
    e.kind = kind;
    e.row = static_cast<int16_t>(row);
    e.col = static_cast<int16_t>(col);
    return e;
}

}  // namespace

void tendLand(Year& year) {
    GameState& game = year.game;
    year.work.caught.fill(0);
    // Forest next to a fire may catch; the new fires burn on into next year.
    for (int c = 0; c < game.mapCols; ++c) {
        for (int r = 0; r < game.mapRows; ++r) {
            if (game.terrainAt(r, c) != kForest || !burningBeside(year, r, c)) continue;
            // One chance for each cell, however many fires stand beside it.
            if (!chance(year, kFireSpreadChance)) continue;
            game.terrainAt(r, c) = kFire;
            year.work.events.add(landEvent(YearEventKind::fireSpread, r, c));
            year.work.caught[cellIndex(r, c)] = 1;
        }
    }
    for (int c = 0; c < game.mapCols; ++c) {
        for (int r = 0; r < game.mapRows; ++r) {
            int16_t& terrain = game.terrainAt(r, c);
            if (terrain == kFire && year.work.caught[cellIndex(r, c)] == 0) {
                terrain = kClear;  // burnt out
                year.work.events.add(landEvent(YearEventKind::burntOut, r, c));
            } else if (terrain == kStumps && chance(year, kRegrowthChance)) {
                // Forest regrown here cannot catch before next year, as the spreading is over.
                terrain = kForest;
                year.work.events.add(landEvent(YearEventKind::regrown, r, c));
            }
        }
    }
}

}  // namespace seneschal
