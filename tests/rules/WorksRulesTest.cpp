#include <gtest/gtest.h>

#include "rules/ForestRules.h"
#include "rules/HoldingRules.h"
#include "rules/RecruitRules.h"
#include "rules/SiegeRules.h"
#include "state/RuleTables.h"
#include "support/Harness.h"

namespace seneschal::test {
namespace {

// On maps smaller than the 3 x 3 block a cell comes round more than once; it
// is planted, and counted toward the price, once.
TEST(PlanForestWork, PlantingCountsEachCellOnce) {
    struct Case {
        int rows, cols;
        int count;
        int price;
    } const cases[] = {
        {1, 1, 1, 0},  // one cell is free, however often the block meets it
        {1, 2, 2, 40}, {2, 2, 4, 40}, {2, 3, 6, 40}, {3, 3, 9, 40}, {20, 30, 9, 40},
    };
    for (const Case& c : cases) {
        GameState g = makeGame(c.rows, c.cols, 2);
        addVassal(g, 1, kYeoman, 0, 0);
        for (int r = 0; r < c.rows; ++r) {
            for (int col = 0; col < c.cols; ++col) {
                setLand(g, r, col, 1, (r + col) % 2 == 0 ? kClear : kStumps);
            }
        }
        const ForestPlan plan = planForestWork(g, 1, kWorkPlant, 0, 0);
        EXPECT_TRUE(plan.allowed());
        EXPECT_EQ(plan.count, c.count) << c.rows << "x" << c.cols;
        EXPECT_EQ(plan.price, c.price) << c.rows << "x" << c.cols;
        carryOutForestWork(g, 1, plan);
        EXPECT_EQ(g.ducats[1], 500 - c.price);
        // The cell across the corner is in every block round (0, 0).
        EXPECT_EQ(g.terrainAt(c.rows - 1, c.cols - 1), kForest);
    }
}

TEST(PlanForestWork, TheWorksRefusalComesFirstAndStopsEverything) {
    GameState g = makeGame(20, 30, 2);
    addVassal(g, 2, kYeoman, 5, 5);  // another house's vassal does not count
    setLand(g, 5, 6, 1, kClear);
    for (const int code : {kWorkPlant, kWorkChop, kWorkFire}) {
        GameState copy = g;
        const ForestPlan plan = planForestWork(copy, 1, code, 5, 6);
        EXPECT_EQ(plan.work, WorkRefusal::noVassalNear) << code;
        EXPECT_FALSE(plan.allowed()) << code;
        carryOutForestWork(copy, 1, plan);
        EXPECT_EQ(copy.terrain, g.terrain) << code;
        EXPECT_EQ(copy.ducats, g.ducats) << code;
    }
}

// The commands a difficulty opens, as the plans report them: C, V, R and S
// from difficulty 2, siege engines from 2 and wizards from 4.
TEST(DifficultyGates, ThePlansSayWhatTheDifficultyOpens) {
    for (int difficulty = 1; difficulty <= 4; ++difficulty) {
        GameState g = makeGame(20, 30, 2);
        g.difficulty = static_cast<int16_t>(difficulty);
        addVassal(g, 1, kDuke, 5, 5);
        addVassal(g, 1, kYeoman, 5, 6);
        setLand(g, 5, 4, 1, kClear);
        const bool open = difficulty >= 2;
        EXPECT_EQ(holdingsOpen(difficulty), open);
        EXPECT_EQ(siegeOpen(difficulty), open);
        EXPECT_EQ(kindOffered(kSiege, difficulty), open);
        EXPECT_EQ(kindOffered(kWizard, difficulty), difficulty >= 4);

        const ChateauPlan chateau = planChateau(g, 1, 5, 4);
        EXPECT_EQ(chateau.open, open);
        EXPECT_EQ(chateau.work, WorkRefusal::none);
        EXPECT_EQ(chateau.chateau, ChateauRefusal::none);
        EXPECT_EQ(chateau.allowed(), open) << difficulty;
        const SiegePlan siege = planSiegeWork(g, 1, 5, 6);
        EXPECT_EQ(siege.refusal, SiegeRefusal::none);
        EXPECT_EQ(siege.allowed(), open) << difficulty;
        for (const int code : {kWorkVillage, kWorkUrban}) {
            const UrbanPlan urban = planUrbanWork(g, 1, code, 5, 4);
            EXPECT_EQ(urban.open, open);
            EXPECT_EQ(urban.refusal, UrbanRefusal::needChateau);
            EXPECT_FALSE(urban.allowed());
        }
        // A refused siege plan changes nothing.
        GameState copy = g;
        convertSiege(copy, 1, siege);
        EXPECT_EQ(copy.occupantAt(5, 6), occupantCode(1, open ? kSiege : kYeoman));
    }
}

// What keys V and R ask before the urban area's own rules: R a vassal of the
// house next to the cell, V none; both a village's price in the treasury.
TEST(PlanUrbanWork, VAndRAskTheWorksRulesFirst) {
    GameState g = makeGame(20, 30, 2);
    setLand(g, 5, 5, 1, kCastle);
    setLand(g, 5, 6, 1, kClear);
    g.urbanHoldings[1] = 10000;
    addVassal(g, 1, kYeoman, 15, 15);
    struct Case {
        int code, row, col, ducats;
        WorkRefusal work;
    } const cases[] = {
        {kWorkVillage, 0, 0, 50, WorkRefusal::none},
        {kWorkVillage, 0, 0, 49, WorkRefusal::tooFewDucats},
        {kWorkUrban, 0, 0, 500, WorkRefusal::noVassalNear},
        {kWorkUrban, 14, 16, 50, WorkRefusal::none},
        {kWorkUrban, 14, 16, 49, WorkRefusal::tooFewDucats},
    };
    for (const Case& c : cases) {
        GameState copy = g;
        copy.ducats[1] = static_cast<int16_t>(c.ducats);
        const UrbanPlan plan = planUrbanWork(copy, 1, c.code, c.row, c.col);
        EXPECT_EQ(plan.work, c.work) << c.code << " " << c.ducats;
        EXPECT_EQ(plan.refusal, UrbanRefusal::none);
        EXPECT_EQ(plan.allowed(), c.work == WorkRefusal::none);
        EXPECT_EQ(plan.building, kVillage);
    }
}

}  // namespace
}  // namespace seneschal::test
