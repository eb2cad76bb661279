// The fall of a house: one that has no duke, baron or knight left can never
// take a recruit into service again, so it leaves the game at the end of the
// year, and its land and holdings go to the house that took its last noble.
#pragma once

#include "year/Year.h"

namespace seneschal {

// Every house in the game without a noble falls: its other vassals lay down
// their arms (taken off the map, their records freed), its land goes to the
// house that took its last noble this year when that house is still in the
// game, else to nobody, and its standing becomes 0. Fills year.work.fallen.
void bringDownHouses(Year& year);

}  // namespace seneschal
