// A reference player's turn at the keys: what its house's map shows
// (HouseView) and the commands the keys give, each through the rules that key
// reaches, refused where the key would refuse it. A player holding a Desk can
// give no order a key could not give and read no cell its house does not see.
#pragma once

#include <vector>

#include "platform/Random.h"
#include "state/GameState.h"
#include "state/MapCell.h"
#include "tournament/HouseView.h"

namespace seneschal::tournament {

// One of the house's own vassals, as its own map and key N show it.
struct OwnVassal {
    int kind = 0;
    MapCell at{0, 0};
    bool ordered = false;
};

class Desk {
  public:
    // The house's turn begins: its sight is taken now, as the orders phase takes it.
    Desk(GameState& game, int house, Random& random);

    [[nodiscard]] const HouseView& view() const { return view_; }
    [[nodiscard]] int house() const { return house_; }
    [[nodiscard]] int difficulty() const;
    // The treasury, as the ducats line shows it.
    [[nodiscard]] int ducats() const;
    // The prices of the recruits and works, as the help page lists them.
    [[nodiscard]] int recruitCost(int kind) const;
    [[nodiscard]] int nobleCommandsLeft() const;
    // The house's vassals in list order (the order key N walks them in).
    [[nodiscard]] std::vector<OwnVassal> vassals() const;
    // Whether key C would say "Already have a chateau".
    [[nodiscard]] bool hasChateau() const;

    // Key 0 on the vassal at the cell: direction 1..9 and, unless it holds (5),
    // distance 1..9. A wizard takes its own move whatever is typed. False when
    // the key refuses (not the house's vassal, a wizard already moving, a digit
    // out of range).
    bool order(MapCell at, int direction, int distance);
    // Key A on the cell with the kind's digit; false when refused or not paid.
    bool recruit(MapCell cell, int kind);
    // Key C on the cell.
    bool foundChateau(MapCell cell);
    // Key V: the next village or town by the chateau.
    bool growUrbanArea();
    // Key R with the cursor on the cell: the same work, where a vassal of the
    // house stands on or next to the cell.
    bool growUrbanAreaNear(MapCell cell);
    // Key E on the cell: its knight a baron, or its baron the duke.
    bool elevate(MapCell cell);
    // Key S on the cell: its yeoman a siege engine, or its siege engine a yeoman.
    bool convertSiege(MapCell cell);

  private:
    GameState& game_;
    int house_;
    Random& random_;
    HouseView view_;
    int nobleCommands_ = 0;
};

}  // namespace seneschal::tournament
