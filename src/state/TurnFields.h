// Turns by house: the fields of our own that let the players of a game give
// their orders one house at a time, each at their own hour, instead of all at
// one sitting. Like the year's fields they are fields of another phase to the
// orders phase, kept in the file's layout.
#pragma once

#include <array>
#include <cstdint>

#include "state/GameState.h"
#include "state/StateFile.h"

namespace seneschal {

// The field names, as they stand in the file.
inline constexpr const char* kHouseDueField = "houseDue";
inline constexpr const char* kTurnsByHouseField = "turnsByHouse";
inline constexpr const char* kTurnHoursField = "turnHours";
inline constexpr const char* kLateTurnField = "lateTurn";
inline constexpr const char* kTurnSinceField = "turnSince";
inline constexpr const char* kLateTurnsField = "lateTurns";

// What becomes of a turn not taken by its deadline.
enum class LateTurn : int16_t {
    none = 0,      // taken in time (lateTurns), or no deadline
    computer = 1,  // a computer plays it, at the house's level (houseLevel)
    skipped = 2,   // the house gives no orders this year
};

// The longest a turn may be given: a year of hours.
inline constexpr int16_t kLongestTurnHours = 8784;

struct TurnRecord {
    // The player house whose orders are due next this year: the next in
    // number order that has not given them. 0, missing or out of range mean
    // the first; a house that no longer plays gives way to the next after it.
    int16_t houseDue = 0;
    // The game is played house by house: after the year nobody's screen gets
    // every house's turn; the state waits for the first player house.
    bool byHouse = false;
    // The hours a turn may take, 0 for no deadline; what becomes of a turn
    // not taken by then; when the due house's turn came (seconds since 1970).
    int16_t turnHours = 0;
    LateTurn lateTurn = LateTurn::computer;
    int64_t turnSince = 0;
    // By house, what became of its turn this year when its deadline passed.
    std::array<int16_t, kHouseSlots> lateTurns{};
    // Whether the state holds the fields at all (one made before turns by
    // house, or by hand, does not).
    bool present = false;
};

[[nodiscard]] TurnRecord readTurnRecord(const StateFileLayout& layout);
// Writes every field of the record, in its place or after the rest.
void writeTurnRecord(StateFileLayout& layout, const TurnRecord& turns);

// A house that gives orders in the orders phase: led by a player (houseControl
// not 0) and still standing.
[[nodiscard]] inline bool takesOrdersTurn(const GameState& game, int house) {
    return house >= 1 && house <= housesInPlay(game) && game.houseControl[house] != 0 &&
           game.standing[house] >= 1;
}

// When the due house's turn must be taken by; 0 for never.
[[nodiscard]] int64_t turnDeadline(const TurnRecord& turns);

// The first player house after `after` (0: the first of all); 0 when none.
[[nodiscard]] int nextOrdersHouse(const GameState& game, int after);

// The house whose turn it is: the first player house from houseDue on; 0 when
// no player house is left to give this year's orders.
[[nodiscard]] int dueHouse(const GameState& game, const TurnRecord& turns);

}  // namespace seneschal
