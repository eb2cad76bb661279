// The rules of elevation, on the game state alone: which knight may become a
// baron and which baron a duke, the price, and the change of kind and
// strength. Key E (Elevation) and programs with no screen elevate through these.
#pragma once

#include "state/GameState.h"

namespace seneschal {

// Why key E elevates no vassal on a cell, in the order it tests: the house has
// given its two noble commands of the year (nobleCommandsUsed, which the orders
// phase counts in its TurnState and the caller counts for itself); the cell
// shows no knight or baron; a baron when the house has a duke; the ranks: a
// knight rises when the house has more than twice its barons and two knights,
// and fewer than three barons; a baron when the house has three barons or more
// and at least twice as many knights; the house's list does not hold the
// vassal (a damaged list); too few ducats for the rank above the cell's; a
// damaged record with no rank above it.
enum class ElevationRefusal {
    none,
    nobleCommandsSpent,
    notKnightOrBaron,
    alreadyDuke,
    tooFewKnights,  // for a baron: more knights wanted
    tooFewBarons,   // for a duke: more barons and knights wanted
    notListed,
    tooFewDucats,
    damagedRecord,
};

struct ElevationPlan {
    ElevationRefusal refusal = ElevationRefusal::none;
    int kind = 0;     // the rank the cell shows
    int barons = 0;   // the house's barons and knights before the change
    int knights = 0;  //
    int vassal = 0;   // the record that rises
    int risen = 0;    // its new kind: the record's own one rank up
    int price = 0;    // the price of the rank above the cell's
};
[[nodiscard]] ElevationPlan planElevation(const GameState& game, int house, int row, int col,
                                          int nobleCommandsUsed);

// Carries out a plan without refusal: the record's new kind on its cell, the
// price from the treasury, and the house's strength by the difference of the
// two ranks' prices. It is one of the year's noble commands, which the caller
// counts. Key E takes the two steps apart, the rank first and the money once
// its fanfare has played.
void elevate(GameState& game, int house, const ElevationPlan& plan);
void raiseRank(GameState& game, int house, const ElevationPlan& plan);
void payForElevation(GameState& game, int house, const ElevationPlan& plan);

}  // namespace seneschal
