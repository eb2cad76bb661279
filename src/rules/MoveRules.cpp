#include "rules/MoveRules.h"

#include <algorithm>
#include <cmath>

#include "state/ListUpkeep.h"
#include "state/RuleTables.h"

namespace seneschal {

OrderCheck checkOrder(const GameState& game, int house, int row, int col) {
    OrderCheck check;
    const int code = game.occupantAt(row, col);
    check.kind = kindOf(code);
    if (ownerOf(code) != house) {
        check.refusal = OrderRefusal::notOwnLand;
    } else if (check.kind == kNoVassal) {
        check.refusal = OrderRefusal::noVassal;
    } else {
        check.vassal = findInList(game, house, row, col).record;
        if (check.vassal == 0) {
            check.refusal = OrderRefusal::notListed;
        } else if (check.kind == kWizard && game.vassals.orderRow[check.vassal] >= 0) {
            // A wizard draws its own move once; while it has one, the key does nothing.
            check.refusal = OrderRefusal::wizardHasMove;
        }
    }
    return check;
}

MapCell orderTarget(const GameState& game, int v, int direction, int distance) {
    const VassalTable& t = game.vassals;
    if (!isOrderDigit(direction)) return wrapCell(game, t.row[v], t.col[v]);
    if (direction == kHoldDirection) distance = 0;
    return wrapCell(game, t.row[v] + dirRowStep[direction] * distance,
                    t.col[v] + dirColStep[direction] * distance);
}

void setMoveOrder(GameState& game, int v, MapCell target, int direction) {
    VassalTable& t = game.vassals;
    t.orderRow[v] = static_cast<int16_t>(target.row);
    t.orderCol[v] = static_cast<int16_t>(target.col);
    t.orderDir[v] = static_cast<int16_t>(direction);
}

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

void orderWizard(GameState& game, Random& random, int v) {
    const VassalTable& t = game.vassals;
    setMoveOrder(game, v, wizardOwnTarget(game, random, t.row[v], t.col[v]), kNoDirection);
}

OrderRefusal giveOrder(GameState& game, Random& random, int house, int row, int col, int direction,
                       int distance) {
    const OrderCheck check = checkOrder(game, house, row, col);
    if (check.refusal != OrderRefusal::none) return check.refusal;
    if (check.kind == kWizard) {
        orderWizard(game, random, check.vassal);
        return OrderRefusal::none;
    }
    if (!isOrderDigit(direction)) return OrderRefusal::badDirection;
    if (direction != kHoldDirection && !isOrderDigit(distance)) return OrderRefusal::badDistance;
    setMoveOrder(game, check.vassal, orderTarget(game, check.vassal, direction, distance),
                 direction);
    return OrderRefusal::none;
}

}  // namespace seneschal
