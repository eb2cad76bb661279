// A full world for the year: a new 40 x 60 world of six computer houses,
// filled with recruits until 290 vassals stand on it. The benchmark times a
// year on it, the allocation test counts a year's allocations on it, and the
// year's fuzz target takes it as a seed.
#pragma once

#include <cstdint>

#include "state/GameState.h"

namespace seneschal {

inline constexpr int kFullWorldVassals = 290;

// The world of makeNewWorld (every house a computer house, the highest
// difficulty), then recruits placed round the houses in turn, each on the free
// cell nearest its house's duke that is its own land or nobody's (the cell
// becomes its own), linked in position order. The accounts (strength, fief,
// total) are counted afresh, so the state is sound and agrees with itself.
void makeFullYearWorld(uint32_t seed, GameState& game);

}  // namespace seneschal
