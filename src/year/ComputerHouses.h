// The houses no player leads: before anything moves, each builds when it is
// rich, recruits beside its nobles and gives every vassal its order, through
// the same rules and prices as a player at the keyboard.
#pragma once

#include "year/Year.h"

namespace seneschal {

void playComputerHouses(Year& year);

// The parts, one house at a time, in the order playComputerHouses takes them.
void buildForHouse(Year& year, int house);
void recruitForHouse(Year& year, int house);
void orderHouse(Year& year, int house);

}  // namespace seneschal
