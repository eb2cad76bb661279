#include "year/Movement.h"

#include "state/MapCell.h"
#include "state/RuleTables.h"
#include "year/CellSquare.h"
#include "year/Meetings.h"
#include "year/Vassals.h"
#include "year/Ways.h"

namespace seneschal {

namespace {

// The rounds end once no vassal has a step left; a vassal spends at least 2
// points a step, so no year needs more rounds than this.
constexpr int kMaxRounds = 64;

MapCell cellAt(int index) {
    return {index % kMapStride, index / kMapStride};
}

// Finds vassal s's way to its target afresh; false when it has no step to take.
bool planWay(Year& year, int s, OwnVassals own) {
    const VassalTable& t = year.game.vassals;
    const MapCell target{t.orderRow[s], t.orderCol[s]};
    // No way is followed beyond twice what the vassal's year allows: this year
    // it walks the first part of it alone.
    const int budget = 2 * kWayCostPerPoint * moveAllowance[t.kind[s]];
    const int n = findWay(year.game, year.work.ways, s, target, own, budget, year.work.route[s]);
    year.work.routeLength[s] = static_cast<uint8_t>(n);
    year.work.routeNext[s] = 0;
    return n > 0;
}

// Whether s may take the step onto the cell as things stand: a cell it may
// enter, and another house's vassal there only when s was sent against it.
bool stepOpen(const GameState& game, int s, MapCell cell) {
    if (!mayEnter(game, s, cell)) return false;
    const int code = game.occupantAt(cell.row, cell.col);
    if (kindOf(code) == kNoVassal) return true;
    const VassalTable& t = game.vassals;
    return cell.row == t.orderRow[s] && cell.col == t.orderCol[s];
}

// Whether a vassal of s's own house that still has steps to take this year
// stands on the cell: s waits for it to move on.
bool waitFor(const Year& year, int s, MapCell cell) {
    const GameState& game = year.game;
    const int code = game.occupantAt(cell.row, cell.col);
    const VassalTable& t = game.vassals;
    if (kindOf(code) == kNoVassal || ownerOf(code) != t.house[s]) return false;
    // The vassal last seen stepping onto the cell, when it still stands there
    // (a cell holds one vassal); else the house's list is searched.
    const int seen = year.work.standing[cellIndex(cell.row, cell.col)];
    const bool there = seen > 0 && seen < kRecords && t.kind[seen] != kNoVassal &&
                       t.house[seen] == t.house[s] && t.row[seen] == cell.row &&
                       t.col[seen] == cell.col;
    const int other = there ? seen : vassalAt(game, cell);
    return other != 0 && year.work.stopped[other] == 0;
}

enum class Step { taken, waiting, none };

// The next cell of s's way, its way found again when the way is walked or the
// cell has been closed since: a vassal of its own house that has stopped for
// the year stands there, or another house's vassal stepped in. Then its own
// house's vassals close their cells too.
Step nextCell(Year& year, int s, MapCell& next) {
    YearWork& w = year.work;
    if (w.routeNext[s] >= w.routeLength[s] && !planWay(year, s, OwnVassals::open))
        return Step::none;
    next = cellAt(w.route[s][w.routeNext[s]]);
    if (stepOpen(year.game, s, next)) return Step::taken;
    if (waitFor(year, s, next)) return Step::waiting;
    if (!planWay(year, s, OwnVassals::closed)) return Step::none;
    next = cellAt(w.route[s][0]);
    return stepOpen(year.game, s, next) ? Step::taken : Step::none;
}

// One step of vassal s along its way: taken (paid for, whether the ground let
// it through or not), waiting for its own house's vassal ahead, or none left
// this year (at its target, out of points, or with no way to go).
Step takeStep(Year& year, int s) {
    GameState& game = year.game;
    const VassalTable& t = game.vassals;
    MapCell next{};
    const Step step = t.row[s] == t.orderRow[s] && t.col[s] == t.orderCol[s]
                          ? Step::none
                          : nextCell(year, s, next);
    if (step == Step::waiting) return step;
    if (step == Step::none) {
        year.work.stopped[s] = 1;
        return step;
    }
    const int terrain = game.terrainAt(next.row, next.col);
    const int cost = terrainMoveCost[terrain];
    if (year.work.points[s] < cost) {
        year.work.stopped[s] = 1;
        return Step::none;
    }
    year.work.points[s] = static_cast<int16_t>(year.work.points[s] - cost);
    // A wizard's steps never fail; anyone else may be held up by the ground.
    if (t.kind[s] != kWizard && !chance(year, terrainMoveChance[terrain])) {
        year.work.events.add({YearEventKind::heldUp, 0, static_cast<int8_t>(t.house[s]),
                              static_cast<int8_t>(t.kind[s]), 0, 0, 0,
                              static_cast<int16_t>(next.row), static_cast<int16_t>(next.col),
                              t.row[s], t.col[s], 0});
        return Step::taken;
    }
    ++year.work.routeNext[s];
    enterCell(year, s, next);
    if (t.row[s] == next.row && t.col[s] == next.col)
        year.work.standing[cellIndex(next.row, next.col)] = static_cast<int16_t>(s);
    return Step::taken;
}

// The house's vassals in list order, taken before any of them moves: a step
// moves a vassal to another place in the list.
int takeMovers(Year& year, int house) {
    return takeVassals(year.game, house, year.work.movers, [](int) { return true; });
}

bool moveHouseOneStep(Year& year, int house) {
    const VassalTable& t = year.game.vassals;
    const int n = takeMovers(year, house);
    bool moved = false;
    for (int i = 0; i < n; ++i) {
        const int s = year.work.movers[i];
        // Captured earlier in this round, or already done for the year.
        if (t.kind[s] == kNoVassal || t.house[s] != house || year.work.stopped[s] != 0) continue;
        if (takeStep(year, s) == Step::taken) moved = true;
    }
    return moved;
}

void startMovement(Year& year) {
    GameState& game = year.game;
    VassalTable& t = game.vassals;
    year.work.points.fill(0);
    year.work.stopped.fill(1);
    year.work.routeLength.fill(0);
    year.work.routeNext.fill(0);
    for (int s = housesInPlay(game) + 1; s < kRecords; ++s) {
        if (t.kind[s] == kNoVassal || t.orderRow[s] < 0 || !inGame(game, t.house[s])) continue;
        year.work.points[s] = moveAllowance[t.kind[s]];
        year.work.stopped[s] = 0;
        // A target beyond the map's edges (a state may hold one: a column of
        // -1 under a row of 0 or more is still an order) is the cell it
        // stands for on the wrapping map; the orders are cleared after the
        // rounds anyway.
        const MapCell target = wrapCell(game, t.orderRow[s], t.orderCol[s]);
        t.orderRow[s] = static_cast<int16_t>(target.row);
        t.orderCol[s] = static_cast<int16_t>(target.col);
    }
    for (int s = housesInPlay(game) + 1; s < kRecords; ++s) {
        if (t.kind[s] != kNoVassal && t.row[s] >= 0 && t.row[s] < game.mapRows && t.col[s] >= 0 &&
            t.col[s] < game.mapCols)
            year.work.standing[cellIndex(t.row[s], t.col[s])] = static_cast<int16_t>(s);
    }
}

}  // namespace

int firstHouseOfRound(const Year& year, int round) {
    const int houses = housesInPlay(year.game);
    return houses < 1 ? 1 : (year.work.gameYear + round) % houses + 1;
}

void moveVassals(Year& year) {
    GameState& game = year.game;
    const int houses = housesInPlay(game);
    startMovement(year);
    for (int round = 0; round < kMaxRounds; ++round) {
        year.work.events.round = static_cast<uint8_t>(round + 1);
        bool moved = false;
        const int first = firstHouseOfRound(year, round);
        for (int i = 0; i < houses; ++i) {
            const int house = (first - 1 + i) % houses + 1;
            if (inGame(game, house) && moveHouseOneStep(year, house)) moved = true;
        }
        if (!moved) break;
    }
    year.work.events.round = kAfterTheRounds;
    VassalTable& t = game.vassals;
    for (int s = houses + 1; s < kRecords; ++s) {
        if (t.kind[s] == kNoVassal) continue;
        t.orderRow[s] = -1;
        t.orderCol[s] = -1;
    }
}

}  // namespace seneschal
