/*
 * Builds the demo world afresh in each test and checks it from several sides: the houses and map
 * size, the vassal records against the map, the land around castles and dukes, and the dispatch
 * text. The vassal records form one linked list per house, headed by the record with the house's
 * own number and ended by 0, and two of the tests walk them. The last test plays ten years on one
 * world and checks its soundness before the first and after each.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include "app/DemoGame.h"
#include "state/RuleTables.h"
#include "state/YearTables.h"
#include "year/Soundness.h"
#include "year/Year.h"

namespace seneschal::test {
namespace {

TEST(DemoGame, FourHousesOnAFullMapWithEveryCommandOpen) {
    const GameState g = makeDemoGame();
    EXPECT_EQ(g.mapRows, 40);
    EXPECT_EQ(g.mapCols, 60);
    EXPECT_EQ(g.houseCount, 4);
    EXPECT_EQ(g.difficulty, 4);
    std::set<char> initials;
    std::set<int> standings;
    for (int h = 1; h <= 4; ++h) {
        // Arden and Dunmore are the players' houses, alike; Belmont and Corwin the computer's.
        EXPECT_EQ(g.houseControl[h], h == 1 || h == 4 ? 1 : 0) << h;
        EXPECT_GT(g.ducats[h], 100) << h;
        EXPECT_LE(g.houseName[h].length, 8) << "names fit the tables";
        initials.insert(g.houseName[h].initial());
        standings.insert(g.standing[h]);
    }
    // A set drops duplicates, so two houses sharing an initial would leave only 3 here; in the
    // same way a tie in standing would leave a number out below.
    EXPECT_EQ(initials.size(), 4U) << "every house known by its initial";
    EXPECT_EQ(standings, (std::set<int>{1, 2, 3, 4}));
}

// Walks every house's list as the phase does and checks it against the map.
TEST(DemoGame, ListsInPositionOrderAgreeWithTheMap) {
    const GameState g = makeDemoGame();
    const auto& v = g.vassals;
    // Kept across all houses, so a record reached twice fails whether the lists cross or one loops
    // back; the ASSERT on the insert also ends a walk that would otherwise go round forever.
    std::set<int> listed;
    for (int h = 1; h <= g.houseCount; ++h) {
        std::set<int> kinds;
        int strength = 0;
        // The first vassal's prev must point back to the head record, which is the house number
        // itself.
        int previous = h;
        for (int s = v.next[h]; s != 0; s = v.next[s]) {
            // With 4 houses, vassal records begin at 5. These are ASSERTs because s indexes the
            // arrays below.
            ASSERT_GT(s, g.houseCount);
            ASSERT_LT(s, g.nextUnusedSlot);
            ASSERT_TRUE(listed.insert(s).second) << "record " << s << " in two lists";
            EXPECT_EQ(v.prev[s], previous) << s;
            EXPECT_EQ(v.house[s], h) << s;
            // The head is no vassal, so the order is checked from the second one on. Order is by
            // row, then column: (5, 8) comes before (6, 2), and two vassals in one cell fail.
            if (previous != h) {
                const bool inOrder = v.row[previous] < v.row[s] ||
                                     (v.row[previous] == v.row[s] && v.col[previous] < v.col[s]);
                EXPECT_TRUE(inOrder) << "records " << previous << " and " << s;
            }
            EXPECT_EQ(g.occupantAt(v.row[s], v.col[s]), occupantCode(h, v.kind[s])) << s;
            EXPECT_NE(g.terrainAt(v.row[s], v.col[s]), kStream) << s;
            kinds.insert(v.kind[s]);
            strength += g.recruitCost[v.kind[s]];
            previous = s;
        }
        EXPECT_EQ(g.houseStrength[h], strength) << h;
        for (int k : {kDuke, kBaron, kKnight, kYeoman, kArcher, kSiege, kWizard}) {
            EXPECT_TRUE(kinds.count(k)) << "house " << h << " has a " << kindName[k];
        }
    }
    // Every vassal on the map is listed; released records hold nobody.
    int onMap = 0;
    for (int r = 0; r < g.mapRows; ++r) {
        for (int c = 0; c < g.mapCols; ++c) onMap += kindOf(g.occupantAt(r, c)) != 0 ? 1 : 0;
    }
    // Each listed vassal was matched to its own cell above, so equal counts leave no vassal on the
    // map outside the lists.
    EXPECT_EQ(onMap, static_cast<int>(listed.size()));
    for (int i = 1; i <= g.freeSlotCount; ++i) {
        const int s = g.freeSlots[i];
        EXPECT_TRUE(s > g.houseCount && s < g.nextUnusedSlot && v.kind[s] == 0 && !listed.count(s))
            << s;
    }
    // Entries run from 1 to freeSlotCount, so 3 free records need a length of 4, counting index 0.
    EXPECT_GE(g.freeSlotsLength, g.freeSlotCount + 1);
}

TEST(DemoGame, LandToBuildOn) {
    const GameState g = makeDemoGame();
    for (int h = 1; h <= g.houseCount; ++h) {
        int castles = 0;
        for (int r = 0; r < g.mapRows; ++r) {
            for (int c = 0; c < g.mapCols; ++c) {
                castles += g.terrainAt(r, c) == kCastle && ownerOf(g.occupantAt(r, c)) == h ? 1 : 0;
            }
        }
        EXPECT_EQ(castles, g.urbanHoldings[h] / 10000) << "house " << h;
        // Its duke stands amid open land of its own, where a chateau may go.
        int duke = 0;
        for (int s = g.vassals.next[h]; s != 0; s = g.vassals.next[s]) {
            if (g.vassals.kind[s] == kDuke) duke = s;
        }
        // Still 0 when the list held no duke; stop before reading a position for it.
        ASSERT_NE(duke, 0);
        const int r = g.vassals.row[duke];
        const int c = g.vassals.col[duke];
        EXPECT_EQ(g.terrainAt(r, c + 1), kClear) << h;
        EXPECT_EQ(ownerOf(g.occupantAt(r, c + 1)), h) << h;
    }
}

TEST(DemoGame, DispatchesOfEveryKindForEveryHouse) {
    const GameState g = makeDemoGame();
    std::string text = demoDispatchText();
    for (char& ch : text) {
        if (ch == ',') ch = ' ';
    }
    std::istringstream in(text);
    std::vector<int> numbers;
    // Reading stops at the first thing that is not a number, so stray text shows up as a wrong
    // count below.
    for (int n; in >> n;) numbers.push_back(n);
    // Seven numbers to a dispatch: 3 dispatches make 21. The loop reads up to i + 4 and relies on
    // whole records.
    ASSERT_EQ(numbers.size(), 7U * static_cast<size_t>(g.dispatchCount));
    std::set<int> kinds;
    std::set<int> houses;
    for (size_t i = 0; i < numbers.size(); i += 7) {
        kinds.insert(numbers[i]);
        houses.insert(numbers[i + 1]);
        houses.insert(numbers[i + 3]);
        // Urban upkeep at the year's price: 5 ducats for each cell of fief lacking.
        if (numbers[i] == kDispatchUpkeep) {
            EXPECT_EQ(numbers[i + 2], numbers[i + 4] * kShortFiefPrice) << "record " << i / 7;
        }
    }
    EXPECT_EQ(kinds, (std::set<int>{1, 2, 3, 4}));
    // Both house fields go into this set, so a 0 in either would fail too.
    EXPECT_EQ(houses, (std::set<int>{1, 2, 3, 4}));
}

}  // namespace
TEST(DemoGame, GoesOnYearAfterYear) {
    auto g = std::make_unique<GameState>(makeDemoGame());
    EXPECT_EQ(unsoundness(*g), "");
    auto work = std::make_unique<YearWork>();
    auto news = std::make_unique<News>();
    Random random;
    // A fixed seed makes a failing year come up again on the next run.
    random.seed(3);
    Year year{*g, *work, *news, random};
    for (int y = 1; y <= 10; ++y) {
        work->gameYear = y;
        playYear(year);
        EXPECT_EQ(unsoundness(*g), "") << "year " << y;
    }
}

}  // namespace seneschal::test
