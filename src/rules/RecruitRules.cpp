/*
 * Decides whether a house may recruit a kind on a cell, then pays, places and links the recruit.
 * The cell test and the kind test each report the first rule that fails, and neither changes the
 * state. recruit runs both before enlistVassal, which tests neither the ground nor the treasury
 * itself.
 */
#include "rules/RecruitRules.h"

#include "state/MapCell.h"
#include "state/Numbers.h"
#include "state/RuleTables.h"

namespace seneschal {

namespace {

// Land that no one can be recruited on.
bool barsRecruits(int terrain) {
    return terrain == kStream || terrain == kMountain || terrain == kMarsh || terrain == kFire;
}

}  // namespace

RecruitRefusal recruitRefusal(const GameState& game, int house, int row, int col) {
    if (barsRecruits(game.terrainAt(row, col))) return RecruitRefusal::barredGround;
    // The occupant code carries the land's owner as well as the vassal, so an empty cell still has
    // an owner. Another house's vassal is therefore refused here, and the occupied test below
    // meets only the house's own.
    if (ownerOf(game.occupantAt(row, col)) != house) return RecruitRefusal::notOwnLand;
    if (!houseVassalNear(game, house, row, col, kKnight)) return RecruitRefusal::noNobleNear;
    if (kindOf(game.occupantAt(row, col)) != kNoVassal) return RecruitRefusal::occupied;
    return RecruitRefusal::none;
}

bool kindOffered(int kind, int difficulty) {
    switch (kind) {
        case kKnight:
        case kYeoman:
        case kArcher:
            return true;
        // siegeOpen asks this too, so moving this threshold also moves the difficulty at which key
        // S opens.
        case kSiege:
            return difficulty > 1;
        case kWizard:
            return difficulty > 3;
        default:
            return false;
    }
}

KindRefusal kindRefusal(const GameState& game, int house, int kind, int nobleCommandsUsed) {
    if (!kindOffered(kind, game.difficulty)) return KindRefusal::notOffered;
    if (usesNobleCommand(kind) && nobleCommandsUsed >= kNobleCommandsPerYear) {
        return KindRefusal::nobleCommandsSpent;
    }
    // Having exactly the price is enough: at a price of 300, 300 ducats pass and 299 do not.
    return game.ducats[house] < game.recruitCost[kind] ? KindRefusal::tooFewDucats
                                                       : KindRefusal::none;
}

void placeRecruit(GameState& game, int house, int s, int kind, int row, int col) {
    const int cost = game.recruitCost[kind];
    // The price moves from treasury to strength: a recruit costing 300 takes 300 ducats and adds
    // 300 strength.
    game.houseStrength[house] = sat16(game.houseStrength[house] + cost);
    game.ducats[house] = sat16(game.ducats[house] - cost);
    game.occupantAt(row, col) = static_cast<int16_t>(occupantCode(house, kind));
    fillVassalRecord(game, s, house, kind, row, col);
}

int enlistVassal(GameState& game, int house, int kind, int row, int col, ListReports& reports) {
    // The record comes first, so running out of records leaves treasury, strength and cell
    // untouched.
    const int s = takeVassalSlot(game, reports);
    if (s == 0) return 0;
    placeRecruit(game, house, s, kind, row, col);
    (void)linkInPositionOrder(game, house, s, reports);
    return s;
}

Recruit recruit(GameState& game, int house, int kind, int row, int col, int nobleCommandsUsed,
                ListReports& reports) {
    Recruit r;
    r.cell = recruitRefusal(game, house, row, col);
    if (r.cell != RecruitRefusal::none) return r;
    r.kind = kindRefusal(game, house, kind, nobleCommandsUsed);
    if (r.kind != KindRefusal::none) return r;
    r.record = enlistVassal(game, house, kind, row, col, reports);
    return r;
}

}  // namespace seneschal
