// The orders of a computer house's vassals: each chooses the most worthwhile
// cell within its reach, by kind (docs/year.md), and two vassals of one house
// never aim at one cell.
#pragma once

#include "year/Year.h"

namespace seneschal {

void giveComputerOrder(Year& year, int v);

// Chooses the house's campaign, the goal of its vassals with nothing worth
// going to within their reach: the cell nearest its duke (else its first
// vassal) that is neither its own nor an ally's land, nor ground no one can
// cross.
void chooseCampaign(Year& year, int house);

}  // namespace seneschal
