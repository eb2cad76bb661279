// A computer house's campaign: the cell its vassals march on when nothing
// nearer is worth their while, chosen from what the house sees.
#pragma once

#include "state/GameState.h"
#include "state/MapCell.h"
#include "state/YearTables.h"
#include "year/Intel.h"

namespace seneschal {

struct Campaign {
    bool any = false;
    MapCell goal{0, 0};
    int enemy = 0;  // the house it goes against, 0 for nobody's land or the unseen
};

// The goal: the seen land of the house it goes against (the nearest other
// house's land, or at levels that pick their enemy the weakest house whose land
// it sees) nearest its seat (its duke, else its first noble, else its first
// vassal); without such land the nearest nobody's land it sees, else the
// nearest cell it does not see. Ground no one crosses and allies' land are
// never the goal. The view is the one surveyHouse has just filled: its sets of
// the land seen and the cells unseen are what the goal is looked for among.
void chooseCampaign(const GameState& game, const HouseView& view, const LevelPlay& play,
                    Campaign& campaign);

// The house's seat: its duke, else its first baron or knight, else its first
// vassal; false when it has none.
bool houseSeat(const GameState& game, int house, MapCell& seat);

}  // namespace seneschal
