/*
 * Carries the turn-by-turn settings between TurnRecord and the layout's own fields, and works out
 * from them whose turn it is and when it runs out. Reading begins with the record's defaults, so a
 * scalar that is missing or out of range leaves its default standing. The stored house is only a
 * place to start looking: dueHouse checks it against the game as it now stands.
 */
#include "state/TurnFields.h"

#include "state/OwnFields.h"

namespace seneschal {

TurnRecord readTurnRecord(const StateFileLayout& layout) {
    TurnRecord turns;
    int16_t value = 0;
    if (readOwnScalar(layout, kHouseDueField, value)) {
        turns.present = true;
        // A value outside the houses leaves 0, which dueHouse takes as the first house; present is
        // set all the same.
        if (value >= 1 && value <= kMaxHouses) turns.houseDue = value;
    }
    if (readOwnScalar(layout, kTurnsByHouseField, value)) {
        turns.present = true;
        turns.byHouse = value == 1;
    }
    if (readOwnScalar(layout, kTurnHoursField, value) && value >= 0 && value <= kLongestTurnHours)
        turns.turnHours = value;
    if (readOwnScalar(layout, kLateTurnField, value) &&
        (value == static_cast<int16_t>(LateTurn::computer) ||
         value == static_cast<int16_t>(LateTurn::skipped))) {
        turns.lateTurn = static_cast<LateTurn>(value);
    }
    // The time in four pieces of 16 bits, the lowest first.
    std::array<int16_t, 4> since{};
    if (readOwnNumbers(layout, kTurnSinceField, since)) {
        uint64_t bits = 0;
        // Highest piece first, each shift making room for the next. The cast to uint16_t stops a
        // negative piece from filling the upper bits with its sign: pieces -1, 1, 0, 0 give 65536
        // + 65535 = 131071.
        for (int i = 3; i >= 0; --i) bits = bits << 16U | static_cast<uint16_t>(since[i]);
        turns.turnSince = static_cast<int64_t>(bits);
    }
    (void)readOwnNumbers(layout, kLateTurnsField, turns.lateTurns);
    return turns;
}

void writeTurnRecord(StateFileLayout& layout, const TurnRecord& turns) {
    writeOwnScalar(layout, kHouseDueField, turns.houseDue);
    writeOwnScalar(layout, kTurnsByHouseField, turns.byHouse ? 1 : 0);
    writeOwnScalar(layout, kTurnHoursField, turns.turnHours);
    writeOwnScalar(layout, kLateTurnField, static_cast<int16_t>(turns.lateTurn));
    std::array<int16_t, 4> since{};
    auto bits = static_cast<uint64_t>(turns.turnSince);
    for (int16_t& piece : since) {
        piece = static_cast<int16_t>(static_cast<uint16_t>(bits & 0xFFFFU));
        bits >>= 16U;
    }
    writeOwnNumbers(layout, kTurnSinceField, since);
    writeOwnNumbers(layout, kLateTurnsField, turns.lateTurns);
}

int64_t turnDeadline(const TurnRecord& turns) {
    if (!turns.byHouse || turns.turnHours <= 0) return 0;
    return turns.turnSince + int64_t{3600} * turns.turnHours;
}

int nextOrdersHouse(const GameState& game, int after) {
    for (int h = after + 1; h <= housesInPlay(game); ++h) {
        if (takesOrdersTurn(game, h)) return h;
    }
    return 0;
}

int dueHouse(const GameState& game, const TurnRecord& turns) {
    // The search begins just after its argument, so one is taken off to let houseDue itself be
    // found. It doesn't wrap round: past the last house the answer is 0.
    const int from = turns.houseDue >= 1 ? turns.houseDue : 1;
    return nextOrdersHouse(game, from - 1);
}

}  // namespace seneschal
