#include <gtest/gtest.h>

#include <functional>

#include "rules/ElevationRules.h"
#include "state/RuleTables.h"
#include "support/Harness.h"

namespace seneschal::test {
namespace {

constexpr int kRow = 10;
constexpr int kCol = 10;

// House 1: a knight on (10, 10) among four more knights, so that it may rise.
GameState knights() {
    GameState g = makeGame(20, 30, 2);
    addVassal(g, 1, kKnight, kRow, kCol);
    for (int c = 0; c < 4; ++c) addVassal(g, 1, kKnight, 15, c);
    return g;
}

// Where two refusals meet, the one key E tests first is given; the noble
// commands come in from the caller.
TEST(PlanElevation, RefusalsInTheKeysOrder) {
    struct Case {
        const char* what;
        int used;
        std::function<void(GameState&)> change;
        ElevationRefusal want;
    } const cases[] = {
        {"a knight that may rise", 1, [](GameState&) {}, ElevationRefusal::none},
        {"commands spent, before the cell", 2, [](GameState& g) { g.occupantAt(kRow, kCol) = 0; },
         ElevationRefusal::nobleCommandsSpent},
        // Key E asks the house's list for another house's knight, which it does not hold.
        {"another house's knight on the cell", 0,
         [](GameState& g) {
             g.occupantAt(kRow, kCol) = occupantCode(2, kKnight);
             g.vassals.row[g.vassals.next[1]] = kRow + 1;
         },
         ElevationRefusal::notListed},
        {"the ranks before the list", 0, [](GameState& g) { g.vassals.next[1] = 0; },
         ElevationRefusal::tooFewKnights},
        {"the list before the price", 0,
         [](GameState& g) {
             g.ducats[1] = 0;
             g.vassals.col[g.vassals.next[1]] = kCol + 1;  // the record stands elsewhere
         },
         ElevationRefusal::notListed},
        {"the price of a baron", 0, [](GameState& g) { g.ducats[1] = 99; },
         ElevationRefusal::tooFewDucats},
        {"a record whose kind has no rank above", 0,
         [](GameState& g) { g.vassals.kind[g.vassals.next[1]] = kDuke; },
         ElevationRefusal::damagedRecord},
    };
    for (const Case& c : cases) {
        GameState g = knights();
        c.change(g);
        const ElevationPlan plan = planElevation(g, 1, kRow, kCol, c.used);
        EXPECT_EQ(plan.refusal, c.want) << c.what;
    }
}

TEST(Elevate, TheNewRankItsPriceAndTheStrength) {
    GameState g = knights();
    const int v = g.vassals.next[1];
    const int strength = g.houseStrength[1];
    const ElevationPlan plan = planElevation(g, 1, kRow, kCol, 0);
    ASSERT_EQ(plan.refusal, ElevationRefusal::none);
    EXPECT_EQ(plan.kind, kKnight);
    EXPECT_EQ(plan.barons, 0);
    EXPECT_EQ(plan.knights, 5);
    EXPECT_EQ(plan.vassal, v);
    EXPECT_EQ(plan.risen, kBaron);
    EXPECT_EQ(plan.price, 100);
    elevate(g, 1, plan);
    EXPECT_EQ(g.vassals.kind[v], kBaron);
    EXPECT_EQ(g.occupantAt(kRow, kCol), occupantCode(1, kBaron));
    EXPECT_EQ(g.ducats[1], 400);
    EXPECT_EQ(g.houseStrength[1], strength - 50 + 100);

    // A refused plan changes nothing.
    const GameState before = g;
    elevate(g, 1, planElevation(g, 1, kRow, kCol, 0));
    EXPECT_EQ(g.occupant, before.occupant);
    EXPECT_EQ(g.ducats, before.ducats);
    EXPECT_EQ(g.houseStrength, before.houseStrength);
}

}  // namespace
}  // namespace seneschal::test
