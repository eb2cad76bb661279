/*
 * Lets a scripted player act for one house by passing its commands to the game's rules. A command
 * asks the rules first, through a plan or a returned refusal, and answers whether it took effect.
 * Recruiting and elevating share one count of noble commands, kept for the life of the Desk, so a
 * new turn needs a new Desk.
 */
#include "tournament/Desk.h"

#include "rules/ElevationRules.h"
#include "rules/HoldingRules.h"
#include "rules/MoveRules.h"
#include "rules/RecruitRules.h"
#include "rules/SiegeRules.h"
#include "state/RuleTables.h"

namespace seneschal::tournament {

namespace {

class QuietListReports final : public ListReports {};

}  // namespace

// The game and the random source are held by reference and must outlive the Desk.
Desk::Desk(GameState& game, int house, Random& random)
    : game_(game), house_(house), random_(random), view_(game, house) {}

int Desk::difficulty() const {
    return game_.difficulty;
}

int Desk::ducats() const {
    return game_.ducats[house_];
}

// A kind outside 1..kKindSlots - 1 costs 0 here, so a wrong kind never reads outside the price
// table.
int Desk::recruitCost(int kind) const {
    return kind >= 1 && kind < kKindSlots ? game_.recruitCost[kind] : 0;
}

int Desk::nobleCommandsLeft() const {
    return kNobleCommandsPerYear - nobleCommands_;
}

std::vector<OwnVassal> Desk::vassals() const {
    std::vector<OwnVassal> own;
    const VassalTable& t = game_.vassals;
    int v = t.next[house_];
    // The house's own slot heads a linked list that ends at 0. The step count stops the walk even
    // if the links formed a ring, and the range test keeps v inside the table.
    for (int steps = 0; v > 0 && v < kRecords && steps < kRecords; ++steps, v = t.next[v]) {
        // A negative order row marks a vassal that has no order yet.
        own.push_back({t.kind[v], {t.row[v], t.col[v]}, t.orderRow[v] >= 0});
    }
    return own;
}

bool Desk::hasChateau() const {
    return seneschal::hasChateau(game_, house_);
}

bool Desk::order(MapCell at, int direction, int distance) {
    return giveOrder(game_, random_, house_, at.row, at.col, direction, distance) ==
           OrderRefusal::none;
}

bool Desk::recruit(MapCell cell, int kind) {
    QuietListReports reports;
    const Recruit r =
        seneschal::recruit(game_, house_, kind, cell.row, cell.col, nobleCommands_, reports);
    // Key A spends the command once the knight is chosen, paid for or not.
    if (r.cell == RecruitRefusal::none && usesNobleCommand(kind) &&
        (r.kind == KindRefusal::none || r.kind == KindRefusal::tooFewDucats))
        ++nobleCommands_;
    // Success is judged by the record number, apart from the count above, which also rises for a
    // knight the house could not pay for.
    return r.record != 0;
}

bool Desk::foundChateau(MapCell cell) {
    if (!planChateau(game_, house_, cell.row, cell.col).allowed()) return false;
    seneschal::foundChateau(game_, house_, cell.row, cell.col);
    return true;
}

bool Desk::growUrbanArea() {
    // This work names no cell, so zeros are passed where growUrbanAreaNear passes the cursor's
    // cell.
    const UrbanPlan plan = planUrbanWork(game_, house_, kWorkVillage, 0, 0);
    if (!plan.allowed()) return false;
    buildUrbanArea(game_, house_, plan);
    return true;
}

bool Desk::growUrbanAreaNear(MapCell cell) {
    const UrbanPlan plan = planUrbanWork(game_, house_, kWorkUrban, cell.row, cell.col);
    if (!plan.allowed()) return false;
    buildUrbanArea(game_, house_, plan);
    return true;
}

bool Desk::elevate(MapCell cell) {
    // The count goes into the plan so that the rules can weigh the commands already spent. It
    // rises only after an elevation goes through; a refused one costs nothing.
    const ElevationPlan plan = planElevation(game_, house_, cell.row, cell.col, nobleCommands_);
    if (plan.refusal != ElevationRefusal::none) return false;
    seneschal::elevate(game_, house_, plan);
    ++nobleCommands_;
    return true;
}

bool Desk::convertSiege(MapCell cell) {
    const SiegePlan plan = planSiegeWork(game_, house_, cell.row, cell.col);
    if (!plan.allowed()) return false;
    seneschal::convertSiege(game_, house_, plan);
    return true;
}

}  // namespace seneschal::tournament
