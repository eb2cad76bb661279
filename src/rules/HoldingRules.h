// The rules of the chateau and the urban areas around it, on the game state
// alone: where a chateau may be founded, where the next village or town goes,
// and what building it changes. Keys C, V and R (Holdings) and the year's
// computer houses both build through these.
#pragma once

#include "state/GameState.h"
#include "state/MapCell.h"

namespace seneschal {

// urbanHoldings counts chateaux x 10000 + towns x 100 + villages.
inline constexpr int kChateauUnit = 10000;
inline constexpr int kTownUnit = 100;
inline constexpr int kVillageUnit = 1;

[[nodiscard]] bool hasChateau(const GameState& game, int house);
// The house's chateau: its first castle in row-major order. False when it has none.
[[nodiscard]] bool findChateau(const GameState& game, int house, MapCell& chateau);
// Adds units to the house's urban holdings, saturated.
void addHoldings(GameState& game, int house, int units);

// Half-width of the square around a new chateau that must hold no castle: it
// grows with the map, 5 on a 20 x 20 map and 10 on the largest.
[[nodiscard]] int chateauSpacing(const GameState& game);

// Why a chateau may not be founded on a cell whose terrain is cellTerrain, in
// the order tested: not the house's land; ground that cannot be built on; the
// house has a chateau; a castle within chateauSpacing of the cell.
enum class ChateauRefusal { none, notOwnLand, cannotBuild, alreadyHave, anotherNear };
[[nodiscard]] ChateauRefusal chateauRefusal(const GameState& game, int house, int row, int col,
                                            int cellTerrain);

// The next urban work of a house: the village or town to build and its place,
// or why there is none.
enum class UrbanRefusal { none, needChateau, atMaximum, noRoom };
struct UrbanPlan {
    UrbanRefusal refusal = UrbanRefusal::none;
    int building = 0;  // kVillage or kTown
    MapCell place{0, 0};
};
[[nodiscard]] UrbanPlan planUrbanArea(const GameState& game, int house);
// Builds the plan: the terrain, its price (a village's or a town's, whichever
// is built) and the house's urban holdings.
void buildUrbanArea(GameState& game, int house, const UrbanPlan& plan);

}  // namespace seneschal
