/*
 * Builds a house's chateau at the cursor, or a village or town where the rules find a place for
 * it. checkWork decides first whether the work may go ahead; workCode then picks the path. Either
 * path asks the rules for a refusal before it changes the game, so a refused work ends in a
 * message and a buzz with the map as it was.
 */
#include "works/Holdings.h"

#include "rules/HoldingRules.h"
#include "screen/MapView.h"
#include "screen/Text.h"
#include "state/RuleTables.h"
#include "works/WorksCheck.h"

namespace seneschal {

namespace {

void refuse(Phase& phase, std::initializer_list<MessagePart> message) {
    writeMessage(phase, kMessageRow, message);
    errorBuzz(phase);
}

void foundChateau(Phase& phase) {
    GameState& game = phase.game;
    TurnState& t = phase.turn;
    const int row = t.cursorMapRow;
    const int col = t.cursorMapCol;
    // cellTerrain still holds the ground checkWork read under the cursor, which the refusal below
    // names.
    switch (chateauRefusal(game, t.currentHouse, row, col, t.cellTerrain)) {
        case ChateauRefusal::none:
            break;
        case ChateauRefusal::notOwnLand:
            refuse(phase, {row, col, "not in thy control"});
            return;
        case ChateauRefusal::cannotBuild:
            refuse(phase, {"Can't build on ", terrainNameOf(t.cellTerrain)});
            return;
        case ChateauRefusal::alreadyHave:
            refuse(phase, {"Already have a chateau"});
            return;
        case ChateauRefusal::anotherNear:
            refuse(phase, {"Another chateau w/in", chateauSpacing(game)});
            return;
    }
    // Must come before applyWorkAtCursor, which takes the terrain it writes and draws from
    // cellTerrain.
    t.cellTerrain = kCastle;
    applyWorkAtCursor(phase);
    // In the colours of the new castle, which the redraw leaves in force.
    writeMessage(phase, kMessageRow, {terrainName[kCastle], " built at", row, col});
    addHoldings(game, t.currentHouse, kChateauUnit);
}

void growUrbanArea(Phase& phase) {
    const int h = phase.turn.currentHouse;
    // The plan carries the place and the building, so the cursor cell plays no part here.
    const UrbanPlan plan = planUrbanArea(phase.game, h);
    switch (plan.refusal) {
        case UrbanRefusal::none:
            break;
        case UrbanRefusal::needChateau:
            refuse(phase, {"Need chateau"});
            return;
        case UrbanRefusal::atMaximum:
            refuse(phase, {"Urban areas at maximum"});
            return;
        case UrbanRefusal::noRoom:
            refuse(phase, {"No room to build"});
            return;
    }
    // Not redrawn: the map view shows it from its next redraw on.
    buildUrbanArea(phase.game, h, plan);
    writeMessage(phase, kMessageRow,
                 {terrainName[plan.building], " built at", plan.place.row, plan.place.col});
}

}  // namespace

void buildHolding(Phase& phase) {
    checkWork(phase);
    if (phase.turn.workAllowed) {
        if (phase.turn.workCode == kWorkChateau) {
            foundChateau(phase);
        } else {
            growUrbanArea(phase);
        }
    }
    // Runs on refusals too; for the urban works checkWork has not made this call.
    cursorToMap(phase);
}

}  // namespace seneschal
