// The figures of the year program's rules (docs/year.md), beside the orders
// phase's own rule tables: movement allowances, the ground's defence and
// cover, the land's growth, income, upkeep and the computer houses' measures.
// Change a figure here and in docs/year.md together.
#pragma once

#include <array>
#include <cstdint>

#include "state/RuleTables.h"

namespace seneschal {

// clang-format off
// Movement points a vassal has for the year, by kind.
//                                              -  duke baron knight yeoman archer siege caravan wizard
inline constexpr std::array<int16_t, 9> moveAllowance{0, 10,  12,   18,    12,    12,    8,    12,     18};

// Percent by which the ground multiplies a defender's worth in a fight, by terrain.
//                                       clear forest stream mount marsh fire stumps ramp clear2 vill town castle
inline constexpr std::array<int16_t, kTerrainCodes> groundDefence{
                                         100,  125,   100,   150,  100,  100, 100,   175, 100,   150, 175, 200};
// Percent chance that an archer's shot hits a vassal standing on the terrain.
inline constexpr std::array<int16_t, kTerrainCodes> shotChance{
                                         50,   25,    50,    35,   50,   50,  50,    25,  50,    35,  25,  25};
// Yearly income in ducats from each holding of the terrain.
inline constexpr std::array<int16_t, kTerrainCodes> holdingIncome{
                                         0,    0,     0,     0,    0,    0,   0,     0,   0,     5,   10,  20};
// Cells of fief each holding of the terrain needs for its upkeep.
inline constexpr std::array<int16_t, kTerrainCodes> holdingUpkeep{
                                         0,    0,     0,     0,    0,    0,   0,     0,   0,     4,   6,   10};
// clang-format on

// A house's holdings are its villages, towns and castles; towns and castles
// have walls that only a siege engine, or a vassal beside one, may storm.
[[nodiscard]] constexpr bool holdingTerrain(int terrain) {
    return terrain == kVillage || terrain == kTown || terrain == kCastle;
}
[[nodiscard]] constexpr bool walledTerrain(int terrain) {
    return terrain == kTown || terrain == kCastle;
}

// What a step onto the terrain costs a vassal on average, in tenths of a point:
// the move cost over the move chance, since a failed step is paid for too. The
// ways vassals walk are the cheapest by this measure; 0 where no one can cross.
[[nodiscard]] constexpr std::array<int16_t, kTerrainCodes> makeWayCost() {
    std::array<int16_t, kTerrainCodes> cost{};
    for (int t = 0; t < kTerrainCodes; ++t) {
        const int chance = terrainMoveChance[t];
        cost[t] = static_cast<int16_t>(
            chance <= 0 ? 0 : (terrainMoveCost[t] * 1000 + chance / 2) / chance);
    }
    return cost;
}
//                              clear forest stream mount marsh fire stumps ramp clear2 vill town castle
// wayCost:                     22    40     89     67    125   80   25     160  -      50   80   100
inline constexpr std::array<int16_t, kTerrainCodes> wayCost = makeWayCost();
// The cheapest step there is, for the search's estimate of the way still to go.
inline constexpr int kCheapestWayStep = 22;
// A way is looked for among the cells within this many king's moves of the
// vassal: a key 0 order reaches 9 cells, and the rest is room to go round.
inline constexpr int kWayReach = 12;
// The cells of a way a vassal keeps in mind; one that walks them all without
// reaching its target looks for its way again.
inline constexpr int kRouteLength = 16;

// How far an archer shoots, in king's moves.
inline constexpr int kArcherRange = 2;
// The random factor of a fight runs from kFightLuckLow to kFightLuckLow + 1.
inline constexpr float kFightLuckLow = 0.5F;

// Land, in percent a year.
inline constexpr int kFireSpreadChance = 30;  // for each forest cell next to a fire
inline constexpr int kRegrowthChance = 25;    // for each cell of stumps

// Treasury.
inline constexpr int kFiefPerDucat = 2;    // cells of fief that yield a ducat a year
inline constexpr int kPayDivisor = 10;     // a vassal's yearly pay: its price / 10
inline constexpr int kCaravanIncome = 15;  // ducats a year for each caravan
inline constexpr int kShortFiefPrice = 5;  // ducats for each cell of fief the upkeep lacks

// A house's total, by which the houses stand: its land and its holdings weigh
// most, its vassals their worth, and its treasury a tenth of what it holds.
inline constexpr int kTotalPerFief = 5;      // each cell of fief
inline constexpr int kTotalPerVillage = 20;  // beside its cell's share of the fief
inline constexpr int kTotalPerTown = 40;
inline constexpr int kTotalPerCastle = 100;
inline constexpr int kDucatsPerTotal = 10;  // ducats for a point of the total
[[nodiscard]] constexpr int houseTotalOf(int strength, int ducats, int fief, int villages,
                                         int towns, int castles) {
    return strength + kTotalPerFief * fief + kTotalPerVillage * villages + kTotalPerTown * towns +
           kTotalPerCastle * castles + ducats / kDucatsPerTotal;
}

// Alliances (difficulty 3 and up): the share of all totals above which the
// leading house makes the others ally against it, when this many are in play.
inline constexpr int kLeaderSharePercent = 40;
inline constexpr int kHousesForLeague = 3;
// A computer house breaks with an ally whose total is more than this many times its own.
inline constexpr int kAllyTooStrong = 2;

// News: the dispatches one year keeps.
inline constexpr int kMaxDispatches = 512;

// The computer houses' measures.
inline constexpr int kChateauReserve = 40;   // ducats kept beyond the chateau's price
inline constexpr int kUrbanReserve = 80;     // ducats kept beyond a village's or town's price
inline constexpr int kRecruitReserve = 30;   // ducats never spent on recruits
inline constexpr int kRecruitsPerNoble = 3;  // recruits beside one noble in a year
inline constexpr int kThreatRange = 4;       // an enemy this near a noble calls for archers
inline constexpr int kSiegeRange = 8;        // an enemy town or castle this near calls for siege

// clang-format off
// How far a computer house's vassal looks for a target, by kind (0: it holds).
//                                              -  duke baron knight yeoman archer siege caravan wizard
inline constexpr std::array<int16_t, 9> targetReach{0, 0,    2,    6,     5,     4,     8,    0,      0};
// clang-format on

// The worth of a target cell to a computer house's vassal, before it is divided
// by one more than the distance.
inline constexpr int kWorthBeatableEnemy = 40;  // plus the enemy's worth / 10
inline constexpr int kWorthDefence = 20;  // more, when the enemy stands by a holding of the house
inline constexpr int kWorthEnemyVillage = 30;
inline constexpr int kWorthEnemyWalls = 50;  // a town or castle, for a siege
inline constexpr int kWorthFreeLand = 10;
inline constexpr int kWorthEnemyLand = 6;

}  // namespace seneschal
