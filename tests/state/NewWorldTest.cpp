/*
 * Makes new worlds from a seed, a number of houses, a map size and a difficulty, and checks that
 * the result is a state the game can load and play. Most tests get their world from one helper and
 * then read the state directly: lists, map, treasuries and land. The shared list check walks the
 * houses' linked lists and compares them with the map both ways. Others check that the seed alone
 * decides the world, that bad options are named, and that a phase runs on a new world to its end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "state/NewWorld.h"
#include "state/Numbers.h"
#include "state/RuleTables.h"
#include "state/StateFile.h"
#include "state/YearTables.h"
#include "support/Harness.h"

namespace seneschal::test {
namespace {

// The braces fill NewWorldOptions by position, so the arguments must keep the order seed, houses,
// rows, cols, difficulty. The caller owns the state returned.
std::unique_ptr<GameState> world(uint32_t seed, int houses, int rows, int cols,
                                 int difficulty = 2) {
    auto g = std::make_unique<GameState>();
    makeNewWorld({seed, houses, rows, cols, difficulty}, *g);
    return g;
}

// What every phase relies on: the map and the lists agree, and each list is
// linked both ways in position order.
std::string checkLists(const GameState& g) {
    // Returns the empty string for sound lists, or else a short name for the first rule broken.
    const VassalTable& t = g.vassals;
    int members = 0;
    for (int h = 1; h <= g.houseCount; ++h) {
        // Record h is the head of house h's list, so the first vassal's prev link must name h; a
        // next link of 0 ends the list.
        int previous = h;
        for (int v = t.next[h]; v != 0; previous = v, v = t.next[v]) {
            // Records 1..houseCount are heads, and those from nextUnusedSlot on are not in use
            // yet. This comes first, since v indexes the tables below.
            if (v <= g.houseCount || v >= g.nextUnusedSlot) return "record out of range";
            // This also ends the walk on a looping list: when a member comes round again, previous
            // is a later member than the one its prev link names.
            if (t.prev[v] != previous) return "prev link";
            if (t.house[v] != h) return "house of a member";
            if (g.occupantAt(t.row[v], t.col[v]) != occupantCode(h, t.kind[v])) return "map";
            // The head has no position to compare, so the first vassal is exempt. Pairs compare by
            // row and then column, so (3, 9) comes before (4, 0), and two vassals on one cell fail
            // too.
            if (previous != h &&
                std::pair(t.row[previous], t.col[previous]) >= std::pair(t.row[v], t.col[v])) {
                return "position order";
            }
            if (t.orderRow[v] != -1 || t.orderCol[v] != -1) return "an order already given";
            ++members;
        }
    }
    int onMap = 0;
    for (int r = 0; r < g.mapRows; ++r) {
        for (int c = 0; c < g.mapCols; ++c) onMap += kindOf(g.occupantAt(r, c)) != 0 ? 1 : 0;
    }
    // The walk has shown that the members are on the map; equal counts add that the map holds no
    // others. Vassal records run from houseCount + 1 to nextUnusedSlot - 1: with 6 houses and
    // nextUnusedSlot 8 there is 8 - 6 - 1 = 1.
    if (onMap != members || members != g.nextUnusedSlot - g.houseCount - 1)
        return "a vassal outside the lists";
    return {};
}

TEST(NewWorld, EveryHouseCountAndSizeGivesASoundPlayableState) {
    for (const auto& [rows, cols] : {std::pair{1, 1}, {3, 5}, {25, 40}, {40, 60}}) {
        for (int houses = 1; houses <= kMaxHouses; ++houses) {
            const auto g = world(3, houses, rows, cols);
            const std::string where = std::to_string(houses) + " houses on " +
                                      std::to_string(rows) + " x " + std::to_string(cols);
            auto loaded = std::make_unique<GameState>();
            StateFileLayout layout;
            std::string error;
            // The new state must survive being written and read back, so whatever the decoder
            // refuses fails here with its own message.
            EXPECT_TRUE(decodeState(encodeState(*g, {}), *loaded, layout, error))
                << where << ": " << error;
            EXPECT_EQ(checkLists(*g), "") << where;
            std::set<char> initials;
            for (int h = 1; h <= houses; ++h) {
                EXPECT_EQ(g->houseControl[h], 1) << where;
                EXPECT_EQ(g->standing[h], h) << where;
                EXPECT_EQ(g->ducats[h], kStartingDucats) << where;
                // The set drops duplicates, so two houses sharing an initial leave it smaller than
                // the number of houses. The map view marks houses by that letter.
                initials.insert(g->houseName[h].initial());
                // Strength is the sum of the recruiting costs of the house's vassals; a house left
                // without any on a tiny map must have 0.
                int worth = 0;
                for (int v = g->vassals.next[h]; v != 0; v = g->vassals.next[v]) {
                    worth += g->recruitCost[g->vassals.kind[v]];
                }
                EXPECT_EQ(g->houseStrength[h], worth) << where;
            }
            EXPECT_EQ(initials.size(), static_cast<size_t>(houses)) << where;
            EXPECT_EQ(g->recruitCost, kUsualRecruitCost);
            EXPECT_EQ(g->freeSlotCount, 0);
            EXPECT_EQ(g->freeSlotsLength, kUsualFreeSlotsLength);
        }
    }
}

TEST(NewWorld, EachHouseBeginsWithADukeAndItsRetinueOnItsOwnLand) {
    const auto g = world(21, 6, 40, 60);
    const VassalTable& t = g->vassals;
    for (int h = 1; h <= 6; ++h) {
        std::vector<int> kinds;
        for (int v = t.next[h]; v != 0; v = t.next[v]) kinds.push_back(t.kind[v]);
        // The list runs by position on the map, which varies with the seed, so the kinds are
        // sorted before they are compared.
        std::sort(kinds.begin(), kinds.end());
        EXPECT_EQ(kinds, (std::vector<int>{kDuke, kKnight, kYeoman, kYeoman, kArcher})) << h;
        EXPECT_EQ(g->fief[h], 25) << "a 5 x 5 square of land around the duke";
        EXPECT_EQ(g->houseTotal[h],
                  houseTotalOf(g->houseStrength[h], g->ducats[h], g->fief[h], 0, 0, 0));
    }
}

// On a map with room for one vassal only the first house gets it; the
// others still take their turns.
TEST(NewWorld, ATinyMapHoldsWhatFits) {
    const auto g = world(5, 6, 1, 1);
    EXPECT_EQ(g->occupantAt(0, 0), occupantCode(1, kDuke));
    // Six head records take slots 1..6 and the one duke slot 7, which leaves 8 as the next unused.
    EXPECT_EQ(g->nextUnusedSlot, 8);
    for (int h = 2; h <= 6; ++h) EXPECT_EQ(g->vassals.next[h], 0);
}

TEST(NewWorld, TheSameSeedGivesTheSameWorld) {
    const std::vector<uint8_t> a = encodeState(*world(99, 4, 40, 60), {});
    // Comparing the encoded bytes covers whatever the state file holds, without naming fields one
    // by one. A neighbouring seed must change at least one byte.
    EXPECT_EQ(encodeState(*world(99, 4, 40, 60), {}), a);
    EXPECT_NE(encodeState(*world(100, 4, 40, 60), {}), a);
}

// Land grows in patches: most cells of each kind have a neighbour of the same
// kind (scattered at random, few would), and every kind of land is there.
TEST(NewWorld, TerrainLiesInNaturalClusters) {
    const auto g = world(8, 4, 40, 60);
    for (const Terrain terrain : {kForest, kStream, kMountain, kMarsh}) {
        int cells = 0;
        int withNeighbour = 0;
        for (int r = 0; r < 40; ++r) {
            for (int c = 0; c < 60; ++c) {
                if (g->terrainAt(r, c) != terrain) continue;
                ++cells;
                bool found = false;
                for (int d = 1; d <= 9; ++d) {
                    // Digit 5 is the cell itself, which would count as its own neighbour and make
                    // the test pass for any map.
                    if (d == 5) continue;
                    found |= g->terrainAt(wrapIndex(r + dirRowStep[d], 40),
                                          wrapIndex(c + dirColStep[d], 60)) == terrain;
                }
                withNeighbour += found ? 1 : 0;
            }
        }
        EXPECT_GT(cells, 10) << terrainName[terrain];
        // More than 70 percent in whole numbers: of 50 cells, at least 36 need a neighbour, as 360
        // > 350 but 350 is not.
        EXPECT_GT(withNeighbour * 10, cells * 7) << terrainName[terrain];
    }
    int clear = 0;
    for (int i = 0; i < kMapCells; ++i) clear += g->terrain[i] == kClear ? 1 : 0;
    EXPECT_GT(clear, kMapCells / 3);
}

TEST(NewWorld, OptionsOutOfRangeAreNamed) {
    const std::vector<std::pair<NewWorldOptions, std::string>> cases = {
        {{1, 0, 40, 60, 2}, "--houses takes 1..6, not 0"},
        {{1, 7, 40, 60, 2}, "--houses takes 1..6, not 7"},
        {{1, 2, 41, 60, 2}, "--rows takes 1..40, not 41"},
        {{1, 2, 40, 0, 2}, "--cols takes 1..60, not 0"},
        {{1, 2, 40, 60, 5}, "--difficulty takes 1..4, not 5"},
        {{1, 6, 1, 1, 1}, ""},
    };
    for (const auto& [options, message] : cases) {
        std::string error;
        // An empty message marks a valid case, here six houses on a single cell, and the error
        // text must then stay empty.
        EXPECT_EQ(validNewWorldOptions(options, error), message.empty()) << message;
        EXPECT_EQ(error, message);
    }
}

// Every house that plays is greeted and, answering with Q, hands over.
TEST(NewWorld, AWorldPlaysThroughToTheHandOver) {
    for (int houses : {1, 6}) {
        Harness h(*world(4, houses, 25, 40, 3));
        // One Q for each house. The count of keys read at the end shows that no house was passed
        // over and none asked for a second key.
        PhaseResult result{};
        EXPECT_FALSE(h.runPhase(std::string(static_cast<size_t>(houses), 'Q'), &result)) << houses;
        EXPECT_EQ(result.end, PhaseEnd::handedOver);
        EXPECT_EQ(result.nextProgram, "yeval");
        EXPECT_EQ(h.keyboard.keysRead(), static_cast<size_t>(houses));
    }
}

}  // namespace
}  // namespace seneschal::test
