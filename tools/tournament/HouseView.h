// What a house sees of the map at its turn of the orders phase, and nothing
// more: the reference players read the map through this alone. A cell out of
// sight shows nothing; a cell in sight shows its terrain and its owner; another
// house's vassal shows as its house's mark from afar (hidden in forest) and by
// its kind only close up, as the map view draws it.
#pragma once

#include <array>
#include <cstdint>

#include "state/GameState.h"
#include "state/MapCell.h"
#include "state/SightLayer.h"

namespace seneschal::tournament {

// A cell as the house's map shows it.
struct SeenCell {
    int8_t level = kUnseen;   // kUnseen, kSeen or kSeenClose
    int16_t terrain = -1;     // -1 out of sight
    int16_t owner = -1;       // the land's house, 0 nobody's; -1 out of sight
    int16_t vassalHouse = 0;  // the house of a vassal shown there, 0 none shown
    int16_t vassalKind = 0;   // its kind when it is known (close up, or the house's own)
};

class HouseView {
  public:
    // The house's sight as the orders phase computes it when the house's turn begins.
    HouseView(const GameState& game, int house);

    [[nodiscard]] int house() const { return house_; }
    [[nodiscard]] int rows() const { return rows_; }
    [[nodiscard]] int cols() const { return cols_; }
    [[nodiscard]] const SeenCell& at(MapCell cell) const {
        return cells_[cellIndex(cell.row, cell.col)];
    }
    [[nodiscard]] bool seen(MapCell cell) const { return at(cell).level != kUnseen; }
    // The cell at a step from another, across the wrapping edges.
    [[nodiscard]] MapCell wrap(int row, int col) const;
    [[nodiscard]] int distance(MapCell a, MapCell b) const;

  private:
    int house_ = 0;
    int rows_ = 0;
    int cols_ = 0;
    std::array<SeenCell, kMapCells> cells_{};
};

}  // namespace seneschal::tournament
