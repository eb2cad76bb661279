// The year's movement: every vassal with an order walks its way toward its
// target (year/Ways.h) in interleaved rounds, paying each step's cost and
// rolling its chance, claiming the land it enters and fighting the vassal it
// was sent against.
#pragma once

#include "year/Year.h"

namespace seneschal {

// All the year's rounds, then every order cleared.
void moveVassals(Year& year);

// The house that moves first in round k of the year, and the order of the
// houses after it: house (gameYear + k) mod N + 1 first.
[[nodiscard]] int firstHouseOfRound(const Year& year, int round);

}  // namespace seneschal
