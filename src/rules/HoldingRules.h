// The rules of the chateau and the urban areas around it, on the game state
// alone: where a chateau may be founded, where the next village or town goes,
// and what building it changes. Keys C, V and R (Holdings) and the year's
// computer houses both build through these.
#pragma once

#include "rules/WorkRules.h"
#include "state/GameState.h"
#include "state/MapCell.h"

namespace seneschal {

// Keys C, V and R are refused at difficulty 1.
[[nodiscard]] bool holdingsOpen(int difficulty);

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

// Key C as a whole at a cell: the difficulty, workRefusal (a duke or baron of
// the house on or next to the cell, the price), then chateauRefusal.
struct ChateauPlan {
    bool open = true;
    WorkRefusal work = WorkRefusal::none;
    ChateauRefusal chateau = ChateauRefusal::none;
    [[nodiscard]] bool allowed() const {
        return open && work == WorkRefusal::none && chateau == ChateauRefusal::none;
    }
};
[[nodiscard]] ChateauPlan planChateau(const GameState& game, int house, int row, int col);
// Founds the house's chateau on the cell: the castle, the price, the holding.
void foundChateau(GameState& game, int house, int row, int col);

// The next urban work of a house: the village or town to build and its place,
// or why there is none.
enum class UrbanRefusal { none, needChateau, atMaximum, noRoom };
struct UrbanPlan {
    bool open = true;                      // planUrbanWork's: holdingsOpen
    WorkRefusal work = WorkRefusal::none;  // planUrbanWork's: workRefusal
    UrbanRefusal refusal = UrbanRefusal::none;
    int building = 0;  // kVillage or kTown
    MapCell place{0, 0};
    [[nodiscard]] bool allowed() const {
        return open && work == WorkRefusal::none && refusal == UrbanRefusal::none;
    }
};
[[nodiscard]] UrbanPlan planUrbanArea(const GameState& game, int house);
// Keys V (kWorkVillage) and R (kWorkUrban) as a whole: the difficulty,
// workRefusal (for R a vassal of the house on or next to the cell, which V
// does not ask; the price of either, a village's), then planUrbanArea.
[[nodiscard]] UrbanPlan planUrbanWork(const GameState& game, int house, int code, int row, int col);
// Builds the plan: the terrain, its price (a village's or a town's, whichever
// is built) and the house's urban holdings.
void buildUrbanArea(GameState& game, int house, const UrbanPlan& plan);

}  // namespace seneschal
