#include "works/Siege.h"

#include "orders/VassalList.h"
#include "screen/MapView.h"
#include "screen/Text.h"
#include "state/Numbers.h"
#include "state/RuleTables.h"

namespace seneschal {

void toggleSiege(Phase& phase) {
    GameState& game = phase.game;
    TurnState& t = phase.turn;
    const int h = t.currentHouse;
    cursorToMap(phase);
    const int row = t.cursorMapRow;
    const int col = t.cursorMapCol;
    const int code = game.occupantAt(row, col);
    const int kind = kindOf(code);
    const int terrain = game.terrainAt(row, col);
    if (terrain != kClear && terrain != kStumps) {
        writeMessage(phase, kMessageRow, {"Must be clear or stumps"});
        return;
    }
    if (ownerOf(code) != h || (kind != kYeoman && kind != kSiege)) {
        writeMessage(phase, kMessageRow, {"Must be your yeoman or siege"});
        return;
    }
    // The same price in both directions: a siege engine's.
    const int price = game.recruitCost[kSiege];
    if (game.ducats[h] < price) {
        writeMessage(phase, kMessageRow, {"Thou hast notte the ducats"});
        return;
    }
    const int v = findwho(phase, h, row, col);
    // A damaged list has been reported; with no record there is nothing to
    // convert, so nothing is charged either.
    if (v == 0) return;
    // The record decides, as with every change of a vassal's kind: its yeoman
    // becomes a siege engine, anything else a yeoman, on the record's cell.
    const int newKind = game.vassals.kind[v] == kYeoman ? kSiege : kYeoman;
    if (!changeVassalKind(game, h, v, newKind)) return;
    game.ducats[h] = sat16(game.ducats[h] - price);
    phase.io.display.putCell(0, t.cursorRow, t.cursorCol, kindGlyph[newKind],
                             attribute(brightColour(h), kBlack));
}

}  // namespace seneschal
