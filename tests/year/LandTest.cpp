#include <gtest/gtest.h>

#include "state/RuleTables.h"
#include "state/YearTables.h"
#include "year/Land.h"
#include "year/YearRig.h"

namespace seneschal::test {
namespace {

TEST(Land, FiresBurnOutAndEverythingElseButStumpsStays) {
    YearRig rig(makeGame(6, 6, 1));
    GameState& g = *rig.game;
    g.terrainAt(1, 1) = kFire;
    g.terrainAt(4, 4) = kFire;
    g.terrainAt(0, 3) = kRamparts;
    g.terrainAt(3, 0) = kForest;  // far from both fires
    g.terrainAt(2, 4) = kVillage;
    tendLand(rig.year);
    EXPECT_EQ(g.terrainAt(1, 1), kClear);
    EXPECT_EQ(g.terrainAt(4, 4), kClear);
    EXPECT_EQ(g.terrainAt(0, 3), kRamparts);
    EXPECT_EQ(g.terrainAt(3, 0), kForest);
    EXPECT_EQ(g.terrainAt(2, 4), kVillage);
}

// Around one fire, eight forest cells each catch with the spread chance; the
// fires they start burn on into the next year and spread no further this one.
TEST(Land, FireSpreadsIntoForestAndStumpsGrowBack) {
    int caught = 0;
    int regrown = 0;
    int secondRing = 0;
    const int trials = 300;
    for (uint32_t seed = 1; seed <= trials; ++seed) {
        YearRig rig(makeGame(9, 9, 1), seed);
        GameState& g = *rig.game;
        for (int r = 1; r <= 7; ++r) {
            for (int c = 1; c <= 7; ++c) g.terrainAt(r, c) = kForest;
        }
        g.terrainAt(4, 4) = kFire;
        g.terrainAt(0, 0) = kStumps;
        tendLand(rig.year);
        EXPECT_EQ(g.terrainAt(4, 4), kClear);
        for (int r = 3; r <= 5; ++r) {
            for (int c = 3; c <= 5; ++c) caught += g.terrainAt(r, c) == kFire ? 1 : 0;
        }
        for (int c = 1; c <= 7; ++c) secondRing += g.terrainAt(1, c) == kFire ? 1 : 0;
        regrown += g.terrainAt(0, 0) == kForest ? 1 : 0;
    }
    EXPECT_NEAR(100.0 * caught / (8 * trials), kFireSpreadChance, 5.0);
    EXPECT_NEAR(100.0 * regrown / trials, 25.0, 8.0);
    EXPECT_EQ(secondRing, 0);
}

}  // namespace
}  // namespace seneschal::test
