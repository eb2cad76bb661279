// The keys and the rules agree: on small worlds of every kind of cell, each
// key command on each cell changes the state exactly as its rule function does
// on a copy, so that a program with no screen can do what the keys can do, no
// more and no less.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "orders/MoveOrders.h"
#include "orders/Recruiting.h"
#include "reports/Elevation.h"
#include "rules/ElevationRules.h"
#include "rules/ForestRules.h"
#include "rules/HoldingRules.h"
#include "rules/MoveRules.h"
#include "rules/RecruitRules.h"
#include "rules/SiegeRules.h"
#include "state/RuleTables.h"
#include "support/Harness.h"
#include "works/Forest.h"
#include "works/Holdings.h"
#include "works/Siege.h"

namespace seneschal::test {
namespace {

constexpr int kRows = 16;
constexpr int kCols = 18;

// House 1 holds rows 0..7, house 2 rows 9..15, row 8 is nobody's; the
// terrain runs through every code but the castle in a pattern that puts
// each beside the others.
GameState landOf(int difficulty, int ducats) {
    GameState g = makeGame(kRows, kCols, 2);
    g.difficulty = static_cast<int16_t>(difficulty);
    constexpr int kPattern[] = {kClear,    kForest, kStumps, kClear,   kStream,     kForest,
                                kMountain, kClear,  kMarsh,  kVillage, kTown,       kRamparts,
                                kStumps,   kFire,   kForest, kClear,   kSecondClear};
    constexpr int kLength = static_cast<int>(std::size(kPattern));
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const int owner = r < 8 ? 1 : (r > 8 ? 2 : 0);
            setLand(g, r, c, owner, kPattern[(r * 5 + c * 3) % kLength]);
        }
    }
    setLand(g, 12, 9, 2, kCastle);
    g.urbanHoldings[2] = 10000;
    g.ducats[1] = static_cast<int16_t>(ducats);
    return g;
}

void addCommoners(GameState& g) {
    addVassal(g, 1, kYeoman, 1, 14);
    addVassal(g, 1, kYeoman, 7, 10);
    addVassal(g, 1, kArcher, 3, 16);
    addVassal(g, 1, kSiege, 6, 12);
    addVassal(g, 1, kWizard, 0, 0);  // across the corner from (15, 17)
    const int moving = addVassal(g, 1, kWizard, 4, 7);
    g.vassals.orderRow[moving] = 9;
    g.vassals.orderCol[moving] = 9;
    addVassal(g, 2, kKnight, 8, 4);
    addVassal(g, 2, kYeoman, 9, 9);
    addVassal(g, 2, kDuke, 13, 13);
    // Cells that say house 1 has a vassal there that its list does not hold.
    g.occupantAt(4, 4) = static_cast<int16_t>(occupantCode(1, kYeoman));
    g.occupantAt(5, 14) = static_cast<int16_t>(occupantCode(1, kKnight));
}

// No duke, three barons and six knights: a baron may rise, a knight not.
GameState barons() {
    GameState g = landOf(4, 500);
    for (const auto& [r, c] : {std::pair{1, 1}, {4, 10}, {6, 15}}) addVassal(g, 1, kBaron, r, c);
    for (const auto& [r, c] : {std::pair{0, 5}, {2, 8}, {3, 12}, {5, 3}, {6, 6}, {7, 1}}) {
        addVassal(g, 1, kKnight, r, c);
    }
    addCommoners(g);
    return g;
}

// A duke, a baron, five knights and a chateau with room round it: a knight
// may rise and the urban works have somewhere to go.
GameState duchy(int difficulty, int ducats) {
    GameState g = landOf(difficulty, ducats);
    addVassal(g, 1, kDuke, 2, 2);
    addVassal(g, 1, kBaron, 5, 5);
    for (const auto& [r, c] : {std::pair{0, 9}, {2, 13}, {3, 6}, {6, 1}, {7, 15}}) {
        addVassal(g, 1, kKnight, r, c);
    }
    setLand(g, 3, 3, 1, kCastle);
    g.urbanHoldings[1] = 10000;
    addCommoners(g);
    return g;
}

struct World {
    const char* name;
    GameState game;
};

// The key's outcome on one copy of the world, the rule's on another.
struct Command {
    const char* name;
    const char* keys;  // the answers to the key's prompts, and spares for a damaged list's wait
    std::function<void(Phase&)> key;
    std::function<void(GameState&, Random&, MapCell, int& nobleCommands)> rule;
};

void holding(Phase& p, int code) {
    p.turn.workCode = static_cast<int16_t>(code);
    buildHolding(p);
}

void forest(Phase& p, uint8_t key) {
    p.turn.key = key;
    forestWork(p);
}

void recruitByRule(GameState& g, MapCell at, int kind, int& commands) {
    class Quiet final : public ListReports {
    } quiet;
    const Recruit r = recruit(g, 1, kind, at.row, at.col, commands, quiet);
    // Key A counts a knight once it is chosen, paid for or not.
    const bool chosen = r.cell == RecruitRefusal::none &&
                        (r.kind == KindRefusal::none || r.kind == KindRefusal::tooFewDucats);
    if (chosen && usesNobleCommand(kind)) ++commands;
}

void elevateByRule(GameState& g, MapCell at, int& commands) {
    const ElevationPlan plan = planElevation(g, 1, at.row, at.col, commands);
    if (plan.refusal != ElevationRefusal::none) return;
    elevate(g, 1, plan);
    ++commands;
}

void forestByRule(GameState& g, MapCell at, int code) {
    const ForestPlan plan = planForestWork(g, 1, code, at.row, at.col);
    if (plan.allowed()) carryOutForestWork(g, 1, plan);
}

