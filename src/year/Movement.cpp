#include "year/Movement.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "state/MapCell.h"
#include "state/RuleTables.h"
#include "year/CellSquare.h"
#include "year/Meetings.h"
#include "year/Vassals.h"

namespace seneschal {

namespace {

// The rounds end once no vassal has a step left; a vassal spends at least 2
// points a step, so no year needs more rounds than this.
constexpr int kMaxRounds = 64;

struct Step {
    MapCell cell;
    int distance;  // to the target, in king's moves
    int cost;
    int straying;  // rows plus columns to the target: the straight line strays least
};

// Whether step a comes before step b: nearer, then cheaper, then straighter.
bool before(const Step& a, const Step& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    if (a.cost != b.cost) return a.cost < b.cost;
    return a.straying < b.straying;
}

int straying(const GameState& game, MapCell a, MapCell b) {
    const int dr = std::abs(a.row - b.row);
    const int dc = std::abs(a.col - b.col);
    return std::min(dr, game.mapRows - dr) + std::min(dc, game.mapCols - dc);
}

int moveCost(const GameState& game, MapCell cell) {
    return terrainMoveCost[game.terrainAt(cell.row, cell.col)];
}

// Whether vassal s may step onto the cell: not onto its own house's or an
// ally's vassal, nor an ally's land, nor ground no one can cross, nor another
// house's walls without a siege engine.
bool mayEnter(const GameState& game, int s, MapCell cell) {
    const int house = game.vassals.house[s];
    const int code = game.occupantAt(cell.row, cell.col);
    const int owner = ownerOf(code);
    const int terrain = game.terrainAt(cell.row, cell.col);
    if (terrainMoveChance[terrain] <= 0) return false;
    if (owner == house) return kindOf(code) == kNoVassal;
    if (owner != 0 && allied(game, house, owner)) return false;
    if (owner != 0 && walledTerrain(terrain)) {
        return siegeSupports(game, s, cell);
    }
    return true;
}

// The neighbours that bring vassal s nearer its target, best first: nearest,
// then cheapest, then straightest, then in keypad order. Returns how many there are.
int stepsToward(const GameState& game, int s, MapCell target, std::array<Step, 8>& steps) {
    const VassalTable& t = game.vassals;
    const MapCell here{t.row[s], t.col[s]};
    const int now = mapDistance(game, here, target);
    int n = 0;
    for (int digit = 1; digit <= 9; ++digit) {
        if (digit == 5) continue;
        const MapCell cell = neighbourOf(game, here, dirRowStep[digit], dirColStep[digit]);
        const int d = mapDistance(game, cell, target);
        if (d >= now) continue;
        const Step step{cell, d, moveCost(game, cell), straying(game, cell, target)};
        // Insertion keeps the first of equals in keypad order.
        int i = n++;
        while (i > 0 && before(step, steps[i - 1])) {
            steps[i] = steps[i - 1];
            --i;
        }
        steps[i] = step;
    }
    return n;
}

// One step of vassal s toward its target. False when it has no step left this
// year (at its target, out of points, or with no way nearer).
bool takeStep(Year& year, int s) {
    GameState& game = year.game;
    const VassalTable& t = game.vassals;
    const MapCell target{t.orderRow[s], t.orderCol[s]};
    std::array<Step, 8> steps{};
    const int n = stepsToward(game, s, target, steps);
    const Step* chosen = nullptr;
    for (int i = 0; i < n && chosen == nullptr; ++i) {
        if (mayEnter(game, s, steps[i].cell)) chosen = &steps[i];
    }
    if (chosen == nullptr || year.work.points[s] < chosen->cost) {
        year.work.stopped[s] = 1;
        return false;
    }
    year.work.points[s] = static_cast<int16_t>(year.work.points[s] - chosen->cost);
    const int terrain = game.terrainAt(chosen->cell.row, chosen->cell.col);
    // A wizard's steps never fail; anyone else may be held up by the ground.
    if (t.kind[s] != kWizard && !chance(year, terrainMoveChance[terrain])) return true;
    enterCell(year, s, chosen->cell);
    return true;
}

// The house's vassals in list order, taken before any of them moves: a step
// moves a vassal to another place in the list.
int takeMovers(Year& year, int house) {
    const VassalTable& t = year.game.vassals;
    int n = 0;
    int v = t.next[house];
    for (int steps = 0; v > 0 && v < kRecords && steps < kRecords; ++steps) {
        year.work.movers[n++] = static_cast<int16_t>(v);
        v = t.next[v];
    }
    return n;
}

bool moveHouseOneStep(Year& year, int house) {
    const VassalTable& t = year.game.vassals;
    const int n = takeMovers(year, house);
    bool moved = false;
    for (int i = 0; i < n; ++i) {
        const int s = year.work.movers[i];
        // Captured earlier in this round, or already done for the year.
        if (t.kind[s] == kNoVassal || t.house[s] != house || year.work.stopped[s] != 0) continue;
        if (takeStep(year, s)) moved = true;
    }
    return moved;
}

void startMovement(Year& year) {
    const GameState& game = year.game;
    const VassalTable& t = game.vassals;
    year.work.points.fill(0);
    year.work.stopped.fill(1);
    for (int s = housesInPlay(game) + 1; s < kRecords; ++s) {
        if (t.kind[s] == kNoVassal || t.orderRow[s] < 0 || !inGame(game, t.house[s])) continue;
        year.work.points[s] = moveAllowance[t.kind[s]];
        year.work.stopped[s] = 0;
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
        bool moved = false;
        const int first = firstHouseOfRound(year, round);
        for (int i = 0; i < houses; ++i) {
            const int house = (first - 1 + i) % houses + 1;
            if (inGame(game, house) && moveHouseOneStep(year, house)) moved = true;
        }
        if (!moved) break;
    }
    VassalTable& t = game.vassals;
    for (int s = houses + 1; s < kRecords; ++s) {
        if (t.kind[s] == kNoVassal) continue;
        t.orderRow[s] = -1;
        t.orderCol[s] = -1;
    }
}

}  // namespace seneschal
