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
    // Were (4, 3) free, the wizard could pass above the yeoman and never claim (6, 3), which is
    // checked below.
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
    // The other two houses add up to 600, so house 1 passes 40 percent above a total of 400 (400
    // of 1000).
    g.houseTotal[1] = static_cast<int16_t>(totalOfFirst);
    g.houseTotal[2] = 300;
    g.houseTotal[3] = 300;
    return g;
}

// Leagues are made from the third difficulty only, as the alliance table is read.
TEST(Alliances, NoLeagueIsMadeBelowDifficultyThree) {
    for (int difficulty = 1; difficulty <= 4; ++difficulty) {
        GameState g = threeComputerHouses(1000);
        g.difficulty = static_cast<int16_t>(difficulty);
        YearRig rig(std::move(g));
        weighAlliances(rig.year);
        EXPECT_EQ(rig.game->allianceOf(2, 3) > 0, difficulty >= 3) << "difficulty " << difficulty;
    }
}

TEST(Alliances, TheOthersAllyAgainstAHouseGrownTooStrong) {
    YearRig rig(threeComputerHouses(1000));  // 1000 of 1600: more than 60 percent
    rig.game->allianceOf(1, 2) = 1;
    weighAlliances(rig.year);
    const GameState& g = *rig.game;
    EXPECT_GT(g.allianceOf(2, 3), 0);
    EXPECT_GT(g.allianceOf(3, 2), 0);
    EXPECT_EQ(g.allianceOf(1, 2), 0);
    EXPECT_EQ(g.allianceOf(2, 1), 0);
}

// 140, 300, 300 and 300: no house holds the leader's share of the totals. The
// computer houses' league ends (1 and 3); a computer house keeps its pact with a
// player's house (3 and 4) unless that house is more than twice as strong (1 and 2).
TEST(Alliances, WithNoHouseTooStrongTheLeagueEndsAndAnAllyGrownMuchStrongerIsDropped) {
    GameState g = makeGame(10, 10, 4);
    g.difficulty = 3;
    for (int h = 1; h <= 4; ++h) g.houseTotal[h] = 300;
    g.houseTotal[1] = 140;
    g.houseControl[1] = 0;
    g.houseControl[3] = 0;
    YearRig rig(std::move(g));
    setPact(*rig.game, 1, 2, true);
    setPact(*rig.game, 1, 3, true);
    setPact(*rig.game, 3, 4, true);
    weighAlliances(rig.year);
    EXPECT_EQ(rig.game->allianceOf(1, 3), 0) << "the league ends";
    EXPECT_EQ(rig.game->allianceOf(3, 1), 0);
    EXPECT_EQ(rig.game->allianceOf(1, 2), 0) << "an ally more than twice as strong";
    EXPECT_EQ(rig.game->allianceOf(2, 1), 0);
    EXPECT_GT(rig.game->allianceOf(3, 4), 0) << "equals keep their pact";
}

// A pact with a player's house is offered, never imposed: the offer stands
// until the player takes it, and the pact is made before the next year moves.
TEST(Alliances, APlayerIsOfferedAPactAndTakesIt) {
    GameState g = threeComputerHouses(1000);
    g.houseControl[3] = 1;  // a player, beside computer house 2, against the leader
    YearRig rig(std::move(g));
    weighAlliances(rig.year);
    EXPECT_EQ(rig.game->allianceOf(2, 3), 0) << "not made for the player";
    EXPECT_EQ(rig.work->pactOffer[kHouseSlots * 2 + 3], 1) << "offered";
    honourAnswers(rig.year);
    EXPECT_EQ(rig.game->allianceOf(2, 3), 0) << "no answer, no pact";
    rig.work->pactAnswer[kHouseSlots * 3 + 2] = 1;
    honourAnswers(rig.year);
    EXPECT_GT(rig.game->allianceOf(2, 3), 0) << "taken";
    EXPECT_EQ(rig.work->pactOffer[kHouseSlots * 2 + 3], 0);
    rig.game->houseTotal[1] = 300;  // the danger gone, the computer house keeps its word
    weighAlliances(rig.year);
    EXPECT_GT(rig.game->allianceOf(2, 3), 0);
    // An answer to no offer makes nothing.
    rig.work->pactAnswer[kHouseSlots * 3 + 1] = 1;
    honourAnswers(rig.year);
    EXPECT_EQ(rig.game->allianceOf(1, 3), 0);
}

TEST(Alliances, PlayersKeepTheirOwnPacts) {
    GameState g = threeComputerHouses(1000);
    // With these totals computer houses 2 and 3 would ally, so their control alone must prevent
    // the pact.
    g.houseControl[2] = 1;
    g.houseControl[3] = 1;
    g.allianceOf(2, 3) = 0;
    YearRig rig(std::move(g));
    weighAlliances(rig.year);
    EXPECT_EQ(rig.game->allianceOf(2, 3), 0) << "only computer houses weigh alliances";
}

}  // namespace
}  // namespace seneschal::test
