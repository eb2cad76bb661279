// The fall of a house: a house is led by its lords, its duke and its barons;
// one that has neither left at the end of the year falls, and its land and
// holdings go to the house that took its last lord.
#pragma once

#include "year/Year.h"

namespace seneschal {

// Every house in the game without a duke or a baron falls: its other vassals
// lay down their arms (taken off the map, their records freed), its land goes
// to the house that took its last lord this year when that house still has a
// lord of its own, else to nobody, and its standing becomes 0 and its pacts
// end. Fills year.work.fallen.
void bringDownHouses(Year& year);

}  // namespace seneschal
