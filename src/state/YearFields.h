// The fields the year program keeps in the state beside the orders phase's own:
// which phase is due, the year of the game and its last year. To the orders
// phase they are fields of another phase, kept as raw bytes in the file's
// layout; these routines read and write them there.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "state/GameState.h"
#include "state/StateFile.h"

namespace seneschal {

// Whose move it is: the orders of the year, the year itself, or nobody's.
enum class PhaseDue : int16_t {
    orders = 1,  // the houses give their orders (seneschal)
    year = 2,    // the orders are given; the year plays them out (seneschal-year)
    ended = 3,   // the game is over
};

struct YearRecord {
    bool present = false;  // false: a state without year fields (made by hand, or old)
    PhaseDue phaseDue = PhaseDue::orders;
    int16_t gameYear = 1;   // the year being played, from 1
    int16_t yearLimit = 0;  // the last year of the game; 0 = none
    // The strength each computer house plays at (docs/playing.md), by house:
    // 1 the weakest up to kStrongestLevel; 0 or missing means kUsualLevel.
    std::array<int16_t, kHouseSlots> houseLevel{};
    // Pacts a computer house offers a player's house, and the players' answers
    // (docs/year.md): entry 7h + j of pactOffer is 1 when house h offers house
    // j a pact; entry 7j + h of pactAnswer is 1 when house j takes it. Only the
    // year makes a pact of them.
    std::array<int16_t, kAllianceCells> pactOffer{};
    std::array<int16_t, kAllianceCells> pactAnswer{};
};

// The computer houses' levels of play.
inline constexpr int16_t kWeakestLevel = 1;
inline constexpr int16_t kStrongestLevel = 4;
inline constexpr int16_t kUsualLevel = 3;
// The level a house plays at: its own when it is one, else the usual one.
[[nodiscard]] constexpr int levelOf(const YearRecord& year, int house) {
    const int level = house >= 0 && house < kHouseSlots ? year.houseLevel[house] : 0;
    return level >= kWeakestLevel && level <= kStrongestLevel ? level : kUsualLevel;
}

// The levels' names, as players know them (docs/playing.md).
inline constexpr std::array<std::string_view, kStrongestLevel + 1> kLevelNames{
    "", "timid", "steady", "cunning", "ruthless"};
[[nodiscard]] constexpr std::string_view levelName(int level) {
    return kLevelNames[level >= kWeakestLevel && level <= kStrongestLevel ? level : kUsualLevel];
}

// The last year of a new game unless its maker chooses another.
inline constexpr int16_t kUsualYearLimit = 50;

// The field names, as they stand in the file.
inline constexpr const char* kPhaseDueField = "phaseDue";
inline constexpr const char* kGameYearField = "gameYear";
inline constexpr const char* kYearLimitField = "yearLimit";
inline constexpr const char* kHouseLevelField = "houseLevel";
inline constexpr const char* kPactOfferField = "pactOffer";
inline constexpr const char* kPactAnswerField = "pactAnswer";

// The year fields of a state as read. A field that is missing, of another shape
// or out of range takes its default; present is true when phaseDue is there.
[[nodiscard]] YearRecord readYearRecord(const StateFileLayout& layout);
// What is wrong with the year's fields, in one line ("phaseDue: 7, beyond
// 1..3"), or empty: a phaseDue that is there but none of its values, since
// whose move it is cannot then be told. Every program refuses such a state.
[[nodiscard]] std::string yearFieldsProblem(const StateFileLayout& layout);
// Sets the year fields in the layout, in their place when they are there,
// added after the rest otherwise.
void writeYearRecord(StateFileLayout& layout, const YearRecord& year);
// The players' answers to the pacts offered them, as the orders phase keeps them.
void writePactAnswers(StateFileLayout& layout, std::span<const int16_t, kAllianceCells> answers);
// Only phaseDue, and only when the state has it: what the orders phase changes
// at its hand-over, so that a state without year fields goes out as it came.
void markPhaseDue(StateFileLayout& layout, PhaseDue due);

// "Year 3" or "Year 3 of 60", for the frame and the messages; empty without year fields.
[[nodiscard]] std::string yearLabel(const YearRecord& year);

}  // namespace seneschal
