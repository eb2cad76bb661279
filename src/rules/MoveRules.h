// The rules of move orders, on the game state alone: which vassal key 0 may
// order, the target of a direction and a distance, and the wizard's own move.
// Key 0 (MoveOrders), the year's computer wizards and programs with no screen
// all order through these.
#pragma once

#include "platform/Random.h"
#include "state/GameState.h"
#include "state/MapCell.h"

namespace seneschal {

// The direction digit that holds position; no distance goes with it.
inline constexpr int kHoldDirection = 5;
// The direction stored for a wizard's own move: no key gave one, and 0 cannot be
// taken for a keypad digit by whoever reads the order.
inline constexpr int kNoDirection = 0;

// Why key 0 gives no order for the vassal on a cell, in the order it tests:
// the cell is not the house's land, no vassal stands on it, the house's list
// does not hold it (a damaged list), it is a wizard that has its own move
// already; then the answers: a direction or a distance that is not 1 to 9 (no
// distance is asked for a hold).
enum class OrderRefusal {
    none,
    notOwnLand,
    noVassal,
    notListed,
    wizardHasMove,
    badDirection,
    badDistance
};

// What key 0 finds on the cell before it asks anything: its refusal (up to
// wizardHasMove), the vassal's kind as the cell shows it and its record.
struct OrderCheck {
    OrderRefusal refusal = OrderRefusal::none;
    int kind = 0;
    int vassal = 0;  // 0 unless the house's list holds it
};
[[nodiscard]] OrderCheck checkOrder(const GameState& game, int house, int row, int col);

// A digit key 0 takes for a direction or a distance: 1 to 9.
[[nodiscard]] constexpr bool isOrderDigit(int digit) {
    return digit >= 1 && digit <= 9;
}

// The cell an order in the direction (a keypad digit 1..9) over the distance
// aims at from vassal v's cell, wrapped into the map: the vassal's own cell for
// a hold, whatever the distance, and for a digit that is no direction.
[[nodiscard]] MapCell orderTarget(const GameState& game, int v, int direction, int distance);
// Gives vassal v the order: its target and the direction it was given in.
void setMoveOrder(GameState& game, int v, MapCell target, int direction);

// The target a wizard chooses for its own move from its cell: two draws of the
// generator, up to 10 rows up or 9 down and 15 columns left or 14 right.
[[nodiscard]] MapCell wizardOwnTarget(const GameState& game, Random& random, int row, int col);
// Wizard v draws its own move and takes it as its order, with no direction.
void orderWizard(GameState& game, Random& random, int v);

// Key 0 as a whole for the vassal of the house on a cell: every refusal in
// the key's order, then the order. A wizard draws its own move (the direction
// and the distance are not looked at); a hold needs no distance.
OrderRefusal giveOrder(GameState& game, Random& random, int house, int row, int col, int direction,
                       int distance);

}  // namespace seneschal
