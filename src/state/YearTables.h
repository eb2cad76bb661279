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
//                              clear forest stream mount marsh fire stumps ramp clear2 vill town
//                              castle
// wayCost:                     22    40     89     67    125   80   25     160  -      50   80 100
inline constexpr std::array<int16_t, kTerrainCodes> wayCost = makeWayCost();
// wayCost's tenths in a point of a vassal's allowance.
inline constexpr int kWayCostPerPoint = 10;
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
inline constexpr int kPayDivisor = 5;      // a vassal's yearly pay: its price / 5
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
inline constexpr int kLeaderSharePercent = 60;
inline constexpr int kHousesForLeague = 3;
// A computer house breaks with an ally whose total is more than this many times its own.
inline constexpr int kAllyTooStrong = 2;

// A house that holds this many thirds of all the land the houses in play hold
// wins, once its land is at least the map's cells over kDominionMapShare.
inline constexpr int kDominionThirds = 2;
inline constexpr int kDominionMapShare = 3;

// News: the dispatches one year keeps.
inline constexpr int kMaxDispatches = 512;

// The computer houses' measures.
inline constexpr int kChateauReserve = 40;    // ducats kept beyond the chateau's price
inline constexpr int kUrbanAreasPerYear = 4;  // villages and towns it builds in a year at most
inline constexpr int kThreatRange = 4;        // an enemy this near a noble or holding threatens it
inline constexpr int kSiegeRange = 9;         // enemy walls this near a noble call for a siege
inline constexpr int kSiegeEngines = 2;       // the most siege engines a house keeps
inline constexpr int kWizardTreasury = 400;   // ducats above which it takes a wizard (difficulty 4)
inline constexpr int kNoblesToRecruitBeside = 3;  // below it a house at peace takes knights too
inline constexpr int kYearsOfShortfall = 5;       // a treasury that bears a recruit's pay so long
// A duke and a baron as its heir, at the levels that elevate.
inline constexpr int kLordsWanted = 2;
inline constexpr int kHeirReserve = 60;      // ducats kept beyond the baron's price
inline constexpr int kVassalsPerKnight = 4;  // a house at peace keeps a knight for so many vassals
// The game's last years, in which the levels that spend out spend all they
// have, and the recruits they then take beside each noble.
inline constexpr int kYearsToSpendOut = 1;
inline constexpr int kRecruitsPerNobleAtTheEnd = 8;

// The levels a computer house plays at (docs/playing.md): what each level's
// houses do beyond what every level does (take land, fight what they can beat,
// build and recruit by the keys' rules and prices).
struct LevelPlay {
    bool judgesOdds;      // attacks only at good odds, with the support round the target counted
    bool answersThreats;  // archers and guards where enemies close on its nobles and holdings
    bool gathers;        // gathers round an enemy noble or holding worth taking, to attack together
    bool picksItsEnemy;  // marches on the weakest house it knows of, not the nearest land
    bool elevates;       // raises a knight to baron as its duke's heir when enemies come near
    bool archersMarch;   // sends its archers with the campaign, not only round its nobles
    bool spendsOut;      // spends its treasury on vassals in the game's last year
    bool storms;         // turns a yeoman at enemy walls into a siege engine (key S)
    int16_t reserve;     // ducats it keeps back from recruits
    int16_t urbanReserve;  // ducats it keeps beyond a village's or town's price
    int16_t attackOdds;   // the least chance of winning, in percent, it attacks at (when it judges)
    int16_t lookPercent;  // how far it looks, in percent of what its vassals could look over
    int16_t knightsPerYear;    // knights it recruits in a year, of its two noble commands
    int16_t recruitsPerNoble;  // recruits it takes beside one noble in a year
    int16_t enemyCell;         // what another house's cell taken on the way is worth to it
};
// clang-format off
//                                      odds  threat gather enemy elevate archers spends storms reserve urban odds look knights recruits enemy cell
inline constexpr std::array<LevelPlay, 5> levelPlay{{
    {},
    /* 1 timid    */ {false, true,  false, false, false, false, false, false, 80,     60,   0,   70,  1,      4,       12},
    /* 2 steady   */ {true,  true,  false, false, false, false, false, false, 50,     100,  60,  100, 1,      3,       12},
    /* 3 cunning  */ {true,  true,  true,  true,  false, true,  true,  true,  30,     150,  55,  100, 2,      5,       16},
    /* 4 ruthless */ {true,  true,  true,  true,  true,  true,  true,  true,  20,     300,  50,  100, 2,      8,       30},
}};
// clang-format on

// What a computer house's vassal of each kind goes for, and how far it looks
// along the eight lines a key 0 order can take (at most 9 cells).
struct KindAim {
    int16_t reach;       // cells along a line it looks at (0: it holds, or moves on its own)
    bool attacks;        // goes for enemy vassals it can beat
    bool claims;         // takes free and enemy land on its way
    bool takesHoldings;  // goes for enemy villages (and walls, beside a siege engine)
    bool marches;        // with nothing better, marches on the house's campaign
};
// clang-format off
inline constexpr std::array<KindAim, 9> kindAim{{
    //             reach attacks claims holdings marches
    {},
    /* duke    */ {1,    true,   false, false,   false},
    /* baron   */ {2,    true,   false, false,   false},
    /* knight  */ {9,    true,   true,  true,    true},
    /* yeoman  */ {9,    true,   true,  true,    true},
    /* archer  */ {6,    false,  false, false,   true},  // with the campaign, at levels that send them,
    /* siege   */ {9,    false,  false, true,    true},
    /* caravan */ {0,    false,  false, false,   false},
    /* wizard  */ {0,    false,  false, false,   false},
}};
// clang-format on

// What a cell is worth to a computer house's vassal going there, as it weighs
// the eight lines of its orders.
inline constexpr int kValueFreeCell = 10;   // nobody's land claimed on the way
inline constexpr int kValueUnseenCell = 6;  // a cell its house cannot see: to look
inline constexpr int kValueVillage = 60;    // an enemy village taken
inline constexpr int kValueWalls = 140;     // an enemy town or castle taken
inline constexpr int kValueNoble = 120;     // more for capturing a duke, baron or knight
inline constexpr int kValueSiegePost = 90;  // a siege engine beside enemy walls
inline constexpr int kValueGather = 25;     // a cell beside an enemy noble worth taking
inline constexpr int kValueGuard = 30;      // a cell beside a threatened noble of its own
inline constexpr int kValueHome = 100;      // the duke in its chateau
inline constexpr int kMarchPerCell = 3;     // each cell nearer the campaign's goal
inline constexpr int kDangerPercent = 60;
inline constexpr int kValueLordThreat = 150;  // more for an enemy within kLordGuardRange of a lord
inline constexpr int kLordGuardRange = 3;
inline constexpr int kValueCover = 60;  // a baron on ground where a shot is least likely
inline constexpr int kLordThreatPercent =
    50;  // of the threat on a baron's cell, to keep away     // an archer's shot and a step
inline constexpr int kLordsGuarded = 8;  // the lords a house looks after, in list order   // of its
                                         // own worth, standing next to a stronger enemy

}  // namespace seneschal
