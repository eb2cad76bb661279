// The greedy reference player's measures: what it keeps back, what it
// recruits, and what a cell on a vassal's way is worth to it. Its choices are
// made from its house's sight alone and given at the keys (Desk.h).
#pragma once

namespace seneschal::tournament::greedy {

// Ducats kept back from recruits, and beyond a holding's price.
inline constexpr int kRecruitReserve = 20;
inline constexpr int kVillageReserve = 60;
// An enemy vassal this near a noble calls for archers; walls this near for a siege engine.
inline constexpr int kThreatRange = 5;
inline constexpr int kWallsRange = 9;
// Archers wanted for each noble when threatened, and knights for each this many vassals.
inline constexpr int kArchersPerNoble = 2;
inline constexpr int kVassalsPerKnight = 4;
// Yeomen are recruited while the cells it does not hold are this many times their number.
inline constexpr int kCellsPerYeoman = 3;
// The most vassals it keeps, leaving records for the recruits it may need later.
inline constexpr int kMostVassals = 120;
// An enemy it remembers holding this few cells holds walls: a siege engine is wanted.
inline constexpr int kLastCells = 6;
// The most siege engines it keeps.
inline constexpr int kMostSieges = 2;

// The worth of a cell a vassal walks onto, before the chance of getting there.
inline constexpr double kFreeLand = 10;
inline constexpr double kEnemyLand = 12;
inline constexpr double kUnseenLand = 6;
inline constexpr double kEnemyVillage = 40;
inline constexpr double kEnemyWalls = 80;  // a town or castle, stormed with a siege engine
// A cell another vassal of the house already goes over counts this share.
inline constexpr double kTakenShare = 0.15;
// A fight won is worth twice the enemy's worth (its strength lost, and the
// land it would have taken), its cell and a bonus; lost, the vassal's worth.
inline constexpr double kFightGain = 2.0;
inline constexpr double kCaptureBonus = 15;
inline constexpr double kFightLoss = 1.0;
// An enemy vassal seen from afar, kind unknown: the chance a knight beats it
// and what it is worth.
inline constexpr double kUnknownWinChance = 0.6;
inline constexpr double kUnknownWorth = 25;
// Ending the year within reach of an enemy that outweighs the vassal costs
// this share of the vassal's worth.
inline constexpr double kDangerShare = 0.6;
inline constexpr int kDangerRange = 2;
// A vassal whose best way is worth less than this marches on the enemy instead.
inline constexpr double kIdleWorth = 1;

}  // namespace seneschal::tournament::greedy
