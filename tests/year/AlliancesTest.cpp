#include <gtest/gtest.h>

#include "state/RuleTables.h"
#include "year/Alliances.h"
#include "year/Movement.h"
#include "year/YearRig.h"

namespace seneschal::test {
namespace {

// House 1's wizard is sent east against house 2's yeoman, or past it.
YearRig walkThrough(int difficulty, bool pact, int targetCol = 6) {
    GameState g = makeGame(10, 20, 2);
    g.difficulty = static_cast<int16_t>(difficulty);
    if (pact) g.allianceOf(2, 1) = 1;
    YearRig rig(std::move(g));
    const int w = addVassal(*rig.game, 1, kWizard, 5, 2);
    addVassal(*rig.game, 2, kYeoman, 5, 3);
    rig.order(w, 5, targetCol);
    return rig;
}

TEST(Alliances, AlliesNeverFightAndNeverEnterEachOthersLand) {
    YearRig rig = walkThrough(3, true);
    setLand(*rig.game, 4, 3, 2, kClear);  // the way round above is the ally's land
    moveVassals(rig.year);
    EXPECT_TRUE(rig.dispatches(kDispatchCapture).empty());
    EXPECT_EQ(rig.owner(4, 3), 2);
    EXPECT_EQ(rig.owner(6, 3), 1) << "round the ally by the row below";
    EXPECT_EQ(rig.problems(), "");
}

TEST(Alliances, BelowDifficultyThreeNoOneHasAllies) {
    YearRig rig = walkThrough(2, true, 3);
    moveVassals(rig.year);
    EXPECT_EQ(rig.dispatches(kDispatchCapture).size(), 1U);
}

GameState threeComputerHouses(int totalOfFirst) {
    GameState g = makeGame(10, 10, 3);
    g.difficulty = 3;
    for (int h = 1; h <= 3; ++h) g.houseControl[h] = 0;
    g.houseTotal[1] = static_cast<int16_t>(totalOfFirst);
    g.houseTotal[2] = 300;
    g.houseTotal[3] = 300;
    return g;
}

TEST(Alliances, TheOthersAllyAgainstAHouseGrownTooStrong) {
    YearRig rig(threeComputerHouses(1000));  // 1000 of 1600: more than 40 percent
    rig.game->allianceOf(1, 2) = 1;
    weighAlliances(rig.year);
    const GameState& g = *rig.game;
    EXPECT_GT(g.allianceOf(2, 3), 0);
    EXPECT_GT(g.allianceOf(3, 2), 0);
    EXPECT_EQ(g.allianceOf(1, 2), 0);
    EXPECT_EQ(g.allianceOf(2, 1), 0);
}

// 300, 300, 300 and 140: no house holds more than 40 percent of the totals,
// but houses 1 and 2 are more than twice house 4, which breaks with them.
TEST(Alliances, AnAllyGrownMuchStrongerIsDroppedWhenNoHouseIsTooStrong) {
    GameState g = makeGame(10, 10, 4);
    g.difficulty = 3;
    for (int h = 1; h <= 4; ++h) {
        g.houseControl[h] = 0;
        g.houseTotal[h] = 300;
    }
    g.houseTotal[4] = 140;
    YearRig rig(std::move(g));
    setPact(*rig.game, 1, 2, true);
    setPact(*rig.game, 1, 4, true);
    setPact(*rig.game, 3, 4, true);
    weighAlliances(rig.year);
    EXPECT_GT(rig.game->allianceOf(1, 2), 0) << "equals keep their pact";
    EXPECT_EQ(rig.game->allianceOf(1, 4), 0);
    EXPECT_EQ(rig.game->allianceOf(4, 1), 0);
    EXPECT_EQ(rig.game->allianceOf(3, 4), 0);
}

TEST(Alliances, PlayersKeepTheirOwnPacts) {
    GameState g = threeComputerHouses(1000);
    g.houseControl[2] = 1;
    g.houseControl[3] = 1;
    g.allianceOf(2, 3) = 0;
    YearRig rig(std::move(g));
    weighAlliances(rig.year);
    EXPECT_EQ(rig.game->allianceOf(2, 3), 0) << "only computer houses weigh alliances";
}

}  // namespace
}  // namespace seneschal::test
