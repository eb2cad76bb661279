// The orders of a computer house's vassals. Each is an order a player could
// give with key 0: a direction and a distance of 1 to 9 cells, or hold (a
// wizard draws its own move). A vassal weighs the places along the eight lines
// as far as its kind looks and its year's points reach (docs/year.md): the
// land it would claim on the way, what it would find at the end, how much
// nearer the house's campaign it would stand and the danger there. Attacks are
// planned first, for the whole house, so that the vassals beside a target stay
// to support the attack.
#pragma once

#include "year/Campaign.h"
#include "year/Intel.h"
#include "year/Year.h"

namespace seneschal {

void orderHouse(Year& year, int house, const HouseView& view, const Campaign& campaign);

// Gives vassal v the order of key 0 with the direction digit (5 holds) and the
// distance 1..9, as key 0 stores it.
void giveKeyOrder(GameState& game, int v, int digit, int distance);

}  // namespace seneschal
