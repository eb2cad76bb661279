// Meetings on the map: a vassal entering a cell (claiming it, taking a holding,
// fighting the vassal there), and the archers' shots after the last round.
#pragma once

#include "state/MapCell.h"
#include "year/Year.h"

namespace seneschal {

// Whether vassal s may storm the walls of the town or castle on the cell: it is
// a siege engine, or a siege engine of its house stands beside the cell.
[[nodiscard]] bool siegeSupports(const GameState& game, int s, MapCell cell);

// Vassal s has stepped onto the cell (which it may enter): it fights the vassal
// there, and if it is still standing it moves in, claims the cell and takes a
// holding of another house.
void enterCell(Year& year, int s, MapCell cell);

// The attacker's count before luck when s attacks the vassal on the cell: its
// own worth and the worth of every other vassal of its house beside the cell.
[[nodiscard]] int attackOf(const GameState& game, int s, MapCell cell);

// Whether attacker s beats defender d on d's cell, with one draw for each side.
[[nodiscard]] bool winsFight(Year& year, int s, int d);

// Every archer shoots at one enemy vassal within its range.
void shootArrows(Year& year);

}  // namespace seneschal
