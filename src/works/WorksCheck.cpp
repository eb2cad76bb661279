#include "works/WorksCheck.h"

#include "rules/WorkRules.h"
#include "screen/MapView.h"
#include "screen/Text.h"
#include "state/RuleTables.h"

namespace seneschal {

void checkWork(Phase& phase) {
    TurnState& t = phase.turn;
    const int code = t.workCode;
    t.workAllowed = true;
    // The urban works build next to the chateau, not on the cursor cell, so they
    // leave the cursor cell alone.
    if (code < kWorkVillage || code == kWorkChateau) {
        cursorToMap(phase);
        t.cellTerrain = phase.game.terrainAt(t.cursorMapRow, t.cursorMapCol);
    }
    clearRowsFrom(phase, kDucatsRow);
    switch (workRefusal(phase.game, t.currentHouse, code, t.cursorMapRow, t.cursorMapCol)) {
        case WorkRefusal::none:
            return;
        case WorkRefusal::noVassalNear:
            t.workAllowed = false;
            if (code > kWorkFire) writeMessage(phase, kMessageRow, {"Only nobles may build..."});
            return;
        case WorkRefusal::tooFewDucats:
            t.workAllowed = false;
            writeMessage(phase, kMessageRow, {"Need", workPrice(code), "ducats"});
            return;
    }
}

void applyWorkAtCursor(Phase& phase) {
    GameState& game = phase.game;
    const TurnState& t = phase.turn;
    const int terrain = t.cellTerrain;
    workCell(game, t.currentHouse, t.workCode, t.cursorMapRow, t.cursorMapCol, terrain);
    // Fire shows on black whoever holds the land; anything else on its owner's colour.
    const int background =
        terrain == kFire ? kBlack : ownerOf(game.occupantAt(t.cursorMapRow, t.cursorMapCol));
    const bool known = knownTerrain(terrain);
    setColours(phase, known ? terrainBrightColour(terrain) : kBrightWhite, background);
    locate(phase, t.cursorRow, t.cursorCol);
    printChar(phase, known ? terrainGlyph[terrain] : '?');
}

}  // namespace seneschal
