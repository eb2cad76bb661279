/*
 * Rules for founding a house's chateau and for growing villages and towns around it. The plan
 * functions only read the state; foundChateau and buildUrbanArea change it and test nothing
 * themselves, so callers must first see that the plan is allowed. Two records of a chateau are
 * used side by side: the count in urbanHoldings, which says whether the house has one, and the
 * castle on the map, which says where it stands. Whatever builds or removes holdings must keep
 * both in step.
 */
#include "rules/HoldingRules.h"

#include <cmath>

#include "rules/WorkRules.h"
#include "state/Numbers.h"
#include "state/RuleTables.h"

namespace seneschal {

namespace {

// The 3 x 3 block around the chateau holds at most this many of each.
constexpr int kBlockLimit = 5;

// Looks at a square, not a circle, and counts castles of every house. A spacing of 5 reads 11 x 11
// cells, the centre included.
bool castleWithin(const GameState& game, int row, int col, int spacing) {
    for (int r = row - spacing; r <= row + spacing; ++r) {
        for (int c = col - spacing; c <= col + spacing; ++c) {
            const MapCell w = wrapCell(game, r, c);
            if (game.terrainAt(w.row, w.col) == kCastle) return true;
        }
    }
    return false;
}

// A castle also passes here if its number is at least kVillage; castleWithin then refuses the
// cell, since its square includes the centre.
bool buildableForChateau(int terrain) {
    return terrain == kClear || terrain == kStumps || terrain >= kVillage;
}

// What the next urban work builds: a village until the 3 x 3 block around the
// chateau holds five, then a town until it holds five, then nothing (kClear).
// Every house's villages and towns count, and a small map may count a cell twice.
int nextUrbanTerrain(const GameState& game, MapCell chateau) {
    int villages = 0;
    int towns = 0;
    for (int r = chateau.row - 1; r <= chateau.row + 1; ++r) {
        for (int c = chateau.col - 1; c <= chateau.col + 1; ++c) {
            const MapCell w = wrapCell(game, r, c);
            const int terrain = game.terrainAt(w.row, w.col);
            if (terrain == kVillage) ++villages;
            if (terrain == kTown) ++towns;
        }
    }
    // Five villages and no town give a town. That town replaces a village, so if it rises inside
    // the block the villages drop to 4 and the next work is a village again.
    if (villages < kBlockLimit) return kVillage;
    if (towns < kBlockLimit) return kTown;
    return kClear;
}

bool fitsUrban(const GameState& game, int house, MapCell cell, int building) {
    if (ownerOf(game.occupantAt(cell.row, cell.col)) != house) return false;
    const int terrain = game.terrainAt(cell.row, cell.col);
    // A town is raised only on a village of the house, never on open land.
    if (building == kTown) return terrain == kVillage;
    return terrain == kClear || terrain == kStumps;
}

// The first fitting cell of the house around the chateau: the 3 x 3 block
// first, then the whole 5 x 5 square, inner cells again included.
bool findUrbanPlace(const GameState& game, int house, MapCell chateau, int building,
                    MapCell& place) {
    // The second pass meets the inner cells again, but they have already failed the same test, so
    // whatever it finds lies in the outer ring. Within a pass the topmost row wins, then the
    // leftmost column, before wrapping.
    for (int radius = 1; radius <= 2; ++radius) {
        for (int r = chateau.row - radius; r <= chateau.row + radius; ++r) {
            for (int c = chateau.col - radius; c <= chateau.col + radius; ++c) {
                const MapCell w = wrapCell(game, r, c);
                if (!fitsUrban(game, house, w, building)) continue;
                place = w;
                return true;
            }
        }
    }
    return false;
}

}  // namespace

bool holdingsOpen(int difficulty) {
    return difficulty > 1;
}

// Leaves chateau untouched when it returns false, so the caller must test the result before using
// the cell.
bool findChateau(const GameState& game, int house, MapCell& chateau) {
    for (int r = 0; r < game.mapRows; ++r) {
        for (int c = 0; c < game.mapCols; ++c) {
            if (game.terrainAt(r, c) == kCastle && ownerOf(game.occupantAt(r, c)) == house) {
                chateau = {r, c};
                return true;
            }
        }
    }
    return false;
}

bool hasChateau(const GameState& game, int house) {
    // Whole division drops the towns and villages: 10203, a chateau with two towns and three
    // villages, gives 1, while 203 gives 0.
    return game.urbanHoldings[house] / kChateauUnit >= 1;
}

void addHoldings(GameState& game, int house, int units) {
    int16_t& holdings = game.urbanHoldings[house];
    holdings = sat16(holdings + units);
}

int chateauSpacing(const GameState& game) {
    const int area = game.mapRows * game.mapCols - 400;
    // Adding 0.5 before the floor rounds to the nearest whole number. A 30 x 30 map has 500 cells
    // above 400, so 1.25 + 5 + 0.5 = 6.75 gives 6; a 40 x 40 map gives 8.
    return static_cast<int>(std::floor(static_cast<float>(area) / 400.0f + 5.0f + 0.5f));
}

ChateauRefusal chateauRefusal(const GameState& game, int house, int row, int col, int cellTerrain) {
    if (ownerOf(game.occupantAt(row, col)) != house) return ChateauRefusal::notOwnLand;
    if (!buildableForChateau(cellTerrain)) return ChateauRefusal::cannotBuild;
    if (hasChateau(game, house)) return ChateauRefusal::alreadyHave;
    if (castleWithin(game, row, col, chateauSpacing(game))) return ChateauRefusal::anotherNear;
    return ChateauRefusal::none;
}

// All three answers are worked out even when an earlier one refuses, so the caller can choose
// which to report.
ChateauPlan planChateau(const GameState& game, int house, int row, int col) {
    ChateauPlan plan;
    plan.open = holdingsOpen(game.difficulty);
    plan.work = workRefusal(game, house, kWorkChateau, row, col);
    plan.chateau = chateauRefusal(game, house, row, col, game.terrainAt(row, col));
    return plan;
}

void foundChateau(GameState& game, int house, int row, int col) {
    workCell(game, house, kWorkChateau, row, col, kCastle);
    addHoldings(game, house, kChateauUnit);
}

// Leaves open and work at their defaults, so allowed() on this plan alone says nothing about the
// difficulty or what workRefusal tests; planUrbanWork adds those.
UrbanPlan planUrbanArea(const GameState& game, int house) {
    UrbanPlan plan;
    MapCell chateau{};
    if (!hasChateau(game, house) || !findChateau(game, house, chateau)) {
        plan.refusal = UrbanRefusal::needChateau;
        return plan;
    }
    plan.building = nextUrbanTerrain(game, chateau);
    if (plan.building == kClear) {
        plan.refusal = UrbanRefusal::atMaximum;
    } else if (!findUrbanPlace(game, house, chateau, plan.building, plan.place)) {
        plan.refusal = UrbanRefusal::noRoom;
    }
    return plan;
}

UrbanPlan planUrbanWork(const GameState& game, int house, int code, int row, int col) {
    UrbanPlan plan = planUrbanArea(game, house);
    plan.open = holdingsOpen(game.difficulty);
    plan.work = workRefusal(game, house, code, row, col);
    return plan;
}

void buildUrbanArea(GameState& game, int house, const UrbanPlan& plan) {
    game.terrainAt(plan.place.row, plan.place.col) = static_cast<int16_t>(plan.building);
    // A village costs the village price, a town the town price, whichever key asked.
    int16_t& ducats = game.ducats[house];
    // The terrain number less 5 must be the work code of the same building, so the two numberings
    // have to change together.
    ducats = sat16(ducats - workPrice(plan.building - 5));
    addHoldings(game, house, plan.building == kTown ? kTownUnit : kVillageUnit);
}

}  // namespace seneschal
