#include "tournament/Desk.h"

#include "rules/HoldingRules.h"
#include "rules/MoveRules.h"
#include "rules/RecruitRules.h"
#include "rules/WorkRules.h"
#include "state/Numbers.h"
#include "state/RuleTables.h"

namespace seneschal::tournament {

namespace {

constexpr int kHold = 5;
// The stored direction of a wizard's own move: no key gave one.
constexpr int kNoDirection = 0;

class QuietListReports final : public ListReports {};

// The record of the house's vassal on the cell, as key 0 and key A find it.
int recordAt(const GameState& game, int house, MapCell cell) {
    const VassalTable& t = game.vassals;
    int v = t.next[house];
    for (int steps = 0; v > 0 && v < kRecords && steps < kRecords; ++steps, v = t.next[v]) {
        if (t.row[v] == cell.row && t.col[v] == cell.col) return v;
    }
    return 0;
}

}  // namespace

Desk::Desk(GameState& game, int house, Random& random)
    : game_(game), house_(house), random_(random), view_(game, house) {}

int Desk::difficulty() const {
    return game_.difficulty;
}

int Desk::ducats() const {
    return game_.ducats[house_];
}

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
    for (int steps = 0; v > 0 && v < kRecords && steps < kRecords; ++steps, v = t.next[v]) {
        own.push_back({t.kind[v], {t.row[v], t.col[v]}, t.orderRow[v] >= 0});
    }
    return own;
}

bool Desk::hasChateau() const {
    return seneschal::hasChateau(game_, house_);
}

bool Desk::order(MapCell at, int direction, int distance) {
    const int code = game_.occupantAt(at.row, at.col);
    if (ownerOf(code) != house_ || kindOf(code) == kNoVassal) return false;
    const int v = recordAt(game_, house_, at);
    if (v == 0) return false;
    VassalTable& t = game_.vassals;
    MapCell target{};
    int stored = direction;
    if (kindOf(code) == kWizard) {
        if (t.orderRow[v] >= 0) return false;
        target = wizardOwnTarget(game_, random_, t.row[v], t.col[v]);
        stored = kNoDirection;
    } else {
        if (direction < 1 || direction > 9) return false;
        if (direction == kHold) distance = 0;
        if (direction != kHold && (distance < 1 || distance > 9)) return false;
        target = wrapCell(game_, t.row[v] + dirRowStep[direction] * distance,
                          t.col[v] + dirColStep[direction] * distance);
    }
    t.orderRow[v] = static_cast<int16_t>(target.row);
    t.orderCol[v] = static_cast<int16_t>(target.col);
    t.orderDir[v] = static_cast<int16_t>(stored);
    return true;
}

bool Desk::recruit(MapCell cell, int kind) {
    if (recruitRefusal(game_, house_, cell.row, cell.col) != RecruitRefusal::none) return false;
    if (!kindOffered(kind, game_.difficulty)) return false;
    if (kind == kKnight) {
        // The command is spent once the knight is chosen, paid for or not.
        if (nobleCommands_ >= kNobleCommandsPerYear) return false;
        ++nobleCommands_;
    }
    if (game_.ducats[house_] < game_.recruitCost[kind]) return false;
    QuietListReports reports;
    return enlistVassal(game_, house_, kind, cell.row, cell.col, reports) != 0;
}

bool Desk::foundChateau(MapCell cell) {
    if (game_.difficulty <= 1) return false;
    if (workRefusal(game_, house_, kWorkChateau, cell.row, cell.col) != WorkRefusal::none)
        return false;
    const int terrain = game_.terrainAt(cell.row, cell.col);
    if (chateauRefusal(game_, house_, cell.row, cell.col, terrain) != ChateauRefusal::none)
        return false;
    game_.terrainAt(cell.row, cell.col) = kCastle;
    game_.ducats[house_] = sat16(game_.ducats[house_] - workPrice(kWorkChateau));
    addHoldings(game_, house_, kChateauUnit);
    return true;
}

bool Desk::growUrbanArea() {
    if (game_.difficulty <= 1) return false;
    if (workRefusal(game_, house_, kWorkVillage, 0, 0) != WorkRefusal::none) return false;
    const UrbanPlan plan = planUrbanArea(game_, house_);
    if (plan.refusal != UrbanRefusal::none) return false;
    buildUrbanArea(game_, house_, plan);
    return true;
}

bool Desk::growUrbanAreaNear(MapCell cell) {
    if (game_.difficulty <= 1) return false;
    if (workRefusal(game_, house_, kWorkUrban, cell.row, cell.col) != WorkRefusal::none)
        return false;
    const UrbanPlan plan = planUrbanArea(game_, house_);
    if (plan.refusal != UrbanRefusal::none) return false;
    buildUrbanArea(game_, house_, plan);
    return true;
}

}  // namespace seneschal::tournament
