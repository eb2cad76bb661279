/*
 * Plans planting, chopping and burning, and applies the plan. planForestWork leaves the state
 * alone and lists the cells to change, what they become and the price; carryOutForestWork writes
 * exactly that list and charges once, however many cells it holds. The price and cells are filled
 * in even for a refused plan, so allowed() must be asked before they are used.
 */
#include "rules/ForestRules.h"

#include "state/Numbers.h"
#include "state/RuleTables.h"

namespace seneschal {

namespace {

bool listed(const ForestPlan& plan, MapCell cell) {
    for (int i = 0; i < plan.count; ++i) {
        if (plan.cells[i].row == cell.row && plan.cells[i].col == cell.col) return true;
    }
    return false;
}

// The house's clear land and stumps in the 3 x 3 block, each cell once: a small
// map may bring a cell round twice.
void plantingCells(const GameState& game, int house, int row, int col, ForestPlan& plan) {
    for (int r = row - 1; r <= row + 1; ++r) {
        for (int c = col - 1; c <= col + 1; ++c) {
            const MapCell w = wrapCell(game, r, c);
            const int terrain = game.terrainAt(w.row, w.col);
            // Owner and terrain are read at the wrapped cell, so a block at the map's edge
            // continues on the opposite side.
            if (ownerOf(game.occupantAt(w.row, w.col)) != house) continue;
            if (terrain != kClear && terrain != kStumps) continue;
            // On a map two columns wide, col - 1 and col + 1 wrap to the same cell. Without this
            // test it would raise the count twice, and one planted cell would be charged as a
            // block.
            if (listed(plan, w)) continue;
            plan.cells[plan.count++] = w;
        }
    }
}

bool mayBurn(const GameState& game, int house, int row, int col) {
    const int terrain = game.terrainAt(row, col);
    if (terrain == kForest) return true;
    return terrain >= kSecondClear && ownerOf(game.occupantAt(row, col)) == house;
}

}  // namespace

ForestPlan planForestWork(const GameState& game, int house, int code, int row, int col) {
    ForestPlan plan;
    plan.code = code;
    plan.work = workRefusal(game, house, code, row, col);
    if (code == kWorkPlant) {
        plan.terrain = kForest;
        plantingCells(game, house, row, col, plan);
        // One fitting cell costs 0, while two or nine cost the same single price.
        plan.price = plan.count > 1 ? workPrice(kWorkPlant) : 0;
        return plan;
    }
    plan.terrain = code == kWorkChop ? kStumps : kFire;
    plan.price = workPrice(code);
    plan.cells[0] = {row, col};
    plan.count = 1;
    if (code == kWorkChop && game.terrainAt(row, col) != kForest) {
        plan.forest = ForestRefusal::noTrees;
    } else if (code == kWorkFire && !mayBurn(game, house, row, col)) {
        plan.forest = ForestRefusal::cannotBurn;
    }
    return plan;
}

void carryOutForestWork(GameState& game, int house, const ForestPlan& plan) {
    if (!plan.allowed()) return;
    for (int i = 0; i < plan.count; ++i) {
        game.terrainAt(plan.cells[i].row, plan.cells[i].col) = static_cast<int16_t>(plan.terrain);
    }
    int16_t& ducats = game.ducats[house];
    ducats = sat16(ducats - plan.price);
}

}  // namespace seneschal
