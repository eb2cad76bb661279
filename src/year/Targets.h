// The orders of a computer house's vassals: each chooses the most worthwhile
// cell within its reach, by kind (docs/year.md), and two vassals of one house
// never aim at one cell.
#pragma once

#include "year/Year.h"

namespace seneschal {

void giveComputerOrder(Year& year, int v);

}  // namespace seneschal
