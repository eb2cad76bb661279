/*
 * Decides whether the knight or baron on a cell may rise one rank, then carries the rise out.
 * planElevation only reads the state and puts its findings in a plan; raiseRank and
 * payForElevation act on that plan without judging the case again, and do nothing when it holds a
 * refusal. A plan therefore fits only the state it was made from.
 */
#include "rules/ElevationRules.h"

#include "rules/KindChange.h"
#include "state/ListUpkeep.h"
#include "state/Numbers.h"
#include "state/RuleTables.h"

namespace seneschal {

namespace {

// The house's barons and knights, and whether it has a duke. A walk longer than
// the table has met a loop and stops there.
void countNobles(const GameState& game, int house, ElevationPlan& plan, bool& hasDuke) {
    const VassalTable& t = game.vassals;
    // The house number is itself the index of the list's head record; a next of 0 ends the list.
    int v = t.next[house];
    for (int steps = 0; v > 0 && v < kRecords && steps < kRecords; ++steps) {
        if (t.kind[v] == kDuke) hasDuke = true;
        if (t.kind[v] == kBaron) ++plan.barons;
        if (t.kind[v] == kKnight) ++plan.knights;
        v = t.next[v];
    }
}

// With 1 baron, 4 knights are too few for another baron and 5 are enough; with 3 barons no number
// of knights helps. For a duke, 3 barons need 6 knights and 4 need 8.
ElevationRefusal ranksRefusal(const ElevationPlan& plan) {
    const int b = plan.barons;
    const int k = plan.knights;
    if (plan.kind == kKnight) {
        return k > 2 * b + 2 && b < 3 ? ElevationRefusal::none : ElevationRefusal::tooFewKnights;
    }
    return b > 2 && k >= 2 * b ? ElevationRefusal::none : ElevationRefusal::tooFewBarons;
}

ElevationRefusal refusalOf(const GameState& game, int house, int row, int col,
                           int nobleCommandsUsed, ElevationPlan& plan) {
    if (nobleCommandsUsed >= kNobleCommandsPerYear) return ElevationRefusal::nobleCommandsSpent;
    plan.kind = kindOf(game.occupantAt(row, col));
    if (plan.kind != kBaron && plan.kind != kKnight) return ElevationRefusal::notKnightOrBaron;
    bool hasDuke = false;
    countNobles(game, house, plan, hasDuke);
    if (plan.kind == kBaron && hasDuke) return ElevationRefusal::alreadyDuke;
    if (const ElevationRefusal ranks = ranksRefusal(plan); ranks != ElevationRefusal::none) {
        return ranks;
    }
    plan.vassal = findInList(game, house, row, col).record;
    if (plan.vassal == 0) return ElevationRefusal::notListed;
    // The price goes by the rank the cell shows; the new rank is the record's
    // own one step up, on the record's cell, as with every change of a vassal's kind.
    plan.price = game.recruitCost[plan.kind - 1];
    if (game.ducats[house] < plan.price) return ElevationRefusal::tooFewDucats;
    // Lower numbers are higher ranks. If the cell shows a baron but the record is a duke's, this
    // falls below kDuke and kindChangeFits refuses it.
    plan.risen = game.vassals.kind[plan.vassal] - 1;
    if (!kindChangeFits(game, plan.vassal, plan.risen)) return ElevationRefusal::damagedRecord;
    return ElevationRefusal::none;
}

}  // namespace

ElevationPlan planElevation(const GameState& game, int house, int row, int col,
                            int nobleCommandsUsed) {
    ElevationPlan plan;
    plan.refusal = refusalOf(game, house, row, col, nobleCommandsUsed, plan);
    return plan;
}

void raiseRank(GameState& game, int house, const ElevationPlan& plan) {
    if (plan.refusal != ElevationRefusal::none) return;
    (void)changeVassalKind(game, house, plan.vassal, plan.risen);
}

// Works from the plan's kind and price, not from the record, so it gives the same result after
// raiseRank has changed the record. If a knight cost 30 and a baron 50, the treasury would lose 50
// and the strength gain 20.
void payForElevation(GameState& game, int house, const ElevationPlan& plan) {
    if (plan.refusal != ElevationRefusal::none) return;
    game.ducats[house] = sat16(game.ducats[house] - plan.price);
    game.houseStrength[house] =
        sat16(game.houseStrength[house] - game.recruitCost[plan.kind] + plan.price);
}

void elevate(GameState& game, int house, const ElevationPlan& plan) {
    raiseRank(game, house, plan);
    payForElevation(game, house, plan);
}

}  // namespace seneschal
