#include "rules/WorkRules.h"

#include "state/MapCell.h"
#include "state/Numbers.h"
#include "state/RuleTables.h"

namespace seneschal {

int workPrice(int code) {
    return code >= 0 && code < static_cast<int>(workCost.size()) ? workCost[code] : 0;
}

namespace {

// Only a duke or a baron may found a chateau; any vassal will do for the other works.
int kindLimit(int code) {
    return code == kWorkChateau ? kBaron : 9;
}

}  // namespace

WorkRefusal workRefusal(const GameState& game, int house, int code, int row, int col) {
    if (code != kWorkVillage && !houseVassalNear(game, house, row, col, kindLimit(code))) {
        return WorkRefusal::noVassalNear;
    }
    return game.ducats[house] < workPrice(code) ? WorkRefusal::tooFewDucats : WorkRefusal::none;
}

void workCell(GameState& game, int house, int code, int row, int col, int terrain) {
    game.terrainAt(row, col) = static_cast<int16_t>(terrain);
    int16_t& ducats = game.ducats[house];
    ducats = sat16(ducats - workPrice(code));
}

}  // namespace seneschal
