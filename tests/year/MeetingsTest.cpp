#include <gtest/gtest.h>

#include "state/RuleTables.h"
#include "year/Meetings.h"
#include "year/Movement.h"
#include "year/Treasury.h"
#include "year/YearRig.h"

namespace seneschal::test {
namespace {

// Off the map and out of its list (the state still sound), its record on the stack.
void expectCaptured(const YearRig& rig, int s) {
    const GameState& g = *rig.game;
    EXPECT_EQ(g.vassals.kind[s], kNoVassal);
    EXPECT_EQ(g.vassals.next[s], 0);
    EXPECT_EQ(g.vassals.prev[s], 0);
    ASSERT_GT(g.freeSlotCount, 0);
    EXPECT_EQ(g.freeSlots[g.freeSlotCount], s) << "the record waits on the free-slot stack";
    EXPECT_EQ(rig.problems(), "");
}

// A duke (150) against a yeoman (10) on clear land wins whatever the luck, and
// a yeoman attacking a duke loses whatever it: each way one capture.
TEST(Meetings, TheLoserOfAFightIsCapturedEitherWay) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        {
            YearRig rig(makeGame(), seed);
            const int duke = addVassal(*rig.game, 1, kDuke, 4, 4);
            const int yeoman = addVassal(*rig.game, 2, kYeoman, 4, 5);
            enterCell(rig.year, duke, {4, 5});
            expectCaptured(rig, yeoman);
            EXPECT_EQ(rig.at(duke).col, 5) << "the winner moves in";
            EXPECT_EQ(rig.owner(4, 5), 1);
            ASSERT_EQ(rig.dispatches(kDispatchCapture).size(), 1U);
            EXPECT_EQ(rig.dispatches(kDispatchCapture)[0],
                      (DispatchRecord{kDispatchCapture, 1, kDuke, 2, kYeoman, 4, 5}));
        }
        {
            YearRig rig(makeGame(), seed);
            const int yeoman = addVassal(*rig.game, 1, kYeoman, 4, 4);
            const int duke = addVassal(*rig.game, 2, kDuke, 4, 5);
            enterCell(rig.year, yeoman, {4, 5});
            expectCaptured(rig, yeoman);
            EXPECT_EQ(rig.at(duke).col, 5) << "the defender stays";
            EXPECT_EQ(rig.owner(4, 4), 1) << "the attacker's cell stays its house's";
            ASSERT_EQ(rig.dispatches(kDispatchCapture).size(), 1U);
            EXPECT_EQ(rig.dispatches(kDispatchCapture)[0],
                      (DispatchRecord{kDispatchCapture, 2, kDuke, 1, kYeoman, 4, 5}));
        }
    }
}

// Equal knights: the ground decides how often the attacker wins.
TEST(Meetings, TheGroundHelpsTheDefender) {
    struct Case {
        int terrain;
        int lowest;  // percent of attacks won, at least
        int highest;
    };
    for (const Case& k : {Case{kClear, 44, 56}, Case{kMountain, 15, 27}, Case{kRamparts, 7, 18}}) {
        int won = 0;
        for (uint32_t seed = 1; seed <= 1000; ++seed) {
            YearRig rig(makeGame(), seed);
            const int a = addVassal(*rig.game, 1, kKnight, 4, 4);
            const int d = addVassal(*rig.game, 2, kKnight, 4, 5);
            rig.game->terrainAt(4, 5) = static_cast<int16_t>(k.terrain);
            won += winsFight(rig.year, a, d) ? 1 : 0;
        }
        EXPECT_GE(won / 10, k.lowest) << terrainName[k.terrain];
        EXPECT_LE(won / 10, k.highest) << terrainName[k.terrain];
    }
}

TEST(Meetings, WallsStopEveryoneButASiege) {
    for (const int terrain : {kTown, kCastle}) {
        for (uint32_t seed = 1; seed <= 10; ++seed) {
            YearRig rig(makeGame(), seed);
            setLand(*rig.game, 4, 6, 2, terrain);
            const int knight = addVassal(*rig.game, 1, kKnight, 4, 4);
            rig.order(knight, 4, 6);
            moveVassals(rig.year);
            EXPECT_EQ(rig.owner(4, 6), 2) << terrainName[terrain];
            EXPECT_EQ(rig.at(knight).col, 5) << "it stops before the walls";
        }
        // Beside a siege engine the walls count for nothing: a knight takes the
        // town or castle from a yeoman every time.
        YearRig rig(makeGame());
        setLand(*rig.game, 4, 6, 2, terrain);
        const int yeoman = addVassal(*rig.game, 2, kYeoman, 4, 6);
        const int knight = addVassal(*rig.game, 1, kKnight, 4, 5);
        addVassal(*rig.game, 1, kSiege, 5, 5);
        enterCell(rig.year, knight, {4, 6});
        expectCaptured(rig, yeoman);
        EXPECT_EQ(rig.owner(4, 6), 1);
        ASSERT_EQ(rig.dispatches(kDispatchHolding).size(), 1U);
        EXPECT_EQ(rig.dispatches(kDispatchHolding)[0].secondValue, terrain);
    }
}

TEST(Meetings, AVassalEnteringAnotherHousesHoldingTakesIt) {
    YearRig rig(makeGame());
    setLand(*rig.game, 2, 3, 2, kVillage);
    setLand(*rig.game, 2, 2, 2, kClear);
    const int y = addVassal(*rig.game, 1, kYeoman, 2, 4);
    addVassal(*rig.game, 2, kBaron, 8, 8);
    enterCell(rig.year, y, {2, 3});
    EXPECT_EQ(rig.owner(2, 3), 1);
    const std::vector<DispatchRecord> taken = rig.dispatches(kDispatchHolding);
    ASSERT_EQ(taken.size(), 1U);
    EXPECT_EQ(taken[0], (DispatchRecord{kDispatchHolding, 1, kYeoman, 2, kVillage, 2, 3}));
    EXPECT_EQ(countHouse(*rig.game, 1).villages, 1);
    EXPECT_EQ(countHouse(*rig.game, 2).villages, 0);
    EXPECT_EQ(rig.problems(), "");
}

// The archer shoots at the worthiest enemy in range (the knight, not the nearer
// yeoman nor the duke out of range), and hits about half the time in the open.
TEST(Meetings, AnArcherShootsAtTheWorthiestEnemyInRange) {
    int hits = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        YearRig rig(makeGame(12, 12, 2), seed);
        const int archer = addVassal(*rig.game, 1, kArcher, 5, 5);
        const int yeoman = addVassal(*rig.game, 2, kYeoman, 5, 6);
        const int knight = addVassal(*rig.game, 2, kKnight, 7, 7);
        const int duke = addVassal(*rig.game, 2, kDuke, 5, 8);
        shootArrows(rig.year);
        EXPECT_EQ(rig.game->vassals.kind[yeoman], kYeoman);
        EXPECT_EQ(rig.game->vassals.kind[duke], kDuke);
        const std::vector<DispatchRecord> shots = rig.dispatches(kDispatchShot);
        if (rig.game->vassals.kind[knight] == kNoVassal) {
            ++hits;
            ASSERT_EQ(shots.size(), 1U);
            EXPECT_EQ(shots[0], (DispatchRecord{kDispatchShot, 2, kKnight, 1, kArcher, 7, 7}));
            EXPECT_EQ(rig.problems(), "");
        } else {
            EXPECT_TRUE(shots.empty());
        }
        (void)archer;
    }
    EXPECT_NEAR(hits / 4.0, 50.0, 8.0);
}

}  // namespace
}  // namespace seneschal::test
