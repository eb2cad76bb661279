#include "state/ListUpkeep.h"

#include <algorithm>

namespace seneschal {

// Every walk of a list takes at most as many steps as the table has records: a
// longer walk has met a loop, which is a damaged list, never a hang.

namespace {

constexpr bool isRecord(int i) {
    return i >= 0 && i < kRecords;
}

// A neighbour s may be linked to in house's list: of the same house and not s
// itself. The head record is the house's by its number, whatever its own house
// field holds (a field the state's other programs may leave at anything), so
// that a vassal can always go into its house's empty list.
bool fitsBeside(const VassalTable& t, int house, int v, int s) {
    const int ofV = v == house ? house : t.house[v];
    return ofV == t.house[s] && v != s;
}

}  // namespace

int takeVassalSlot(GameState& game, ListReports& reports) {
    // Only the entries the state carries belong to the stack; a count beyond
    // them is not trusted further.
    const int stackEnd = std::min(game.freeSlotsLength, kFreeSlotsCapacity);
    while (game.freeSlotCount > 0 && game.freeSlotCount < stackEnd) {
        const int s = game.freeSlots[game.freeSlotCount];
        --game.freeSlotCount;
        if (isVassalRecord(game, s)) return s;
        reports.badFreeSlot();
    }
    const int s = game.nextUnusedSlot;
    // A never-used index that is a head record or none is as good as no room.
    if (!isVassalRecord(game, s)) {
        reports.listsFull();
        return 0;
    }
    game.nextUnusedSlot = static_cast<int16_t>(s + 1);
    return s;
}

bool linkInPositionOrder(GameState& game, int house, int s, ListReports& reports) {
    VassalTable& t = game.vassals;
    if (!isVassalRecord(game, s) || !isHeadRecord(game, house)) {
        reports.linkProblem(s, house);
        return false;
    }
    const int keyRow = t.row[s];
    const int keyCol = t.col[s];
    int before = house;  // the record the walk came from
    for (int steps = 0; steps < kRecords; ++steps) {
        const int v = t.next[before];
        if (v == 0) {
            // s goes after the last member.
            if (!fitsBeside(t, house, before, s)) break;
            t.prev[s] = static_cast<int16_t>(before);
            t.next[before] = static_cast<int16_t>(s);
            t.next[s] = 0;
            return true;
        }
        if (!isRecord(v) || v == house) {
            reports.linkProblem(s, v);
            return false;
        }
        if (t.row[v] < keyRow || (t.row[v] == keyRow && t.col[v] < keyCol)) {
            before = v;
            continue;
        }
        // s goes before the first member whose position is not less than its
        // own. A back link that disagrees with the walk is a damaged list too:
        // following it would cut another chain.
        if (!fitsBeside(t, house, v, s) || t.prev[v] != before) {
            reports.linkProblem(s, v);
            return false;
        }
        t.next[s] = static_cast<int16_t>(v);
        t.next[before] = static_cast<int16_t>(s);
        t.prev[s] = static_cast<int16_t>(before);
        t.prev[v] = static_cast<int16_t>(s);
        return true;
    }
    reports.linkProblem(s, before);
    return false;
}

ListSearch findInList(const GameState& game, int house, int row, int col) {
    const VassalTable& t = game.vassals;
    int v = isRecord(house) ? t.next[house] : 0;
    for (int steps = 0; v > 0 && v < kRecords && steps < kRecords; ++steps) {
        if (t.row[v] == row && t.col[v] == col) return {v, v};
        v = t.next[v];
    }
    return {0, v};
}

void fillVassalRecord(GameState& game, int s, int house, int kind, int row, int col) {
    VassalTable& t = game.vassals;
    t.row[s] = static_cast<int16_t>(row);
    t.col[s] = static_cast<int16_t>(col);
    t.kind[s] = static_cast<int16_t>(kind);
    t.orderRow[s] = -1;
    t.orderCol[s] = -1;
    t.orderDir[s] = 0;
    t.house[s] = static_cast<int16_t>(house);
    // A reused record may still carry the links of its former vassal.
    t.next[s] = 0;
    t.prev[s] = 0;
}

void unlinkVassal(GameState& game, int s) {
    VassalTable& t = game.vassals;
    if (!isVassalRecord(game, s)) return;
    const int p = t.prev[s];
    const int n = t.next[s];
    if (isRecord(p) && p != 0 && t.next[p] == s) t.next[p] = static_cast<int16_t>(n);
    if (isRecord(n) && n != 0 && t.prev[n] == s) t.prev[n] = static_cast<int16_t>(p);
    t.next[s] = 0;
    t.prev[s] = 0;
}

}  // namespace seneschal
