#include "orders/VassalList.h"

#include "screen/Text.h"

namespace seneschal {

// Every walk of a list takes at most as many steps as the table has records: a
// longer walk has met a loop, which is a damaged list, never a hang.

int findwho(Phase& phase, int house, int row, int col) {
    const VassalTable& t = phase.game.vassals;
    int v = t.next[house];
    for (int steps = 0; v > 0 && v < kRecords && steps < kRecords; ++steps) {
        if (t.row[v] == row && t.col[v] == col) return v;
        v = t.next[v];
    }
    locate(phase, kMessageRow, 1);
    print(phase, "Linked list prob in findwho");
    printNumber(phase, v);
    printNumber(phase, house);
    (void)phase.io.keyboard.readKey();
    return 0;
}

int allocateVassalSlot(Phase& phase) {
    GameState& game = phase.game;
    const int houses = game.houseCount;
    while (game.freeSlotCount > 0 && game.freeSlotCount < game.freeSlotsLength) {
        const int s = game.freeSlots[game.freeSlotCount];
        --game.freeSlotCount;
        if (houses < s && s < kRecords) return s;
        // A head record, 0, a negative index or one beyond the table: dropped.
        locate(phase, kMessageRow, 1);
        print(phase, "World too crowded. Try again later.");
    }
    const int s = game.nextUnusedSlot;
    if (s >= kRecords || s <= houses) {
        writeMessage(phase, kMessageRow, {"Lists full.  No positions open...."});
        return 0;
    }
    game.nextUnusedSlot = static_cast<int16_t>(s + 1);
    return s;
}

namespace {

void reportLinkProblem(Phase& phase, int s, int v) {
    const VassalTable& t = phase.game.vassals;
    locate(phase, kMessageRow, 1);
    print(phase, "Potential ll problem...");
    locate(phase, kStatusRow, 1);
    printNumber(phase, s);
    printNumber(phase, v);
    printNumber(phase, t.house[s]);
    printNumber(phase, t.house[v]);
}

}  // namespace

void linkVassal(Phase& phase, int house, int s) {
    VassalTable& t = phase.game.vassals;
    const int keyRow = t.row[s];
    const int keyCol = t.col[s];
    int v = house;
    for (int steps = 0; steps <= kRecords; ++steps) {
        if (t.next[v] == 0) {
            // s goes after the last member (or after the head of an empty list).
            if (t.house[v] != t.house[s] || v == s) break;
            t.prev[s] = static_cast<int16_t>(v);
            t.next[v] = static_cast<int16_t>(s);
            t.next[s] = 0;
            return;
        }
        v = t.next[v];
        if (v <= 0 || v >= kRecords) break;
        if (t.row[v] < keyRow || (t.row[v] == keyRow && t.col[v] < keyCol)) continue;
        // s goes before the first member whose position is not less than its own.
        if (t.house[v] != t.house[s] || v == s) break;
        const int before = t.prev[v];
        if (before < 0 || before >= kRecords) break;
        t.next[s] = static_cast<int16_t>(v);
        t.next[before] = static_cast<int16_t>(s);
        t.prev[s] = static_cast<int16_t>(before);
        t.prev[v] = static_cast<int16_t>(s);
        return;
    }
    reportLinkProblem(phase, s, v >= 0 && v < kRecords ? v : 0);
}

}  // namespace seneschal
