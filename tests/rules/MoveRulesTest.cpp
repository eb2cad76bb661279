#include <gtest/gtest.h>

#include "rules/MoveRules.h"
#include "state/RuleTables.h"
#include "support/Harness.h"

namespace seneschal::test {
namespace {

// Key 0's refusals as a program meets them, in the key's order: the first that
// applies is the one given, and a refused order changes nothing.
TEST(GiveOrder, RefusalsInTheKeysOrder) {
    GameState g = makeGame(20, 30, 2);
    addVassal(g, 1, kKnight, 5, 5);
    addVassal(g, 2, kKnight, 5, 6);
    const int wizard = addVassal(g, 1, kWizard, 8, 8);
    g.vassals.orderRow[wizard] = 1;
    g.vassals.orderCol[wizard] = 1;
    setLand(g, 5, 7, 1, kClear);
    // The cell says house 1 has a knight there; its list does not.
    g.occupantAt(9, 9) = static_cast<int16_t>(occupantCode(1, kKnight));
    struct Case {
        int row, col, direction, distance;
        OrderRefusal want;
    } const cases[] = {
        {5, 6, 0, 0, OrderRefusal::notOwnLand},  // before the answers are looked at
        {0, 0, 7, 3, OrderRefusal::notOwnLand},  // nobody's land
        {5, 7, 0, 0, OrderRefusal::noVassal},      {9, 9, 7, 3, OrderRefusal::notListed},
        {8, 8, 7, 3, OrderRefusal::wizardHasMove}, {5, 5, 0, 3, OrderRefusal::badDirection},
        {5, 5, 10, 3, OrderRefusal::badDirection}, {5, 5, -1, 3, OrderRefusal::badDirection},
        {5, 5, 7, 0, OrderRefusal::badDistance},   {5, 5, 3, 10, OrderRefusal::badDistance},
        {5, 5, 5, 0, OrderRefusal::none},  // a hold asks no distance
        {5, 5, 5, 42, OrderRefusal::none},         {5, 5, 9, 9, OrderRefusal::none},
    };
    for (const Case& c : cases) {
        GameState copy = g;
        Random random;
        random.seed(3);
        const OrderRefusal got = giveOrder(copy, random, 1, c.row, c.col, c.direction, c.distance);
        EXPECT_EQ(got, c.want) << c.row << "," << c.col << " " << c.direction << c.distance;
        if (got != OrderRefusal::none) {
            EXPECT_EQ(copy.vassals.orderRow, g.vassals.orderRow) << "a refusal orders nothing";
            EXPECT_EQ(random.next32(), [] {
                Random fresh;
                fresh.seed(3);
                return fresh.next32();
            }()) << "a refusal draws nothing";
        }
    }
}

TEST(GiveOrder, TargetsHoldsAndAWizardsOwnMove) {
    GameState g = makeGame(20, 30, 2);
    const int knight = addVassal(g, 1, kKnight, 1, 28);
    const int wizard = addVassal(g, 1, kWizard, 10, 10);
    Random random;
    random.seed(11);
    ASSERT_EQ(giveOrder(g, random, 1, 1, 28, 9, 4), OrderRefusal::none);
    EXPECT_EQ(g.vassals.orderRow[knight], 17);  // four rows up from row 1, wrapped
    EXPECT_EQ(g.vassals.orderCol[knight], 2);   // four columns right from 28, wrapped
    EXPECT_EQ(g.vassals.orderDir[knight], 9);
    ASSERT_EQ(giveOrder(g, random, 1, 1, 28, kHoldDirection, 0), OrderRefusal::none);
    EXPECT_EQ(g.vassals.orderRow[knight], 1);
    EXPECT_EQ(g.vassals.orderCol[knight], 28);
    EXPECT_EQ(g.vassals.orderDir[knight], kHoldDirection);

    // The wizard's direction and distance are not looked at; it draws as key 0 does.
    Random same = random;
    const MapCell drawn = wizardOwnTarget(g, same, 10, 10);
    ASSERT_EQ(giveOrder(g, random, 1, 10, 10, 0, 0), OrderRefusal::none);
    EXPECT_EQ(g.vassals.orderRow[wizard], drawn.row);
    EXPECT_EQ(g.vassals.orderCol[wizard], drawn.col);
    EXPECT_EQ(g.vassals.orderDir[wizard], kNoDirection);
    // Once it has its move, it keeps it.
    EXPECT_EQ(giveOrder(g, random, 1, 10, 10, 7, 3), OrderRefusal::wizardHasMove);
}

// A digit that is no direction aims nowhere but the vassal's own cell, never
// past the keypad's tables.
TEST(OrderTarget, AnyDigitStaysOnTheMap) {
    GameState g = makeGame(5, 7, 2);
    const int v = addVassal(g, 1, kYeoman, 4, 6);
    for (int direction = -3; direction <= 12; ++direction) {
        for (int distance : {-5, 0, 1, 9, 40}) {
            const MapCell t = orderTarget(g, v, direction, distance);
            EXPECT_TRUE(t.row >= 0 && t.row < 5 && t.col >= 0 && t.col < 7)
                << direction << " " << distance;
            if (!isOrderDigit(direction) || direction == kHoldDirection) {
                EXPECT_EQ(t.row, 4);
                EXPECT_EQ(t.col, 6);
            }
        }
    }
}

}  // namespace
}  // namespace seneschal::test
