#include "state/TurnFields.h"

#include "state/OwnFields.h"

namespace seneschal {

TurnRecord readTurnRecord(const StateFileLayout& layout) {
    TurnRecord turns;
    int16_t value = 0;
    if (readOwnScalar(layout, kHouseDueField, value)) {
        turns.present = true;
        if (value >= 1 && value <= kMaxHouses) turns.houseDue = value;
    }
    if (readOwnScalar(layout, kTurnsByHouseField, value)) {
        turns.present = true;
        turns.byHouse = value == 1;
    }
    return turns;
}

void writeTurnRecord(StateFileLayout& layout, const TurnRecord& turns) {
    writeOwnScalar(layout, kHouseDueField, turns.houseDue);
    writeOwnScalar(layout, kTurnsByHouseField, turns.byHouse ? 1 : 0);
}

int nextOrdersHouse(const GameState& game, int after) {
    for (int h = after + 1; h <= housesInPlay(game); ++h) {
        if (takesOrdersTurn(game, h)) return h;
    }
    return 0;
}

int dueHouse(const GameState& game, const TurnRecord& turns) {
    const int from = turns.houseDue >= 1 ? turns.houseDue : 1;
    return nextOrdersHouse(game, from - 1);
}

}  // namespace seneschal
