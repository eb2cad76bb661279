#include "orders/Selection.h"

#include "screen/MapView.h"
#include "screen/Text.h"
#include "state/RuleTables.h"

namespace seneschal {

void centreOnVassal(Phase& phase, int v) {
    const VassalTable& t = phase.game.vassals;
    const MapCell origin = wrapCell(phase.game, t.row[v] - 5, t.col[v] - 5);
    phase.turn.viewRow = static_cast<int16_t>(origin.row);
    phase.turn.viewCol = static_cast<int16_t>(origin.col);
    phase.turn.cursorRow = 6;
    phase.turn.cursorCol = 6;
    cursorToMap(phase);
}

void selectFirstVassal(Phase& phase) {
    const int first = phase.game.vassals.next[phase.turn.currentHouse];
    phase.turn.currentVassal = static_cast<int16_t>(first > 0 && first < kRecords ? first : 0);
    if (phase.turn.currentVassal == 0) return;
    // The map is drawn when the command loop starts.
    centreOnVassal(phase, phase.turn.currentVassal);
}

namespace {

// The first member in position order that still waits for an order, or 0.
// Wizards choose their own moves, so they are always passed over. A list that
// loops ends the search quietly once every record could have been visited.
int firstWithoutOrders(const Phase& phase) {
    const VassalTable& t = phase.game.vassals;
    int v = t.next[phase.turn.currentHouse];
    for (int steps = 0; v > 0 && v < kRecords && steps < kRecords; ++steps) {
        if (t.orderRow[v] < 0 && t.kind[v] != kWizard) return v;
        v = t.next[v];
    }
    return 0;
}

}  // namespace

void nextVassalWithoutOrders(Phase& phase) {
    const int v = firstWithoutOrders(phase);
    if (v == 0) {
        writeMessage(phase, kMessageRow, {"All vassals have orders"});
        return;
    }
    phase.turn.currentVassal = static_cast<int16_t>(v);
    centreOnVassal(phase, v);
    drawMap(phase);
}

void reportUnavailable(Phase& phase) {
    setColours(phase, kLightRed, kBlack);
    writeMessage(phase, kMessageRow,
                 {MessagePart::character(phase.turn.key), " not used at difficulty",
                  static_cast<int>(phase.game.difficulty)});
    pause(phase);
}

}  // namespace seneschal
