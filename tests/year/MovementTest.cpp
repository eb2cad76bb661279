#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "state/RuleTables.h"
#include "state/YearTables.h"
#include "year/Movement.h"
#include "year/YearRig.h"

namespace seneschal::test {
namespace {

GameState landOf(int terrain, int rows = 10, int cols = 10, int houses = 2) {
    GameState g = makeGame(rows, cols, houses);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) g.terrainAt(r, c) = static_cast<int16_t>(terrain);
    }
    return g;
}

// A wizard's steps never fail, so its walk shows the allowance and the costs
// alone: 18 points, each step paying the cost of the cell it enters.
TEST(Movement, EachStepPaysTheEnteredCellsCostFromTheYearsAllowance) {
    struct Case {
        int terrain;
        int reached;  // the column the wizard stops at, from column 0 toward column 9
    };
    for (const Case& k : {Case{kClear, 9}, Case{kForest, 6}, Case{kStream, 4}, Case{kMarsh, 3}}) {
        YearRig rig(landOf(k.terrain, 10, 20));
        const int w = addVassal(*rig.game, 1, kWizard, 5, 0);
        rig.order(w, 5, 9);
        moveVassals(rig.year);
        EXPECT_EQ(rig.at(w).row, 5) << terrainName[k.terrain];
        EXPECT_EQ(rig.at(w).col, k.reached) << terrainName[k.terrain];
        EXPECT_EQ(rig.game->vassals.orderRow[w], -1) << "orders are cleared after the year";
        EXPECT_EQ(rig.game->vassals.orderCol[w], -1);
        EXPECT_EQ(rig.problems(), "");
    }
}

// A house's only vassal keeps its list whole when it moves, whatever the head
// record holds beside its link: the orders phase never reads the head's house,
// and a state from another program may leave it at 0 or anything else.
TEST(Movement, AHousesOnlyVassalStaysInItsListWhateverItsHeadRecordHolds) {
    for (const int headHouse : {0, 2, 1539}) {
        YearRig rig(landOf(kClear));
        const int w = addVassal(*rig.game, 1, kWizard, 5, 0);
        rig.game->vassals.house[1] = static_cast<int16_t>(headHouse);
        ASSERT_EQ(rig.problems(), "");
        rig.order(w, 2, 4);
        moveVassals(rig.year);
        EXPECT_EQ(rig.at(w).row, 2) << "head record's house " << headHouse;
        EXPECT_EQ(rig.at(w).col, 4) << "head record's house " << headHouse;
        EXPECT_EQ(rig.problems(), "") << "head record's house " << headHouse;
    }
}

// A step succeeds with the entered cell's move chance, and a step that fails is
// paid for: a siege engine's 8 points buy 8 / cost tries at the next cell.
TEST(Movement, AStepSucceedsWithTheEnteredCellsChanceAndAFailedOneIsPaidFor) {
    for (const int terrain : {kClear, kStream, kMarsh}) {
        int moved = 0;
        const int trials = 1000;
        for (int seed = 1; seed <= trials; ++seed) {
            GameState g = landOf(kClear);
            g.terrainAt(5, 6) = static_cast<int16_t>(terrain);
            YearRig rig(std::move(g), static_cast<uint32_t>(seed));
            const int s = addVassal(*rig.game, 1, kSiege, 5, 5);
            rig.order(s, 5, 6);
            moveVassals(rig.year);
            if (rig.at(s).col == 6) ++moved;
        }
        const double p = terrainMoveChance[terrain] / 100.0;
        const int tries = moveAllowance[kSiege] / terrainMoveCost[terrain];
        EXPECT_NEAR(100.0 * moved / trials, 100.0 * (1.0 - std::pow(1.0 - p, tries)), 5.0)
            << terrainName[terrain];
    }
}

// A state may hold an order whose target lies beyond the map's edges (a
// column of -1 with a row of 0 or more is an order; a row below 0 is none): the vassal
// walks to the cell it stands for on the wrapping map.
TEST(Movement, ATargetBeyondTheMapsEdgesIsTheCellItStandsFor) {
    for (const auto& [row, col, wantRow, wantCol] :
         {std::array<int, 4>{2, -1, 2, 9}, {12, 3, 2, 3}, {25, -7, 5, 3}}) {
        YearRig rig(landOf(kClear));
        const int w = addVassal(*rig.game, 1, kWizard, 2, 1);
        rig.order(w, row, col);
        moveVassals(rig.year);
        EXPECT_EQ(rig.at(w).row, wantRow) << row << "," << col;
        EXPECT_EQ(rig.at(w).col, wantCol) << row << "," << col;
        EXPECT_EQ(rig.problems(), "");
    }
}

TEST(Movement, TheWalkWrapsAcrossTheMapsEdgesAndClaimsEveryCellEntered) {
    YearRig rig(landOf(kClear));
    const int w = addVassal(*rig.game, 1, kWizard, 0, 0);
    rig.order(w, 7, 6);  // three rows up across the top, four columns left across the side
    moveVassals(rig.year);
    EXPECT_EQ(rig.at(w).row, 7);
    EXPECT_EQ(rig.at(w).col, 6);
    // Four steps, three of them diagonal, across both edges: every cell entered
    // is claimed, and no other.
    int claimed = 0;
    bool lastRow = false;
    bool lastColumn = false;
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 10; ++c) {
            if (rig.owner(r, c) != 1) continue;
            ++claimed;
            lastRow = lastRow || r == 9;
            lastColumn = lastColumn || c == 9;
        }
    }
    EXPECT_EQ(claimed, 5) << "the cell left and the four entered";
    EXPECT_TRUE(lastRow && lastColumn);
    EXPECT_EQ(rig.owner(0, 0), 1) << "the cell left stays the house's";
    EXPECT_EQ(kindOf(rig.game->occupantAt(0, 0)), kNoVassal);
    EXPECT_EQ(rig.problems(), "");
}

