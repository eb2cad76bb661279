// What must hold between any two keys of a phase on a sound state: the map and
// the vassal lists agree, the lists are in position order, every value is in
// its range, and a treasury moves only by a price of the rules.
#pragma once

#include <array>
#include <string>

#include "state/GameState.h"

namespace seneschal::fuzz {

// A failure as one line, or empty when everything holds.
std::string checkInvariants(const GameState& game);

// Remembers the treasuries and says whether the change since the last look is
// one the rules allow (a price, or nothing).
class TreasuryWatch {
  public:
    explicit TreasuryWatch(const GameState& game) { remember(game); }
    std::string check(const GameState& game);

  private:
    void remember(const GameState& game) { ducats_ = game.ducats; }
    HouseArray ducats_{};
};

}  // namespace seneschal::fuzz
