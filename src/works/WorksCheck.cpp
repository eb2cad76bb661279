#include "works/WorksCheck.h"

#include "screen/MapView.h"
#include "screen/Text.h"
#include "state/Numbers.h"
#include "state/RuleTables.h"

namespace seneschal {

int workPrice(int code) {
    return code >= 0 && code < static_cast<int>(workCost.size()) ? workCost[code] : 0;
}

std::string_view terrainNameOf(int terrain) {
    return terrain >= 0 && terrain < kTerrainCodes ? terrainName[terrain] : std::string_view{};
}

namespace {

// Only a duke or a baron may found a chateau; any vassal will do for the other works.
int kindLimit(int code) {
    return code == kWorkChateau ? kBaron : 9;
}

// Whether one of the house's vassals, of a kind up to the limit, stands on the
// cursor cell or one of its eight neighbours, across the map edges.
bool vassalNearCursor(const Phase& phase, int limit) {
    const GameState& game = phase.game;
    const TurnState& t = phase.turn;
    for (int r = t.cursorMapRow - 1; r <= t.cursorMapRow + 1; ++r) {
        for (int c = t.cursorMapCol - 1; c <= t.cursorMapCol + 1; ++c) {
            const MapCell w = wrapCell(game, r, c);
            const int code = game.occupantAt(w.row, w.col);
            const int kind = kindOf(code);
            if (ownerOf(code) == t.currentHouse && kind >= 1 && kind <= limit) return true;
        }
    }
    return false;
}

}  // namespace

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
    if (code != kWorkVillage && !vassalNearCursor(phase, kindLimit(code))) {
        t.workAllowed = false;
        if (code > kWorkFire) writeMessage(phase, kMessageRow, {"Only nobles may build..."});
        return;
    }
    const int price = workPrice(code);
    if (phase.game.ducats[t.currentHouse] < price) {
        t.workAllowed = false;
        writeMessage(phase, kMessageRow, {"Need", price, "ducats"});
    }
}

void applyWorkAtCursor(Phase& phase) {
    GameState& game = phase.game;
    const TurnState& t = phase.turn;
    const int terrain = t.cellTerrain;
    game.terrainAt(t.cursorMapRow, t.cursorMapCol) = static_cast<int16_t>(terrain);
    // Fire shows on black whoever holds the land; anything else on its owner's colour.
    const int background =
        terrain == kFire ? kBlack : ownerOf(game.occupantAt(t.cursorMapRow, t.cursorMapCol));
    const bool known = terrain >= 0 && terrain < kTerrainCodes;
    setColours(phase, known ? terrainColor[terrain] + 8 : kBrightWhite, background);
    locate(phase, t.cursorRow, t.cursorCol);
    printChar(phase, known ? terrainGlyph[terrain] : '?');
    int16_t& ducats = game.ducats[t.currentHouse];
    ducats = sat16(ducats - workPrice(t.workCode));
}

}  // namespace seneschal
