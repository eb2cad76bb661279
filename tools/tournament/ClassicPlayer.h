// The classic reference player: the computer house of the year as it stood
// when the tournament was first built, frozen on purpose so that progress is
// measured against where the game stood then. It is a copy of that year's
// ComputerHouses and Targets, changed only to give its orders as a player
// would before the year (through the keys' rules for recruits and holdings)
// instead of inside it: the same choices, the same whole-map knowledge it had,
// its order targets anywhere on the map as before. Do not improve it: improve
// the year's computer houses and measure them against it.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Random.h"
#include "state/GameState.h"

namespace seneschal::tournament {

// The classic house's working state for one orders phase.
struct ClassicWork {
    // The house whose vassal already aims at the cell.
    std::array<uint8_t, kMapCells> aimedAt{};
    // The campaign of each house: where its idle vassals march; row -1 for none.
    std::array<int16_t, kHouseSlots> campaignRow{};
    std::array<int16_t, kHouseSlots> campaignCol{};
    std::array<int16_t, kRecords> movers{};
};

// Builds, recruits and orders every vassal of the house, as the classic
// computer house did at the start of the year. Wizards draw their own move
// from the generator.
void playClassic(GameState& game, int house, ClassicWork& work, Random& random);

}  // namespace seneschal::tournament
