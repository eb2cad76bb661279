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
// Turns a yeoman standing beside enemy walls into a siege engine (key S), at
// the levels that storm walls, while the house has fewer than kSiegeEngines
// and none stands at those walls: one a year.
void convertForSiege(Year& year, int house, const HouseView& view);
// In the game's last year, at the levels that spend out, turns every yeoman
// on clear land or stumps into a siege engine (key S) while the ducats last:
// what is left after the recruits counts for more as engines than as ducats.
void spendOnSiegeEngines(Year& year, int house);
// Plants forest (key P) on and round a baron standing on clear land that
// enemies threaten, at the levels that keep an heir: one a year.
void coverHeir(Year& year, int house, const HouseView& view);
// Raises a knight to baron (key E) while the house has fewer lords than it
// wants, at the levels that elevate; the noble commands it used (0 or 1).
int elevateForHouse(Year& year, int house, const HouseView& view);
// Recruits beside the house's nobles, with the noble commands left of the year's two.
void recruitForHouse(Year& year, int house, const HouseView& view, const Campaign& campaign,
                     int nobleCommandsUsed);

}  // namespace seneschal
