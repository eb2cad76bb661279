#include "orders/VassalList.h"

#include <algorithm>

#include "screen/Text.h"

namespace seneschal {

// Every walk of a list takes at most as many steps as the table has records: a
// longer walk has met a loop, which is a damaged list, never a hang.

namespace {

constexpr bool isRecord(int i) {
    return i >= 0 && i < kRecords;
}

int houseOfRecord(const VassalTable& t, int i) {
    return isRecord(i) ? t.house[i] : 0;
}

// Records 1..houseCount head the houses' lists; the rest up to 300 are vassals.
bool isHead(const GameState& game, int i) {
    return i >= 1 && i <= game.houseCount && i <= kMaxHouses;
}
bool isVassalRecord(const GameState& game, int i) {
    return i > game.houseCount && i < kRecords;
}

}  // namespace

int findwho(Phase& phase, int house, int row, int col) {
    const VassalTable& t = phase.game.vassals;
    int v = isRecord(house) ? t.next[house] : 0;
    for (int steps = 0; v > 0 && v < kRecords && steps < kRecords; ++steps) {
        if (t.row[v] == row && t.col[v] == col) return v;
        v = t.next[v];
    }
    // The cell's occupant says the house has a vassal here, but its list does
    // not: the last link reached tells how the list ended (0 when well formed).
    locate(phase, kMessageRow, 1);
    print(phase, "Linked list prob in findwho");
    printNumber(phase, v);
    printNumber(phase, house);
    (void)phase.io.keyboard.readKey();
    return 0;
}

int allocateVassalSlot(Phase& phase) {
    GameState& game = phase.game;
    // Only the entries the state carries belong to the stack; a count beyond
    // them is not trusted further.
    const int stackEnd = std::min(game.freeSlotsLength, kFreeSlotsCapacity);
    while (game.freeSlotCount > 0 && game.freeSlotCount < stackEnd) {
        const int s = game.freeSlots[game.freeSlotCount];
        --game.freeSlotCount;
        if (isVassalRecord(game, s)) return s;
        // A head record, 0, a negative index or one beyond the table: dropped.
        locate(phase, kMessageRow, 1);
        print(phase, "World too crowded. Try again later.");
    }
    const int s = game.nextUnusedSlot;
    // A never-used index that is a head record or none is as good as no room.
    if (!isVassalRecord(game, s)) {
        writeMessage(phase, kMessageRow, {"Lists full.  No positions open...."});
        return 0;
    }
    game.nextUnusedSlot = static_cast<int16_t>(s + 1);
    return s;
}

namespace {

// The new record s and the neighbour v it would be linked to, with their houses.
void reportLinkProblem(Phase& phase, int s, int v) {
    const VassalTable& t = phase.game.vassals;
    locate(phase, kMessageRow, 1);
    print(phase, "Potential ll problem...");
    locate(phase, kStatusRow, 1);
    printNumber(phase, s);
    printNumber(phase, v);
    printNumber(phase, houseOfRecord(t, s));
    printNumber(phase, houseOfRecord(t, v));
}

// A neighbour s may be linked to: of the same house and not s itself.
bool fitsBeside(const VassalTable& t, int v, int s) {
    return t.house[v] == t.house[s] && v != s;
}

}  // namespace

void linkVassal(Phase& phase, int house, int s) {
    VassalTable& t = phase.game.vassals;
    if (!isVassalRecord(phase.game, s) || !isHead(phase.game, house)) {
        reportLinkProblem(phase, s, house);
        return;
    }
    const int keyRow = t.row[s];
    const int keyCol = t.col[s];
    int before = house;  // the record the walk came from
    for (int steps = 0; steps < kRecords; ++steps) {
        const int v = t.next[before];
        if (v == 0) {
            // s goes after the last member.
            if (!fitsBeside(t, before, s)) break;
            t.prev[s] = static_cast<int16_t>(before);
            t.next[before] = static_cast<int16_t>(s);
            t.next[s] = 0;
            return;
        }
        if (!isRecord(v) || v == house) {
            reportLinkProblem(phase, s, v);
            return;
        }
        if (t.row[v] < keyRow || (t.row[v] == keyRow && t.col[v] < keyCol)) {
            before = v;
            continue;
        }
        // s goes before the first member whose position is not less than its
        // own. A back link that disagrees with the walk is a damaged list too:
        // following it would cut another chain.
        if (!fitsBeside(t, v, s) || t.prev[v] != before) {
            reportLinkProblem(phase, s, v);
            return;
        }
        t.next[s] = static_cast<int16_t>(v);
        t.next[before] = static_cast<int16_t>(s);
        t.prev[s] = static_cast<int16_t>(before);
        t.prev[v] = static_cast<int16_t>(s);
        return;
    }
    reportLinkProblem(phase, s, before);
}

}  // namespace seneschal
