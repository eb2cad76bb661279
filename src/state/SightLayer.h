// What a house sees of the map: one level for each cell, unseen, seen from
// afar, or seen close up. The orders phase keeps the current house's in its
// TurnState; the rules fill one for any house (rules/SightRules).
#pragma once

#include <array>
#include <cstdint>

#include "state/GameState.h"

namespace seneschal {

inline constexpr int8_t kUnseen = 0;
inline constexpr int8_t kSeen = 1;
inline constexpr int8_t kSeenClose = 2;

// Indexed as the map layers are, by cellIndex.
using SightLayer = std::array<int8_t, kMapCells>;

}  // namespace seneschal
