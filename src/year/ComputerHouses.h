// The houses no player leads, each at its level (state/YearFields.h): before
// anything moves, each looks over what its vassals see, chooses its campaign,
// builds, recruits beside its nobles and gives every vassal an order, through
// the same rules and prices as a player at the keyboard.
#pragma once

#include "year/Year.h"

namespace seneschal {

void playComputerHouses(Year& year);

// One computer house's turn.
void playComputerHouse(Year& year, int house);

}  // namespace seneschal