void urbanByRule(GameState& g, MapCell at, int code) {
    const UrbanPlan plan = planUrbanWork(g, 1, code, at.row, at.col);
    if (plan.allowed()) buildUrbanArea(g, 1, plan);
}

std::vector<Command> commands() {
    std::vector<Command> list;
    for (const auto& [keys, direction, distance] :
         {std::tuple{"73", 7, 3}, {"5", 5, 0}, {"29", 2, 9}, {"0", 0, 0}, {"6x", 6, 0}}) {
        list.push_back({"0", keys, giveMoveOrder,
                        [direction, distance](GameState& g, Random& random, MapCell at, int&) {
                            (void)giveOrder(g, random, 1, at.row, at.col, direction, distance);
                        }});
    }
    for (const auto& [keys, kind] :
         {std::pair{"3", kKnight}, {"4", kYeoman}, {"5", kArcher}, {"6", kSiege}, {"7", kWizard}}) {
        // A kind refused for its price asks again: 0 cancels.
        list.push_back(
            {"A", keys, recruitVassal, [kind](GameState& g, Random&, MapCell at, int& commands) {
                 recruitByRule(g, at, kind, commands);
             }});
    }
    list.push_back({"E", "", elevateVassal, [](GameState& g, Random&, MapCell at, int& commands) {
                        elevateByRule(g, at, commands);
                    }});
    for (const auto& [name, key, code] :
         {std::tuple{"P", 'P', kWorkPlant}, {"T", 'T', kWorkChop}, {"F", 'F', kWorkFire}}) {
        list.push_back(
            {name, "", [key](Phase& p) { forest(p, static_cast<uint8_t>(key)); },
             [code](GameState& g, Random&, MapCell at, int&) { forestByRule(g, at, code); }});
    }
    list.push_back({"C", "", [](Phase& p) { holding(p, kWorkChateau); },
                    [](GameState& g, Random&, MapCell at, int&) {
                        if (planChateau(g, 1, at.row, at.col).allowed()) {
                            foundChateau(g, 1, at.row, at.col);
                        }
                    }});
    for (const auto& [name, code] : {std::pair{"V", kWorkVillage}, {"R", kWorkUrban}}) {
        list.push_back(
            {name, "", [code](Phase& p) { holding(p, code); },
             [code](GameState& g, Random&, MapCell at, int&) { urbanByRule(g, at, code); }});
    }
    list.push_back({"S", "", toggleSiege, [](GameState& g, Random&, MapCell at, int&) {
                        const SiegePlan plan = planSiegeWork(g, 1, at.row, at.col);
                        if (plan.allowed()) convertSiege(g, 1, plan);
                    }});
    return list;
}

// The first field in which two states differ, or "" when they agree.
std::string difference(const GameState& a, const GameState& b) {
    if (a.terrain != b.terrain) return "terrain";
    if (a.occupant != b.occupant) return "occupant";
    const VassalTable& s = a.vassals;
    const VassalTable& t = b.vassals;
    if (s.row != t.row || s.col != t.col || s.kind != t.kind || s.house != t.house) {
        return "vassal records";
    }
    if (s.next != t.next || s.prev != t.prev) return "vassal links";
    if (s.orderRow != t.orderRow || s.orderCol != t.orderCol || s.orderDir != t.orderDir) {
        return "orders";
    }
    if (a.ducats != b.ducats) return "ducats";
    if (a.houseStrength != b.houseStrength) return "houseStrength";
    if (a.urbanHoldings != b.urbanHoldings) return "urbanHoldings";
    if (a.freeSlotCount != b.freeSlotCount || a.nextUnusedSlot != b.nextUnusedSlot) {
        return "free records";
    }
    return "";
}

TEST(KeysAndRules, EveryKeyChangesTheStateAsItsRuleDoes) {
    const World worlds[] = {
        {"barons, 500 ducats", barons()},
        {"a duchy at difficulty 4, 120 ducats", duchy(4, 120)},
        {"a duchy at difficulty 2, 55 ducats", duchy(2, 55)},
        {"a poor duchy", duchy(3, 15)},
    };
    // The worlds give every command cells where it goes ahead, not refusals alone.
    std::map<std::string, int> byName;
    for (const World& w : worlds) {
        for (const Command& command : commands()) {
            for (int used : {0, 1, 2}) {
                for (int r = 0; r < kRows; ++r) {
                    for (int c = 0; c < kCols; ++c) {
                        Harness h(w.game);
                        h.beginTurn(1);
                        h.pointAt(r, c);
                        h.turn.nobleCommands = static_cast<int16_t>(used);
                        Random random = h.random;
                        (void)h.run(std::string(command.keys) + "00", command.key);
                        GameState byRule = w.game;
                        int commandsByRule = used;
                        command.rule(byRule, random, {r, c}, commandsByRule);
                        const std::string what = difference(h.game, byRule);
                        ASSERT_EQ(what, "")
                            << w.name << ": key " << command.name << " " << command.keys << " at "
                            << r << "," << c << " with " << used << " noble commands used";
                        ASSERT_EQ(h.turn.nobleCommands, commandsByRule)
                            << w.name << ": key " << command.name << " at " << r << "," << c;
                        if (!difference(w.game, byRule).empty()) {
                            ++byName[std::string(command.name) + command.keys];
                        }
                    }
                }
            }
        }
    }
    for (const Command& command : commands()) {
        EXPECT_GT(byName[std::string(command.name) + command.keys], 0)
            << "key " << command.name << " " << command.keys << " never went ahead";
    }
}

}  // namespace
}  // namespace seneschal::test
