#include <gtest/gtest.h>

#include "state/RuleTables.h"
#include "state/YearTables.h"
#include "year/Treasury.h"
#include "year/YearRig.h"

namespace seneschal::test {
namespace {

// House 1: a duke and a caravan on a strip of twelve cells with a village and a town.
GameState estate() {
    GameState g = makeGame(10, 10, 2);
    for (int c = 0; c < 6; ++c) {
        setLand(g, 0, c, 1, kClear);
        setLand(g, 1, c, 1, kClear);
    }
    setLand(g, 0, 1, 1, kVillage);
    setLand(g, 0, 2, 1, kTown);
    addVassal(g, 1, kDuke, 1, 0);
    addVassal(g, 1, kCaravan, 1, 1);
    addVassal(g, 2, kKnight, 8, 8);
    return g;
}

TEST(Treasury, IncomeComesFromFiefHoldingsAndCaravansAndPaysTheVassals) {
    YearRig rig(estate());
    rig.game->ducats[1] = 100;
    settleTreasuries(rig.year);
    const GameState& g = *rig.game;
    // 12 cells: 6 ducats; a village 5, a town 10, a caravan 15; pay a fifth of
    // the duke's 150 and the caravan's 30.
    EXPECT_EQ(g.ducats[1], 100 + 6 + 5 + 10 + 15 - 30 - 6);
    EXPECT_EQ(g.fief[1], 12);
    EXPECT_EQ(g.urbanHoldings[1], 100 + 2) << "a town, and it counts as a village too";
    EXPECT_EQ(g.houseStrength[1], 150 + 30);
    // 180 strength, 12 cells at 5, a village 20 and a town 40, a tenth of 100 ducats.
    EXPECT_EQ(g.houseTotal[1], 180 + 60 + 20 + 40 + 10);
    EXPECT_TRUE(rig.dispatches(kDispatchUpkeep).empty()) << "4 + 6 cells needed, 12 held";
}

TEST(Treasury, UrbanAreasShortOfFiefBuyWhatTheyLackWithADispatch) {
    YearRig rig(estate());
    rig.game->terrainAt(1, 5) = kCastle;  // 4 + 6 + 10 cells needed, 12 held
    rig.game->ducats[1] = 100;
    settleTreasuries(rig.year);
    const std::vector<DispatchRecord> upkeep = rig.dispatches(kDispatchUpkeep);
    ASSERT_EQ(upkeep.size(), 1U);
    // House 1's, costing 5 ducats for each of the 8 cells of fief it lacks.
    EXPECT_EQ(upkeep[0], (DispatchRecord{kDispatchUpkeep, 1, 8 * kShortFiefPrice, 1, 8, 0, 0}));
    EXPECT_EQ(rig.game->ducats[1], 100 + 6 + 5 + 10 + 20 + 15 - 36 - 8 * kShortFiefPrice);
}

TEST(Treasury, AHouseWithNoVassalAndNoLandIsOutAndTheRestStandByTotal) {
    GameState g = makeGame(10, 10, 4);
    g.difficulty = 3;
    addVassal(g, 1, kYeoman, 0, 0);
    addVassal(g, 2, kDuke, 5, 5);
    setLand(g, 7, 7, 4, kClear);  // house 4: land, no vassal; house 3: nothing
    // House 3 is put on either side of an alliance, since both must be cleared when it drops out.
    g.allianceOf(3, 1) = 1;
    g.allianceOf(2, 3) = 1;
    YearRig rig(std::move(g));
    settleTreasuries(rig.year);
    const GameState& s = *rig.game;
    EXPECT_EQ(s.standing[3], 0);
    EXPECT_EQ(s.allianceOf(3, 1), 0);
    EXPECT_EQ(s.allianceOf(2, 3), 0);
    EXPECT_EQ(s.standing[2], 1) << "the duke's house has the greatest total";
    EXPECT_EQ(s.standing[1], 2);
    // The remaining standings close up to 1, 2, 3 with no gap for the house that is out.
    EXPECT_EQ(s.standing[4], 3) << "land alone keeps a house in the game";
}

TEST(Treasury, TreasuriesAndTotalsSaturate) {
    YearRig rig(estate());
    rig.game->ducats[1] = 32767 - 5;
    rig.game->recruitCost[kDuke] = 10;  // a cheap duke: the estate brings in more than it pays
    rig.game->ducats[2] = -32760;
    settleTreasuries(rig.year);
    EXPECT_EQ(rig.game->ducats[1], 32767);
    EXPECT_EQ(rig.game->ducats[2], -32768) << "the knight's pay; debt does not wrap either";

    YearRig rich(estate());
    rich.game->recruitCost[kDuke] = 32000;  // a strength beyond what the state can hold
    rich.game->recruitCost[kCaravan] = 32000;
    settleTreasuries(rich.year);
    EXPECT_EQ(rich.game->houseStrength[1], 32767);
    EXPECT_EQ(rich.game->houseTotal[1], 32767);
}

TEST(Treasury, HousesWhoseTotalsAreBothAtTheLimitStillStandInTheirOrder) {
    GameState g = makeGame(10, 10, 2);
    g.recruitCost[kDuke] = 32760;
    g.ducats[1] = 32767;
    g.ducats[2] = 32767;
    addVassal(g, 1, kDuke, 0, 0);
    addVassal(g, 2, kDuke, 5, 5);
    addVassal(g, 2, kYeoman, 5, 6);
    YearRig rig(std::move(g));
    settleTreasuries(rig.year);
    EXPECT_EQ(rig.game->houseTotal[1], 32767);
    EXPECT_EQ(rig.game->houseTotal[2], 32767);
    EXPECT_EQ(rig.game->standing[2], 1) << "the house with the yeoman besides is worth more";
    EXPECT_EQ(rig.game->standing[1], 2);
}

}  // namespace
}  // namespace seneschal::test