TEST(Movement, OwnVassalsBlockAndTheWalkGoesRoundThem) {
    YearRig rig(landOf(kClear));
    const int w = addVassal(*rig.game, 1, kWizard, 5, 2);
    addVassal(*rig.game, 1, kYeoman, 5, 3);
    addVassal(*rig.game, 1, kYeoman, 6, 3);
    rig.order(w, 5, 6);
    moveVassals(rig.year);
    EXPECT_EQ(rig.at(w).row, 5);
    EXPECT_EQ(rig.at(w).col, 6);
    EXPECT_EQ(rig.owner(4, 3), 1) << "round the yeomen by the row above";
    EXPECT_EQ(rig.dispatches().size(), 0U);
    EXPECT_EQ(rig.problems(), "");
}

TEST(Movement, AVassalWithNoWayToItsTargetGoesAsNearAsItCanAndOneWithNoOrderStays) {
    YearRig rig(landOf(kClear));
    // A ring of ground no one crosses, two cells round the wizard.
    for (int r = 3; r <= 7; ++r) {
        for (int c = 3; c <= 7; ++c) {
            if (r == 3 || r == 7 || c == 3 || c == 7) rig.game->terrainAt(r, c) = kSecondClear;
        }
    }
    const int boxed = addVassal(*rig.game, 1, kWizard, 5, 5);
    const int idle = addVassal(*rig.game, 1, kKnight, 1, 1);
    rig.order(boxed, 5, 9);
    moveVassals(rig.year);
    EXPECT_EQ(rig.at(boxed).row, 5);
    EXPECT_EQ(rig.at(boxed).col, 6) << "the cell inside the ring nearest the target";
    EXPECT_EQ(rig.at(idle).row, 1);
    EXPECT_EQ(rig.at(idle).col, 1);
}

// The way goes round what may not be entered, by what the steps cost: a
// siege engine two cells from a town that a wall of ground no one crosses
// stands between reaches it round the wall, and a vassal takes the dearer
// ground only where the way round would cost more.
TEST(Movement, TheCheapestWayGoesRoundWhatMayNotBeEntered) {
    YearRig rig(landOf(kClear, 12, 12));
    for (int r = 2; r <= 8; ++r) rig.game->terrainAt(r, 5) = kSecondClear;
    const int w = addVassal(*rig.game, 1, kWizard, 5, 4);
    rig.order(w, 5, 6);
    moveVassals(rig.year);
    EXPECT_EQ(rig.at(w).row, 5);
    EXPECT_EQ(rig.at(w).col, 6) << "round the wall's end, eight steps for two cells";
    EXPECT_TRUE(rig.owner(1, 5) == 1 || rig.owner(9, 5) == 1) << "by one of the wall's ends";

    struct Case {
        int barrier;  // the ground of the cell straight ahead
        bool through;
    };
    // A bar of three cells across the way: through its middle costs the
    // ground's wayCost and one clear step (22); round its end four clear steps.
    for (const Case& k : {Case{kMarsh, false}, Case{kForest, true}, Case{kRamparts, false}}) {
        YearRig line(landOf(kClear, 12, 12));
        for (int r = 4; r <= 6; ++r) line.game->terrainAt(r, 5) = static_cast<int16_t>(k.barrier);
        const int v = addVassal(*line.game, 1, kWizard, 5, 4);
        line.order(v, 5, 6);
        moveVassals(line.year);
        EXPECT_EQ(line.owner(5, 5) == 1, k.through) << terrainName[k.barrier];
        EXPECT_EQ(line.at(v).col, 6) << terrainName[k.barrier];
    }
}

TEST(Movement, NoOneEntersGroundWithoutAChanceToCrossIt) {
    YearRig rig(landOf(kSecondClear));
    rig.game->terrainAt(5, 5) = kClear;
    const int w = addVassal(*rig.game, 1, kWizard, 5, 5);
    rig.order(w, 5, 8);
    moveVassals(rig.year);
    EXPECT_EQ(rig.at(w).col, 5);
}

TEST(Movement, TheHouseThatMovesFirstChangesFromRoundToRoundAndYearToYear) {
    struct Case {
        int year;
        int round;
        int first;
    };
    YearRig rig(makeGame(10, 10, 4));
    for (const Case& k :
         {Case{1, 0, 2}, Case{1, 1, 3}, Case{1, 3, 1}, Case{2, 0, 3}, Case{4, 0, 1}}) {
        rig.work->gameYear = k.year;
        EXPECT_EQ(firstHouseOfRound(rig.year, k.round), k.first) << k.year << " " << k.round;
    }
}

// Two wizards race for one cell: house 2 moves first in year 1, house 1 in year 2.
TEST(Movement, InterleavedRoundsLetTheFirstHouseOfTheRoundThrough) {
    for (const int year : {1, 2}) {
        // Allies, so that the one that comes second is stopped, not fighting.
        GameState g = landOf(kClear);
        g.difficulty = 3;
        g.allianceOf(1, 2) = 1;
        YearRig rig(std::move(g));
        rig.work->gameYear = year;
        const int a = addVassal(*rig.game, 1, kWizard, 5, 3);
        const int b = addVassal(*rig.game, 2, kWizard, 5, 5);
        rig.order(a, 5, 4);
        rig.order(b, 5, 4);
        moveVassals(rig.year);
        const int winner = year == 1 ? b : a;
        EXPECT_EQ(rig.at(winner).col, 4) << "year " << year;
    }
}

}  // namespace
}  // namespace seneschal::test
