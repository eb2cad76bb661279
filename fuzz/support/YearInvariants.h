// What must hold after a year played on a sound state: the state is still
// sound, loads again exactly as it is written, keeps the accounts the year
// settles (strength, fief, holdings and total agree with the map and the
// lists), ranks the houses in the game 1..N, keeps the free-slot stack inside
// its room and leaves no order standing.
#pragma once

#include <string>

#include "state/GameState.h"
#include "state/StateFile.h"

namespace seneschal::fuzz {

// What the state was like before the year, for the checks that compare.
struct BeforeYear {
    bool standingsInRange = false;  // every standing 0..houseCount
};

[[nodiscard]] BeforeYear lookBeforeYear(const GameState& game);

// A failure as one line, or empty when everything holds.
[[nodiscard]] std::string checkYearInvariants(const GameState& game, const StateFileLayout& layout,
                                              const BeforeYear& before);

}  // namespace seneschal::fuzz
