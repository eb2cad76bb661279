#include "orders/VassalList.h"

#include "screen/Text.h"
#include "state/ListUpkeep.h"
#include "state/RuleTables.h"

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

}  // namespace

int findwho(Phase& phase, int house, int row, int col) {
    const ListSearch found = findInList(phase.game, house, row, col);
    if (found.record != 0) return found.record;
    // The cell's occupant says the house has a vassal here, but its list does
    // not: the last link reached tells how the list ended (0 when well formed).
    locate(phase, kMessageRow, 1);
    print(phase, "Linked list prob in findwho");
    printNumber(phase, found.lastLink);
    printNumber(phase, house);
    (void)phase.io.keyboard.readKey();
    return 0;
}

namespace {

// The damaged table as the orders phase shows it: on the message and status rows.
class ScreenListReports final : public ListReports {
  public:
    explicit ScreenListReports(Phase& phase) : phase_(phase) {}
    void badFreeSlot() override {
        locate(phase_, kMessageRow, 1);
        print(phase_, "World too crowded. Try again later.");
    }
    void listsFull() override {
        writeMessage(phase_, kMessageRow, {"Lists full.  No positions open...."});
    }
    // The new record s and the neighbour v it would be linked to, with their houses.
    void linkProblem(int s, int v) override {
        const VassalTable& t = phase_.game.vassals;
        locate(phase_, kMessageRow, 1);
        print(phase_, "Potential ll problem...");
        locate(phase_, kStatusRow, 1);
        printNumber(phase_, s);
        printNumber(phase_, v);
        printNumber(phase_, houseOfRecord(t, s));
        printNumber(phase_, houseOfRecord(t, v));
    }

  private:
    Phase& phase_;
};

}  // namespace

int allocateVassalSlot(Phase& phase) {
    ScreenListReports reports(phase);
    return takeVassalSlot(phase.game, reports);
}

void linkVassal(Phase& phase, int house, int s) {
    ScreenListReports reports(phase);
    (void)linkInPositionOrder(phase.game, house, s, reports);
}

}  // namespace seneschal
