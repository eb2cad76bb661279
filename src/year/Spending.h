// What a computer house spends its ducats on at its turn, by the keys' rules
// and prices: its chateau and the villages and towns around it (keys C and V,
// from difficulty 2), and recruits beside its nobles (key A), the kinds it
// lacks most first.
#pragma once

#include "year/Campaign.h"
#include "year/Intel.h"
#include "year/Year.h"

namespace seneschal {

void buildForHouse(Year& year, int house);
void recruitForHouse(Year& year, int house, const HouseView& view, const Campaign& campaign);

}  // namespace seneschal
