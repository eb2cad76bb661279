/*
 * Plans and carries out the change between yeoman and siege engine. planSiegeWork only reads the
 * state and returns a plan; convertSiege acts on that plan without testing ground or ducats again,
 * so nothing should alter the state between the two.
 */
#include "rules/SiegeRules.h"

#include "rules/KindChange.h"
#include "rules/RecruitRules.h"
#include "state/ListUpkeep.h"
#include "state/Numbers.h"
#include "state/RuleTables.h"

namespace seneschal {

bool siegeOpen(int difficulty) {
    return kindOffered(kSiege, difficulty);
}

namespace {

// Fills the plan as the tests pass, so fields not yet reached keep their zeros. A refusal for too
// few ducats already carries the price.
SiegeRefusal refusalOf(const GameState& game, int house, int row, int col, SiegePlan& plan) {
    const int code = game.occupantAt(row, col);
    const int kind = kindOf(code);
    const int terrain = game.terrainAt(row, col);
    if (terrain != kClear && terrain != kStumps) return SiegeRefusal::wrongGround;
    if (ownerOf(code) != house || (kind != kYeoman && kind != kSiege)) {
        return SiegeRefusal::notYeomanOrSiege;
    }
    // The same price in both directions: a siege engine's.
    plan.price = game.recruitCost[kSiege];
    if (game.ducats[house] < plan.price) return SiegeRefusal::tooFewDucats;
    plan.vassal = findInList(game, house, row, col).record;
    // With no record there is nothing to convert, so nothing is charged either.
    if (plan.vassal == 0) return SiegeRefusal::notListed;
    plan.newKind = game.vassals.kind[plan.vassal] == kYeoman ? kSiege : kYeoman;
    if (!kindChangeFits(game, plan.vassal, plan.newKind)) return SiegeRefusal::damagedRecord;
    return SiegeRefusal::none;
}

}  // namespace

SiegePlan planSiegeWork(const GameState& game, int house, int row, int col) {
    SiegePlan plan;
    // The difficulty is kept apart from the refusal: a closed plan may still hold none as its
    // refusal, so callers need allowed().
    plan.open = siegeOpen(game.difficulty);
    plan.refusal = refusalOf(game, house, row, col, plan);
    return plan;
}

void convertSiege(GameState& game, int house, const SiegePlan& plan) {
    // The kind changes before the charge, so a change that fails costs nothing.
    if (!plan.allowed() || !changeVassalKind(game, house, plan.vassal, plan.newKind)) return;
    game.ducats[house] = sat16(game.ducats[house] - plan.price);
}

}  // namespace seneschal
