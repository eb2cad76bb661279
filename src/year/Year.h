// The year program's context: the shared state, the year's own working state,
// its news and its random generator, handed to every routine of the year.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Random.h"
#include "state/DispatchReader.h"
#include "state/GameState.h"
#include "state/YearFields.h"
#include "state/YearTables.h"
#include "year/Intel.h"
#include "year/Ways.h"
#include "year/YearEvents.h"

namespace seneschal {

inline constexpr int16_t kDispatchCapture = 1;
inline constexpr int16_t kDispatchShot = 2;
inline constexpr int16_t kDispatchHolding = 3;
inline constexpr int16_t kDispatchUpkeep = 4;

// The year's news in the order it happened; later news beyond the year's room
// is not kept.
struct News {
    std::array<DispatchRecord, kMaxDispatches> items{};
    int count = 0;

    void add(const DispatchRecord& d) {
        if (count < kMaxDispatches) items[count++] = d;
    }
};

// An attack a computer house's vassal could make: sent along the line of the
// digit as far as the enemy (an index into the house's view of its enemies);
// whether the house would make it, with the chance and the value it expects.
struct Strike {
    int16_t vassal;
    int16_t enemy;
    int8_t digit;
    int8_t distance;
    bool worthMaking = false;
    float chance = 0.0F;
    int32_t value = 0;
};

[[nodiscard]] constexpr std::array<int16_t, kHouseSlots> usualLevels() {
    std::array<int16_t, kHouseSlots> levels{};
    levels.fill(kUsualLevel);
    return levels;
}

// The year's own working state: made afresh for each year, never kept.
struct YearWork {
    int gameYear = 1;
    int yearLimit = 0;  // the game's last year, 0 for none
    // The level each computer house plays at this year, kWeakestLevel..kStrongestLevel
    // (state/YearFields.h), by house: the usual level unless the state says otherwise.
    std::array<int16_t, kHouseSlots> level = usualLevels();
    // The pacts offered and the answers given (state/YearFields.h), taken from
    // the state's record and given back to it.
    std::array<int16_t, kAllianceCells> pactOffer{};
    std::array<int16_t, kAllianceCells> pactAnswer{};
    // Movement points left this year, and whether the vassal has no step left.
    std::array<int16_t, kRecords> points{};
    std::array<uint8_t, kRecords> stopped{};
    // The house whose computer vassal already aims at the cell, so that two of
    // its vassals never aim at one cell.
    std::array<uint8_t, kMapCells> aimedAt{};
    // The house that took each house's last lord taken this year (0: none).
    std::array<int16_t, kHouseSlots> lordTakenBy{};
    // The houses that fell this year: the house that took their land, -1 when
    // nobody did; 0 for a house that did not fall.
    std::array<int16_t, kHouseSlots> fallen{};
    // Cells set on fire this year by a spreading fire.
    std::array<uint8_t, kMapCells> caught{};
    // What the computer house whose turn it is knows, and the attacks its
    // vassals could make: the vassal, the enemy (an index into the view's
    // enemies), the line's direction and distance.
    HouseView view;
    std::array<Strike, 8 * kRecords> strikes{};
    std::array<uint8_t, kRecords> struck{};      // by enemy: vassals sent against it
    std::array<float, kRecords> strikeChance{};  // by enemy: the first one's chance
    std::array<uint8_t, kRecords> ordered{};     // by record: given its order this year
    // One house's vassals in list order, taken before a round moves them.
    std::array<int16_t, kRecords> movers{};
    // The way each vassal walks this year: its next cells, and how many of them
    // are left (year/Ways.h).
    std::array<std::array<int16_t, kRouteLength>, kRecords> route{};
    std::array<uint8_t, kRecords> routeLength{};
    std::array<uint8_t, kRecords> routeNext{};
    // The record last known to stand on each cell while the vassals move: a
    // guess, checked against the vassal table before it is believed.
    std::array<int16_t, kMapCells> standing{};
    // The storage of the one way search that runs at a time.
    WaySearch ways;
    // What happened this year, in order (year/YearEvents.h).
    YearEvents events;
};

struct Year {
    GameState& game;
    YearWork& work;
    News& news;
    Random& random;
};

// Plays out the year on a sound state (see Soundness.h), in the order of
// docs/year.md: computer houses, movement and meetings, archers, land,
// treasury and standing, alliances. The year's number is work.gameYear.
void playYear(Year& year);

// A chance in percent, from one draw of the year's generator.
[[nodiscard]] bool chance(Year& year, int percent);

}  // namespace seneschal
