// The houses' accounts at the end of the year: fief and urban holdings counted
// from the map, income and upkeep, strength and total, who is out of the game,
// and the standings.
#pragma once

#include "year/Year.h"

namespace seneschal {

// What a house holds, counted afresh from the map and its list.
struct HouseCount {
    int fief = 0;  // cells held
    int villages = 0;
    int towns = 0;
    int castles = 0;
    int vassals = 0;
    int caravans = 0;
    int strength = 0;  // the sum of recruitCost over its vassals
    int pay = 0;       // what its vassals are paid in a year
};

[[nodiscard]] HouseCount countHouse(const GameState& game, int house);
// What the year brings the house in, before its vassals' pay.
[[nodiscard]] int incomeOf(const HouseCount& count);
// The house's total (houseTotalOf) with this count and treasury, in full.
[[nodiscard]] int totalOf(const HouseCount& count, int ducats);
// The fief a house's urban areas need: their upkeep in cells.
[[nodiscard]] int fiefNeeded(const HouseCount& count);

void settleTreasuries(Year& year);

}  // namespace seneschal
