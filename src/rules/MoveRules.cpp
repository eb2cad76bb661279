#include "rules/MoveRules.h"

#include <algorithm>
#include <cmath>

namespace seneschal {

MapCell wizardOwnTarget(const GameState& game, Random& random, int row, int col) {
    // Up to 10 rows up or 9 down, 15 columns left or 14 right, each value equally
    // likely: the row from the first draw, the column from the second.
    const float x = random.draw();
    const float y = random.draw();
    const int rows = std::min(static_cast<int>(std::floor(20.0F * x)), 19) - 10;
    const int cols = std::min(static_cast<int>(std::floor(30.0F * y)), 29) - 15;
    // A true modulo keeps the target inside maps of any size, even those smaller
    // than the farthest step (10 rows, 15 columns).
    return wrapCell(game, row + rows, col + cols);
}

}  // namespace seneschal
