// The rules of the forest works, on the game state alone: which cells planting
// turns to forest and its price, chopping, and what may be set on fire. Keys
// P, T and F (Forest) and programs with no screen work the land through these.
#pragma once

#include <array>

#include "rules/WorkRules.h"
#include "state/GameState.h"
#include "state/MapCell.h"

namespace seneschal {

// Why a forest work that passed workRefusal changes nothing: chopping where
// there is no forest; setting fire to what may not burn (forest burns whoever
// holds it; the house may burn only its own villages, towns and castle, and
// the blank second clear land).
enum class ForestRefusal { none, noTrees, cannotBurn };

// A forest work at a cell: what workRefusal says first, then the work's own
// refusal, the cells it changes, what they become and the price.
struct ForestPlan {
    WorkRefusal work = WorkRefusal::none;
    ForestRefusal forest = ForestRefusal::none;
    int code = 0;  // kWorkPlant, kWorkChop or kWorkFire
    int terrain = 0;
    int count = 0;  // cells that change, each once
    std::array<MapCell, 9> cells{};
    int price = 0;
    [[nodiscard]] bool allowed() const {
        return work == WorkRefusal::none && forest == ForestRefusal::none;
    }
};

// Planting turns the house's clear land and stumps on and around the cell to
// forest; one cell is planted free, a block of two or more costs the price
// once (yet the price must be in the treasury to plant at all). Chopping turns
// the cell's forest to stumps, and fire the cell to fire, each for its price.
[[nodiscard]] ForestPlan planForestWork(const GameState& game, int house, int code, int row,
                                        int col);
// Carries out an allowed plan: the cells' new terrain and the price.
void carryOutForestWork(GameState& game, int house, const ForestPlan& plan);

}  // namespace seneschal
