// The computer houses' turn: they do only what a player's keys could do at
// the difficulty, at the keys' prices, from what their vassals see.
#include <gtest/gtest.h>

#include <set>

#include "rules/HoldingRules.h"
#include "state/RuleTables.h"
#include "state/YearFields.h"
#include "year/Campaign.h"
#include "year/ComputerHouses.h"
#include "year/Intel.h"
#include "year/Spending.h"
#include "year/YearRig.h"

namespace seneschal::test {
namespace {

// House 1, a computer house, with a duke in its land; house 2 a player far off.
GameState computerWorld(int ducats, int difficulty = 2) {
    GameState g = makeGame(20, 20, 2);
    g.difficulty = static_cast<int16_t>(difficulty);
    g.houseControl[1] = 0;
    g.ducats[1] = static_cast<int16_t>(ducats);
    for (int r = 3; r <= 7; ++r) {
        for (int c = 3; c <= 7; ++c) setLand(g, r, c, 1, kClear);
    }
    addVassal(g, 2, kDuke, 15, 15);
    return g;
}

void atLevel(YearRig& rig, int house, int level) {
    rig.work->level[house] = static_cast<int16_t>(level);
}

void recruit(YearRig& rig, int house) {
    surveyHouse(*rig.game, house, rig.work->view);
    Campaign campaign;
    chooseCampaign(*rig.game, rig.work->view, levelPlay[rig.work->level[house]], campaign);
    recruitForHouse(rig.year, house, rig.work->view, campaign, 0);
}

TEST(ComputerHouses, RecruitOnlyWhereKeyAWouldAndPayTheUsualPrices) {
    GameState g = computerWorld(200);
    g.terrainAt(4, 4) = kMarsh;  // no recruit on marsh
    g.terrainAt(4, 5) = kStream;
    setLand(g, 4, 6, 0, kClear);  // nor on nobody's land
    g.nextUnusedSlot = 50;        // records up to 49 were handed out once, and 40 released
    g.freeSlots[1] = 40;
    g.freeSlotCount = 1;
    const int duke = addVassal(g, 1, kDuke, 5, 5);
    YearRig rig(std::move(g));
    atLevel(rig, 1, kStrongestLevel);
    recruit(rig, 1);
    const GameState& s = *rig.game;
    std::set<std::pair<int, int>> cells;
    int spent = 0;
    for (int v = s.vassals.next[1]; v != 0; v = s.vassals.next[v]) {
        if (v == duke) continue;
        cells.insert({s.vassals.row[v], s.vassals.col[v]});
        spent += s.recruitCost[s.vassals.kind[v]];
        EXPECT_EQ(s.vassals.orderRow[v], -1);
    }
    EXPECT_EQ(cells.size(), 5U) << "every cell beside the duke where key A would take one";
    for (const auto& [r, c] : cells) {
        EXPECT_TRUE(std::max(std::abs(r - 5), std::abs(c - 5)) == 1) << r << "," << c;
        EXPECT_FALSE((r == 4 && c >= 4 && c <= 6)) << r << "," << c;
    }
    EXPECT_EQ(s.ducats[1], 200 - spent);
    EXPECT_EQ(s.freeSlotCount, 0);
    EXPECT_EQ(s.vassals.kind[40] != kNoVassal, true) << "the record from the stack";
    EXPECT_EQ(rig.problems(), "");
}

TEST(ComputerHouses, KeepTheirLevelsReserveAndTheirTwoNobleCommands) {
    for (int level = kWeakestLevel; level <= kStrongestLevel; ++level) {
        const int reserve = levelPlay[level].reserve;
        YearRig rig(computerWorld(reserve + 5));
        atLevel(rig, 1, level);
        addVassal(*rig.game, 1, kDuke, 5, 5);
        recruit(rig, 1);
        EXPECT_EQ(rig.game->ducats[1], reserve + 5)
            << "no recruit below the reserve, level " << level;
    }
    YearRig rig(computerWorld(30000));
    atLevel(rig, 1, kStrongestLevel);
    for (int c = 3; c <= 7; c += 2) addVassal(*rig.game, 1, kDuke, 5, c);
    recruit(rig, 1);
    int knights = 0;
    for (int v = rig.game->vassals.next[1]; v != 0; v = rig.game->vassals.next[v]) {
        knights += rig.game->vassals.kind[v] == kKnight ? 1 : 0;
    }
    EXPECT_LE(knights, kNobleCommandsPerYear);
}

TEST(ComputerHouses, BuildAChateauAndVillagesAsKeysCAndVWouldAndNeverAtTheFirstDifficulty) {
    // Enough for the chateau and a town beyond what it keeps back.
    const int ducats =
        workCost[kWorkChateau] + workCost[kWorkTown] + levelPlay[kUsualLevel].urbanReserve;
    YearRig rig(computerWorld(ducats));
    atLevel(rig, 1, kUsualLevel);
    addVassal(*rig.game, 1, kDuke, 5, 5);
    buildForHouse(rig.year, 1);
    GameState& g = *rig.game;
    EXPECT_EQ(g.terrainAt(5, 5), kCastle) << "on the duke's own cell";
    EXPECT_EQ(g.ducats[1], ducats - workCost[kWorkChateau]);
    EXPECT_TRUE(hasChateau(g, 1));
    buildForHouse(rig.year, 1);
    EXPECT_EQ(g.terrainAt(4, 4), kVillage) << "the first cell of the ring, as key V builds";
    EXPECT_EQ(g.ducats[1], ducats - workCost[kWorkChateau] - workCost[kWorkVillage]);
    buildForHouse(rig.year, 1);
    EXPECT_EQ(g.terrainAt(4, 5), kClear) << "no more while the treasury is below its reserve";

    YearRig poor(computerWorld(workCost[kWorkChateau] + kChateauReserve - 1));
    atLevel(poor, 1, kUsualLevel);
    addVassal(*poor.game, 1, kDuke, 5, 5);
    buildForHouse(poor.year, 1);
    EXPECT_FALSE(hasChateau(*poor.game, 1));

    // Keys C and V refuse at difficulty 1, and so does every computer house.
    YearRig first(computerWorld(30000, 1));
    addVassal(*first.game, 1, kDuke, 5, 5);
    for (int level = kWeakestLevel; level <= kStrongestLevel; ++level) {
        atLevel(first, 1, level);
        playComputerHouse(first.year, 1);
    }
    EXPECT_FALSE(hasChateau(*first.game, 1));
}

// Every order is one key 0 gives: a direction and a distance of 1 to 9 from
// where the vassal stands, or a hold; a wizard draws its own move.
TEST(ComputerHouses, GiveEveryVassalAnOrderThatKeyZeroCouldGive) {
    for (int level = kWeakestLevel; level <= kStrongestLevel; ++level) {
        YearRig rig(computerWorld(500));
        atLevel(rig, 1, level);
        GameState& g = *rig.game;
        addVassal(g, 1, kDuke, 5, 5);
        addVassal(g, 1, kKnight, 5, 6);
        std::vector<int> yeomen;
        for (int c = 4; c <= 6; ++c) yeomen.push_back(addVassal(g, 1, kYeoman, 7, c));
        const int wizard = addVassal(g, 1, kWizard, 3, 3);
        addVassal(g, 2, kYeoman, 9, 9);
        playComputerHouse(rig.year, 1);
        std::set<std::pair<int, int>> targets;
        for (int v = g.vassals.next[1]; v != 0; v = g.vassals.next[v]) {
            const VassalTable& t = g.vassals;
            ASSERT_GE(t.orderRow[v], 0) << kindName[t.kind[v]];
            if (v == wizard) {
                EXPECT_EQ(t.orderDir[v], 0) << "the wizard's own move";
                continue;
            }
            const int digit = t.orderDir[v];
            ASSERT_TRUE(digit >= 1 && digit <= 9) << kindName[t.kind[v]];
            bool reachable = false;
            for (int d = digit == 5 ? 0 : 1; d <= (digit == 5 ? 0 : 9) && !reachable; ++d) {
                const MapCell c =
                    wrapCell(g, t.row[v] + d * dirRowStep[digit], t.col[v] + d * dirColStep[digit]);
                reachable = c.row == t.orderRow[v] && c.col == t.orderCol[v];
            }
            EXPECT_TRUE(reachable) << kindName[t.kind[v]] << " level " << level;
        }
        for (const int y : yeomen) {
            const VassalTable& t = g.vassals;
            if (t.orderDir[y] == 5) continue;
            EXPECT_TRUE(targets.insert({t.orderRow[y], t.orderCol[y]}).second)
                << "two yeomen aim at one cell, level " << level;
        }
        // The player's house gets no orders from the year.
        EXPECT_LT(g.vassals.orderRow[g.vassals.next[2]], 0);
        EXPECT_EQ(rig.problems(), "");
    }
}

// A house knows only what its vassals see: an enemy's lone duke that a knight
// could take is passed by when nothing of the house sees it, and attacked when
// the knight stands where it can see it.
TEST(ComputerHouses, KnowOnlyWhatTheirVassalsSee) {
    for (const bool inSight : {false, true}) {
        GameState g = makeGame(30, 30, 2);
        g.houseControl[1] = 0;
        g.recruitCost[kDuke] = 5;  // a duke any knight outweighs
        for (int r = 0; r < 30; ++r) {
            for (int c = 0; c < 30; ++c) setLand(g, r, c, 1, kClear);
        }
        const int knight = addVassal(g, 1, kKnight, 10, inSight ? 14 : 10);
        addVassal(g, 1, kDuke, 10, 2);
        setLand(g, 10, 17, 2, kClear);
        addVassal(g, 2, kDuke, 10, 17);
        g.ducats[1] = 0;  // no recruits to see with
        YearRig rig(std::move(g));
        atLevel(rig, 1, kStrongestLevel);
        playComputerHouse(rig.year, 1);
        const VassalTable& t = rig.game->vassals;
        const bool sent = t.orderRow[knight] == 10 && t.orderCol[knight] == 17;
        EXPECT_EQ(sent, inSight) << (inSight ? "in sight" : "out of sight");
    }
}

}  // namespace
}  // namespace seneschal::test
