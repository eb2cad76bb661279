// The classic reference player's own copy of the year's figures and helpers as
// they stood when it was frozen (the computer houses of the year as of the
// tournament's first version). Frozen on purpose: the year's own tables and
// helpers change as the computer houses and the year's rules improve, and the
// classic player must not change with them, so that every tournament measures
// progress against the same opponent. Only the rules of the keys (recruiting,
// holdings, a wizard's move) are shared with the game, since those are the
// orders phase's and stay as they are. Do not tune anything here.
#pragma once

#include <array>
#include <cstdint>

#include "state/GameState.h"
#include "state/MapCell.h"
#include "state/Numbers.h"
#include "state/RuleTables.h"

namespace seneschal::tournament::classic {

// clang-format off
// The ground's defence in a fight, percent, by terrain, as the year had it.
//                                       clear forest stream mount marsh fire stumps ramp clear2 vill town castle
inline constexpr std::array<int16_t, kTerrainCodes> groundDefence{
                                         100,  125,   100,   150,  100,  100, 100,   175, 100,   150, 175, 200};
// Cells of fief each holding of the terrain needs for its upkeep.
inline constexpr std::array<int16_t, kTerrainCodes> holdingUpkeep{
                                         0,    0,     0,     0,    0,    0,   0,     0,   0,     4,   6,   10};
// How far a vassal looks for a target, by kind (0: it holds).
//                                              -  duke baron knight yeoman archer siege caravan wizard
inline constexpr std::array<int16_t, 9> targetReach{0, 0,    2,    6,     5,     4,     8,    0,      0};
// clang-format on

inline constexpr int kArcherRange = 2;
inline constexpr int kChateauReserve = 40;
inline constexpr int kUrbanReserve = 80;
inline constexpr int kRecruitReserve = 30;
inline constexpr int kRecruitsPerNoble = 3;
inline constexpr int kThreatRange = 4;
inline constexpr int kSiegeRange = 8;
inline constexpr int kWorthBeatableEnemy = 40;
inline constexpr int kWorthDefence = 20;
inline constexpr int kWorthEnemyVillage = 30;
inline constexpr int kWorthEnemyWalls = 50;
inline constexpr int kWorthFreeLand = 10;
inline constexpr int kWorthEnemyLand = 6;

[[nodiscard]] constexpr bool holdingTerrain(int terrain) {
    return terrain == kVillage || terrain == kTown || terrain == kCastle;
}
[[nodiscard]] constexpr bool walledTerrain(int terrain) {
    return terrain == kTown || terrain == kCastle;
}

[[nodiscard]] inline bool inGame(const GameState& game, int house) {
    return house >= 1 && house <= housesInPlay(game) && game.standing[house] >= 1;
}
[[nodiscard]] inline bool allied(const GameState& game, int a, int b) {
    if (game.difficulty < 3 || a == b || a < 1 || b < 1 || a > kMaxHouses || b > kMaxHouses) {
        return false;
    }
    return game.allianceOf(a, b) > 0 || game.allianceOf(b, a) > 0;
}
[[nodiscard]] inline bool enemyOf(const GameState& game, int house, int other) {
    return other != 0 && other != house && !allied(game, house, other);
}
[[nodiscard]] inline int worthOf(const GameState& game, int kind) {
    if (kind < kDuke || kind > kWizard) return 1;
    return game.recruitCost[kind] < 1 ? 1 : game.recruitCost[kind];
}

// The square of cells within reach of a cell, row by row from the top, each
// row from the left, wrapped as the scan goes; stops when found returns true.
template <typename Found>
bool findInSquare(const GameState& game, MapCell centre, int reach, Found found) {
    const int rows = game.mapRows;
    const int cols = game.mapCols;
    const int firstCol = wrapIndex(centre.col - reach, cols);
    int r = wrapIndex(centre.row - reach, rows);
    for (int i = -reach; i <= reach; ++i) {
        int c = firstCol;
        for (int j = -reach; j <= reach; ++j) {
            if (found(MapCell{r, c})) return true;
            if (++c == cols) c = 0;
        }
        if (++r == rows) r = 0;
    }
    return false;
}
template <typename Visit>
void forEachInSquare(const GameState& game, MapCell centre, int reach, Visit visit) {
    (void)findInSquare(game, centre, reach, [&](MapCell cell) {
        visit(cell);
        return false;
    });
}

[[nodiscard]] inline bool siegeBeside(const GameState& game, int house, MapCell cell) {
    const int16_t siege = static_cast<int16_t>(occupantCode(house, kSiege));
    return findInSquare(game, cell, 1, [&](MapCell w) {
        return (w.row != cell.row || w.col != cell.col) && game.occupantAt(w.row, w.col) == siege;
    });
}

}  // namespace seneschal::tournament::classic
