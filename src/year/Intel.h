// What a computer house knows at its turn, and no more: the cells its vassals
// see (the sight a player's house has at its turn), the enemy vassals it sees
// there (by kind only close up; farther off by their house's initial alone,
// and not at all in forest), and what the houses' tables show every player
// (each house's strength, fief, treasury and holdings, and its count of
// dukes, barons, knights, yeomen and archers).
#pragma once

#include <array>
#include <cstdint>

#include "state/GameState.h"
#include "state/MapCell.h"
#include "state/RuleTables.h"
#include "state/SightLayer.h"

namespace seneschal {

struct SeenVassal {
    int16_t row = 0;
    int16_t col = 0;
    int16_t house = 0;
    int16_t kind = 0;   // 0: seen only from afar, its kind unknown
    int16_t worth = 0;  // its worth, or the worth its house's vassals have on average
};

struct HouseView {
    int house = 0;
    // What it sees, as the orders phase's map view would show it (kUnseen,
    // kSeen, kSeenClose).
    SightLayer sight{};
    std::array<SeenVassal, kRecords> enemies{};
    int enemyCount = 0;
    // For each cell, one more than the index of the enemy seen there; 0 for none.
    std::array<int16_t, kMapCells> enemyAt{};
    // The worth of the enemies seen within kThreatRange of each cell, summed.
    std::array<int16_t, kMapCells> threat{};
    // Steps, in king's moves round what the house knows cannot be crossed, from
    // each cell to the nearest land it could take (nobody's or an enemy's, seen,
    // or a cell it does not see): where vassals with nothing better go.
    std::array<int16_t, kMapCells> frontier{};
    // The same to the nearest seen land of the house the campaign goes against
    // (Campaign.h); all far when it goes against nobody.
    std::array<int16_t, kMapCells> front{};
    // The cells of each column of the map (bit r for row r) the house does not
    // know it cannot cross, as far as it sees: neither ground no one crosses
    // nor an ally's land. The fields above go through these alone.
    std::array<uint64_t, kMaxMapCols> open{};
    // The land of each house (0: nobody's) that the house sees and that can
    // be crossed, and the cells it does not see, as cells of each column like
    // open: where the front starts and the campaign looks.
    std::array<std::array<uint64_t, kMaxMapCols>, kHouseSlots> seenLand{};
    std::array<uint64_t, kMaxMapCols> unseen{};
};

// How far a field counts a cell it cannot reach.
inline constexpr int16_t kFar = 32000;

// Fills view.front for the campaign against the house enemy (0: none), on the
// view surveyHouse has just filled.
void markFront(const GameState& game, int enemy, HouseView& view);

// Looks over the map as the house's vassals see it at the start of the year.
void surveyHouse(const GameState& game, int house, HouseView& view);

[[nodiscard]] inline bool seen(const HouseView& view, MapCell cell) {
    return view.sight[cellIndex(cell.row, cell.col)] != 0;
}
// The enemy seen on the cell, or nullptr.
[[nodiscard]] inline const SeenVassal* enemyOn(const HouseView& view, MapCell cell) {
    const int i = view.enemyAt[cellIndex(cell.row, cell.col)];
    return i == 0 ? nullptr : &view.enemies[i - 1];
}
// The owner of a seen cell's land; -1 for a cell the house does not see.
[[nodiscard]] inline int seenOwner(const GameState& game, const HouseView& view, MapCell cell) {
    if (!seen(view, cell)) return -1;
    return ownerOf(game.occupantAt(cell.row, cell.col));
}
// Whether the house sees a vassal of another house on the cell, ally or not.
[[nodiscard]] inline bool seenStranger(const GameState& game, const HouseView& view, MapCell cell) {
    const int i = cellIndex(cell.row, cell.col);
    if (view.sight[i] == 0) return false;
    const int code = game.occupant[i];
    if (kindOf(code) == kNoVassal || ownerOf(code) == view.house) return false;
    return view.sight[i] == kSeenClose || game.terrain[i] != kForest;
}

}  // namespace seneschal
