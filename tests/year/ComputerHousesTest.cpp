#include <gtest/gtest.h>

#include <set>

#include "rules/HoldingRules.h"
#include "state/RuleTables.h"
#include "year/ComputerHouses.h"
#include "year/YearRig.h"

namespace seneschal::test {
namespace {

// House 1, a computer house, with a duke in its land; house 2 a player far off.
GameState computerWorld(int ducats) {
    GameState g = makeGame(20, 20, 2);
    g.houseControl[1] = 0;
    g.ducats[1] = static_cast<int16_t>(ducats);
    for (int r = 3; r <= 7; ++r) {
        for (int c = 3; c <= 7; ++c) setLand(g, r, c, 1, kClear);
    }
    addVassal(g, 2, kDuke, 15, 15);
    return g;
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
    recruitForHouse(rig.year, 1);
    const GameState& s = *rig.game;
    std::set<std::pair<int, int>> cells;
    int spent = 0;
    int v = s.vassals.next[1];
    for (; v != 0; v = s.vassals.next[v]) {
        if (v == duke) continue;
        cells.insert({s.vassals.row[v], s.vassals.col[v]});
        spent += s.recruitCost[s.vassals.kind[v]];
        EXPECT_EQ(s.vassals.orderRow[v], -1);
    }
    EXPECT_EQ(cells.size(), static_cast<size_t>(kRecruitsPerNoble));
    for (const auto& [r, c] : cells) {
        EXPECT_TRUE(std::max(std::abs(r - 5), std::abs(c - 5)) == 1) << r << "," << c;
        EXPECT_FALSE((r == 4 && c >= 4 && c <= 6)) << r << "," << c;
    }
    EXPECT_EQ(s.ducats[1], 200 - spent);
    EXPECT_EQ(s.freeSlotCount, 0);
    EXPECT_EQ(s.vassals.kind[40] != kNoVassal, true) << "the record from the stack";
    EXPECT_EQ(rig.problems(), "");
}

TEST(ComputerHouses, KeepTheirReserveAndTheirTwoNobleCommands) {
    {
        YearRig rig(computerWorld(kRecruitReserve + 5));
        addVassal(*rig.game, 1, kDuke, 5, 5);
        recruitForHouse(rig.year, 1);
        EXPECT_EQ(rig.game->ducats[1], kRecruitReserve + 5) << "no recruit below the reserve";
    }
    YearRig rig(computerWorld(30000));
    for (int c = 3; c <= 7; c += 2) addVassal(*rig.game, 1, kDuke, 5, c);
    recruitForHouse(rig.year, 1);
    int knights = 0;
    for (int v = rig.game->vassals.next[1]; v != 0; v = rig.game->vassals.next[v]) {
        knights += rig.game->vassals.kind[v] == kKnight ? 1 : 0;
    }
    EXPECT_LE(knights, kNobleCommandsPerYear);
}

TEST(ComputerHouses, FoundAChateauWhenRichAndGrowVillagesAroundIt) {
    YearRig rig(computerWorld(500));
    addVassal(*rig.game, 1, kDuke, 5, 5);
    buildForHouse(rig.year, 1);
    GameState& g = *rig.game;
    EXPECT_EQ(g.terrainAt(5, 5), kCastle) << "on the duke's own cell";
    EXPECT_EQ(g.ducats[1], 500 - workCost[kWorkChateau]);
    EXPECT_TRUE(hasChateau(g, 1));
    buildForHouse(rig.year, 1);
    EXPECT_EQ(g.terrainAt(4, 4), kVillage) << "the first cell of the ring, as key V builds";
    EXPECT_EQ(g.ducats[1], 500 - workCost[kWorkChateau] - workCost[kWorkVillage]);

    YearRig poor(computerWorld(workCost[kWorkChateau] + kChateauReserve - 1));
    addVassal(*poor.game, 1, kDuke, 5, 5);
    buildForHouse(poor.year, 1);
    EXPECT_FALSE(hasChateau(*poor.game, 1));
}

TEST(ComputerHouses, GiveEveryVassalAnOrderAndNoTwoTheSameTarget) {
    YearRig rig(computerWorld(500));
    GameState& g = *rig.game;
    addVassal(g, 1, kDuke, 5, 5);
    std::vector<int> yeomen;
    for (int c = 4; c <= 6; ++c) yeomen.push_back(addVassal(g, 1, kYeoman, 7, c));
    const int wizard = addVassal(g, 1, kWizard, 3, 3);
    orderHouse(rig.year, 1);
    std::set<std::pair<int, int>> targets;
    for (int v = g.vassals.next[1]; v != 0; v = g.vassals.next[v]) {
        EXPECT_GE(g.vassals.orderRow[v], 0) << kindName[g.vassals.kind[v]];
        EXPECT_GE(g.vassals.orderCol[v], 0);
    }
    for (const int y : yeomen) {
        const auto target = std::make_pair<int, int>(g.vassals.orderRow[y], g.vassals.orderCol[y]);
        EXPECT_TRUE(targets.insert(target).second) << "two yeomen aim at one cell";
        EXPECT_EQ(ownerOf(g.occupantAt(target.first, target.second)), 0) << "free land";
    }
    EXPECT_EQ(g.vassals.orderDir[wizard], 0) << "the wizard's own move";
    // The player's house gets no orders from the year.
    EXPECT_LT(g.vassals.orderRow[g.vassals.next[2]], 0);
}

}  // namespace
}  // namespace seneschal::test
