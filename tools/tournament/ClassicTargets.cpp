// The orders of the classic house's vassals: a copy of the year's targets as
// they stood when the tournament was first built (ClassicPlayer.h), frozen on
// purpose. Only the context changed: the classic player's own in place of the
// year's, and the wizard's draw from the player's generator.
#include <cstdlib>

#include "rules/HoldingRules.h"
#include "rules/MoveRules.h"
#include "state/MapCell.h"
#include "state/RuleTables.h"
#include "tournament/ClassicContext.h"
#include "tournament/ClassicRules.h"

namespace seneschal::tournament::classic {

namespace {

constexpr int kHold = 5;

// The shortest way from a to b on the wrapping map, in rows and columns.
int towards(int from, int to, int size) {
    int d = to - from;
    if (2 * d > size) d -= size;
    if (2 * d < -size) d += size;
    return d;
}

int sign(int v) {
    return (v > 0) - (v < 0);
}

// The keypad digit of the first step from a toward b; 5 when they are one cell.
int directionTo(const GameState& game, MapCell a, MapCell b) {
    const int dr = sign(towards(a.row, b.row, game.mapRows));
    const int dc = sign(towards(a.col, b.col, game.mapCols));
    for (int digit = 1; digit <= 9; ++digit) {
        if (dirRowStep[digit] == dr && dirColStep[digit] == dc) return digit;
    }
    return kHold;
}

void setOrder(Classic& year, int v, MapCell target, int direction) {
    VassalTable& t = year.game.vassals;
    t.orderRow[v] = static_cast<int16_t>(target.row);
    t.orderCol[v] = static_cast<int16_t>(target.col);
    t.orderDir[v] = static_cast<int16_t>(direction);
}

void hold(Classic& year, int v) {
    const VassalTable& t = year.game.vassals;
    setOrder(year, v, {t.row[v], t.col[v]}, kHold);
}

void aim(Classic& year, int v, MapCell target) {
    const VassalTable& t = year.game.vassals;
    const MapCell here{t.row[v], t.col[v]};
    year.work.aimedAt[cellIndex(target.row, target.col)] = static_cast<uint8_t>(t.house[v]);
    setOrder(year, v, target, directionTo(year.game, here, target));
}

// Whether one of the house's villages, towns or castles stands on or beside the cell.
bool besideHolding(const GameState& game, int house, MapCell cell) {
    for (int r = cell.row - 1; r <= cell.row + 1; ++r) {
        for (int c = cell.col - 1; c <= cell.col + 1; ++c) {
            const MapCell w = wrapCell(game, r, c);
            const int terrain = game.terrainAt(w.row, w.col);
            if (holdingTerrain(terrain) && ownerOf(game.occupantAt(w.row, w.col)) == house)
                return true;
        }
    }
    return false;
}

// What the cell is worth to vassal v as a target, before the distance counts.
int worthToGo(const GameState& game, int v, MapCell cell) {
    const VassalTable& t = game.vassals;
    const int house = t.house[v];
    const int kind = t.kind[v];
    const int code = game.occupantAt(cell.row, cell.col);
    const int owner = ownerOf(code);
    const int terrain = game.terrainAt(cell.row, cell.col);
    if (owner == house || terrainMoveChance[terrain] <= 0) return 0;
    if (owner != 0 && allied(game, house, owner)) return 0;
    // Another house's walls are worth nothing without a siege engine; the look
    // for one beside the cell is made only where walls stand.
    if (owner != 0 && walledTerrain(terrain) && kind != kSiege && !siegeBeside(game, house, cell))
        return 0;
    if (kindOf(code) != kNoVassal) {
        // Only knights and barons seek a fight, and only one they can win.
        if (kind != kKnight && kind != kBaron) return 0;
        const int percent = walledTerrain(terrain) ? 100 : groundDefence[terrain];
        const int enemy = worthOf(game, kindOf(code));
        if (100 * worthOf(game, kind) <= enemy * percent) return 0;
        const int defence = besideHolding(game, house, cell) ? kWorthDefence : 0;
        return kWorthBeatableEnemy + enemy / 10 + defence;
    }
    if (kind == kBaron) return 0;
    if (owner == 0) return kind == kSiege ? 0 : kWorthFreeLand;
    if (walledTerrain(terrain)) return kWorthEnemyWalls;
    if (kind == kSiege) return 0;
    return terrain == kVillage ? kWorthEnemyVillage : kWorthEnemyLand;
}

// The best target within reach: the greatest worth / (distance + 1), the first
// of equals in scan order. False when nothing within reach is worth going to.
bool bestTarget(const Classic& year, int v, int reach, MapCell& best) {
    const GameState& game = year.game;
    const VassalTable& t = game.vassals;
    const MapCell here{t.row[v], t.col[v]};
    int bestWorth = 0;
    int bestDistance = 0;
    const int house = t.house[v];
    forEachInSquare(game, here, reach, [&](MapCell cell) {
        // Own land is worth nothing to go to: the commonest cell, passed over first.
        if (ownerOf(game.occupantAt(cell.row, cell.col)) == house) return;
        const int distance = mapDistance(game, here, cell);
        if (distance == 0 || year.work.aimedAt[cellIndex(cell.row, cell.col)] == t.house[v]) return;
        const int worth = worthToGo(game, v, cell);
        // worth / (distance + 1) against the best, without division.
        if (worth == 0 || worth * (bestDistance + 1) <= bestWorth * (distance + 1)) return;
        best = cell;
        bestWorth = worth;
        bestDistance = distance;
    });
    return bestWorth > 0;
}

// The nearest enemy vassal within reach of v, or false.
bool nearestEnemy(const GameState& game, int v, int reach, MapCell& enemy) {
    const VassalTable& t = game.vassals;
    const MapCell here{t.row[v], t.col[v]};
    int nearest = reach + 1;
    forEachInSquare(game, here, reach, [&](MapCell cell) {
        const int code = game.occupantAt(cell.row, cell.col);
        if (kindOf(code) == kNoVassal || !enemyOf(game, t.house[v], ownerOf(code))) return;
        const int distance = mapDistance(game, here, cell);
        if (distance < nearest) {
            nearest = distance;
            enemy = cell;
        }
    });
    return nearest <= reach;
}

// An archer keeps its range from the nearest enemy: the cell on the line to it
// kArcherRange short of it.
void orderArcher(Classic& year, int v) {
    const GameState& game = year.game;
    const VassalTable& t = game.vassals;
    const MapCell here{t.row[v], t.col[v]};
    MapCell enemy{};
    if (!nearestEnemy(game, v, targetReach[kArcher] + kArcherRange, enemy) ||
        mapDistance(game, here, enemy) <= kArcherRange) {
        hold(year, v);
        return;
    }
    const int dr = sign(towards(enemy.row, here.row, game.mapRows));
    const int dc = sign(towards(enemy.col, here.col, game.mapCols));
    const MapCell post =
        wrapCell(game, enemy.row + kArcherRange * dr, enemy.col + kArcherRange * dc);
    if (kindOf(game.occupantAt(post.row, post.col)) != kNoVassal ||
        year.work.aimedAt[cellIndex(post.row, post.col)] == t.house[v]) {
        hold(year, v);
        return;
    }
    aim(year, v, post);
}

// A siege engine without walls to storm follows the nearest knight of its house.
bool followKnight(Classic& year, int v) {
    const GameState& game = year.game;
    const VassalTable& t = game.vassals;
    const MapCell here{t.row[v], t.col[v]};
    const int reach = targetReach[kSiege];
    int nearest = reach + 1;
    MapCell knight{};
    const int16_t code = static_cast<int16_t>(occupantCode(t.house[v], kKnight));
    forEachInSquare(game, here, reach, [&](MapCell cell) {
        if (game.occupantAt(cell.row, cell.col) != code) return;
        const int distance = mapDistance(game, here, cell);
        if (distance > 1 && distance < nearest) {
            nearest = distance;
            knight = cell;
        }
    });
    if (nearest > reach) return false;
    setOrder(year, v, knight, directionTo(game, here, knight));
    return true;
}

}  // namespace

void giveClassicOrder(Classic& year, int v) {
    GameState& game = year.game;
    const VassalTable& t = game.vassals;
    const int kind = t.kind[v];
    const MapCell here{t.row[v], t.col[v]};
    switch (kind) {
        case kDuke: {
            MapCell chateau{};
            if (findChateau(game, t.house[v], chateau) &&
                (chateau.row != here.row || chateau.col != here.col) &&
                kindOf(game.occupantAt(chateau.row, chateau.col)) == kNoVassal) {
                aim(year, v, chateau);
            } else {
                hold(year, v);
            }
            return;
        }
        case kWizard:
            // The wizard's own move, as the orders phase draws it, with no direction.
            setOrder(year, v, wizardOwnTarget(game, year.random, here.row, here.col), 0);
            return;
        case kArcher:
            orderArcher(year, v);
            return;
        default:
            break;
    }
    MapCell target{};
    const int house = t.house[v];
    if (targetReach[kind] > 0 && bestTarget(year, v, targetReach[kind], target)) {
        aim(year, v, target);
    } else if (kind == kSiege && followKnight(year, v)) {
        return;
    } else if ((kind == kKnight || kind == kYeoman || kind == kSiege) &&
               year.work.campaignRow[house] >= 0) {
        const MapCell goal{year.work.campaignRow[house], year.work.campaignCol[house]};
        setOrder(year, v, goal, directionTo(game, here, goal));
    } else {
        hold(year, v);
    }
}

void chooseCampaign(Classic& year, int house) {
    const GameState& game = year.game;
    const VassalTable& t = game.vassals;
    year.work.campaignRow[house] = -1;
    int seat = 0;
    for (int v = t.next[house], steps = 0; v > 0 && v < kRecords && steps < kRecords;
         v = t.next[v], ++steps) {
        if (seat == 0 || t.kind[v] == kDuke) seat = v;
        if (t.kind[v] == kDuke) break;
    }
    if (seat == 0) return;
    const MapCell from{t.row[seat], t.col[seat]};
    int nearest = kMaxMapRows + kMaxMapCols;
    for (int c = 0; c < game.mapCols; ++c) {
        for (int r = 0; r < game.mapRows; ++r) {
            // The distance first: once a near cell is found, it passes over most.
            const int distance = mapDistance(game, from, {r, c});
            if (distance >= nearest) continue;
            const int owner = ownerOf(game.occupantAt(r, c));
            const int terrain = game.terrainAt(r, c);
            if (owner == house || terrainMoveChance[terrain] <= 0) continue;
            if (owner != 0 && allied(game, house, owner)) continue;
            nearest = distance;
            year.work.campaignRow[house] = static_cast<int16_t>(r);
            year.work.campaignCol[house] = static_cast<int16_t>(c);
        }
    }
}

}  // namespace seneschal::tournament::classic
