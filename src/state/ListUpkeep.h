// The upkeep of the vassal table's lists, on the game state alone: a record for
// a new vassal, linking a record into its house's list in position order, and
// taking one out again. The orders phase's routines (VassalList) and the year
// both work through these; what each meets in a damaged table is told to the
// caller's ListReports, which the orders phase shows on the screen.
#pragma once

#include "state/GameState.h"

namespace seneschal {

class ListReports {
  public:
    // A free-stack entry that is no vassal record (a head, 0, negative, beyond 300), dropped.
    virtual void badFreeSlot() {}
    // No record left for a new vassal.
    virtual void listsFull() {}
    // Record s cannot be linked beside record v (another house's, s itself, a broken link).
    virtual void linkProblem(int s, int v) {
        (void)s;
        (void)v;
    }

  protected:
    ~ListReports() = default;
};

// Records 1..houseCount head the houses' lists; the rest up to 300 are vassals.
[[nodiscard]] constexpr bool isHeadRecord(const GameState& game, int i) {
    return i >= 1 && i <= game.houseCount && i <= kMaxHouses;
}
[[nodiscard]] constexpr bool isVassalRecord(const GameState& game, int i) {
    return i > game.houseCount && i < kRecords;
}

// The record for a new vassal: the top of the free-slot stack, else the next
// never-used record; 0 when the table is full.
int takeVassalSlot(GameState& game, ListReports& reports);
// Links record s (row, col and house set) into house's list before the first
// member whose position is not less than its own. False, with the links left
// as they were, on a damaged list.
bool linkInPositionOrder(GameState& game, int house, int s, ListReports& reports);
// Takes member s out of its list: its neighbours are joined and its own links cleared.
void unlinkVassal(GameState& game, int s);

// The member of the house's list standing on the cell, found by walking the
// list from its head; record 0 when the list holds none there, and the last
// link the walk reached (0 when the list ended as it should).
struct ListSearch {
    int record = 0;
    int lastLink = 0;
};
[[nodiscard]] ListSearch findInList(const GameState& game, int house, int row, int col);

// Fills record s for a new vassal of the house on the cell: no order yet and
// no links until it is linked into the house's list.
void fillVassalRecord(GameState& game, int s, int house, int kind, int row, int col);

}  // namespace seneschal
