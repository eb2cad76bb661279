// The house's sight, on the game state alone: what each of its vassals sees,
// as the orders phase shows it at the house's turn (screen/MapView draws by
// it), so that a program or a computer house sees exactly what the house would.
#pragma once

#include "state/GameState.h"
#include "state/SightLayer.h"

namespace seneschal {

// Fills sight for the house: each vassal of its list sees the square of its
// kind's sight (two more on a mountain) from afar and its own 3 x 3 block close
// up, across the map's edges. A house whose houseControl is -1 sees the whole
// map from afar to begin with. Cells off the map stay unseen.
void fillHouseSight(const GameState& game, int house, SightLayer& sight);

// A cell's level in a layer.
[[nodiscard]] inline int8_t sightAt(const SightLayer& sight, int row, int col) {
    return sight[cellIndex(row, col)];
}

}  // namespace seneschal
