// The context the classic player's routines share, in place of the year's:
// the state, the classic house's working state and the generator its wizards draw from.
#pragma once

#include "tournament/ClassicPlayer.h"

namespace seneschal::tournament::classic {

struct Classic {
    GameState& game;
    ClassicWork& work;
    Random& random;
};

// The parts of the classic house's orders, in the order playClassic takes them.
void buildForHouse(Classic& year, int house);
void chooseCampaign(Classic& year, int house);
void recruitForHouse(Classic& year, int house);
void giveClassicOrder(Classic& year, int v);

}  // namespace seneschal::tournament::classic
