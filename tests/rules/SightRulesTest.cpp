#include <gtest/gtest.h>

#include <array>

#include "rules/SightRules.h"
#include "state/RuleTables.h"
#include "support/Harness.h"

namespace seneschal::test {
namespace {

// Number of cells at each level, over the whole map.
std::array<int, 3> levelCounts(const GameState& g, const SightLayer& sight) {
    std::array<int, 3> n{};
    for (int c = 0; c < g.mapCols; ++c) {
        for (int r = 0; r < g.mapRows; ++r) ++n[sightAt(sight, r, c)];
    }
    return n;
}

TEST(HouseSight, SightSquaresByKindAndMountain) {
    struct Case {
        int kind;
        int terrain;
        int half;  // half the side of the square seen
    } const cases[] = {
        {kDuke, kMountain, 8}, {kSiege, kClear, 1}, {kKnight, kClear, 4}, {kYeoman, kMountain, 4}};
    for (const Case& c : cases) {
        GameState g = makeGame(40, 60, 2);
        addVassal(g, 1, c.kind, 20, 30);
        g.terrainAt(20, 30) = static_cast<int16_t>(c.terrain);
        SightLayer sight{};
        fillHouseSight(g, 1, sight);
        const int side = 2 * c.half + 1;
        const std::array<int, 3> n = levelCounts(g, sight);
        EXPECT_EQ(n[kSeenClose], 9) << c.kind;
        EXPECT_EQ(n[kSeen] + n[kSeenClose], side * side) << c.kind;
        // The square's corners are in sight, one step beyond them is not.
        EXPECT_EQ(sightAt(sight, 20 - c.half, 30 + c.half), c.half > 1 ? kSeen : kSeenClose);
        EXPECT_EQ(sightAt(sight, 20 - c.half - 1, 30), kUnseen);
        EXPECT_EQ(sightAt(sight, 20, 30 + c.half + 1), kUnseen);
    }
}

TEST(HouseSight, CloseUpSightAcrossTheWrapSeam) {
    GameState g = makeGame(25, 30, 2);
    addVassal(g, 1, kKnight, 0, 0);
    SightLayer sight{};
    fillHouseSight(g, 1, sight);
    EXPECT_EQ(sightAt(sight, 24, 29), kSeenClose);
    EXPECT_EQ(sightAt(sight, 24, 1), kSeenClose);
    EXPECT_EQ(sightAt(sight, 1, 29), kSeenClose);
    EXPECT_EQ(sightAt(sight, 23, 0), kSeen);
    EXPECT_EQ(sightAt(sight, 21, 26), kSeen);
    EXPECT_EQ(sightAt(sight, 20, 0), kUnseen);
    EXPECT_EQ(sightAt(sight, 0, 25), kUnseen);
    // Rows beyond the map's 25 stay untouched in the layer.
    EXPECT_EQ(sightAt(sight, 25, 0), kUnseen);
    EXPECT_EQ(levelCounts(g, sight)[kSeenClose], 9);
}

TEST(HouseSight, LevelsOnlyRiseFromVassalToVassal) {
    GameState g = makeGame(40, 60, 2);
    addVassal(g, 1, kKnight, 10, 10);
    addVassal(g, 1, kKnight, 10, 13);  // its far sight covers the first one's block
    addVassal(g, 2, kDuke, 30, 40);    // another house's sight counts for nothing
    SightLayer sight{};
    fillHouseSight(g, 1, sight);
    EXPECT_EQ(sightAt(sight, 11, 9), kSeenClose);
    EXPECT_EQ(sightAt(sight, 11, 11), kSeenClose);
    EXPECT_EQ(sightAt(sight, 11, 12), kSeenClose);
    EXPECT_EQ(sightAt(sight, 11, 15), kSeen);
    EXPECT_EQ(sightAt(sight, 10, 18), kUnseen);
    EXPECT_EQ(sightAt(sight, 30, 40), kUnseen);
}

TEST(HouseSight, ALoopingListEndsTheSightWalkQuietly) {
    GameState g = makeGame(40, 60, 2);
    const int a = addVassal(g, 1, kSiege, 3, 3);
    const int b = addVassal(g, 1, kSiege, 9, 9);
    g.vassals.next[b] = static_cast<int16_t>(a);
    SightLayer sight{};
    fillHouseSight(g, 1, sight);
    EXPECT_EQ(levelCounts(g, sight)[kSeenClose], 18);
}

// Any house's sight, whoever's turn it is: each sees by its own vassals alone,
// and a number that is no house sees nothing.
TEST(HouseSight, EachHouseByItsOwnVassals) {
    GameState g = makeGame(20, 30, 3);
    addVassal(g, 1, kKnight, 10, 10);
    addVassal(g, 2, kSiege, 15, 20);
    g.houseControl[3] = -1;
    struct Case {
        int house;
        int unseen;
        int seenClose;
    } const cases[] = {
        {1, 20 * 30 - 81, 9},
        {2, 20 * 30 - 9, 9},
        {3, 0, 0},  // the whole map known from afar, and no vassal
        {0, 20 * 30, 0},
        {7, 20 * 30, 0},
        {-1, 20 * 30, 0},
    };
    for (const Case& c : cases) {
        SightLayer sight;
        sight.fill(kSeenClose);  // whatever the layer held is replaced
        fillHouseSight(g, c.house, sight);
        const std::array<int, 3> n = levelCounts(g, sight);
        EXPECT_EQ(n[kUnseen], c.unseen) << c.house;
        EXPECT_EQ(n[kSeenClose], c.seenClose) << c.house;
        EXPECT_EQ(sightAt(sight, 0, kMaxMapCols - 1), kUnseen) << "off the map";
    }
}

}  // namespace
}  // namespace seneschal::test
