/*
 * Drives forestWork with the keys P (plant), T (chop) and F (burn) and checks the map, the
 * treasury, the screen and the tones afterwards. A test puts land and vassals into a Harness,
 * calls startTurn to aim the cursor and draw the view, and then plays one key through work. Land
 * changed after startTurn is not yet on the screen, so set-up comes first. House 1 begins with 500
 * ducats here: 460 afterwards means a charge of 40, and 490 a charge of 10. The cursor's cell is
 * drawn at screen (6, 6), its upper left neighbour at (5, 5).
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "state/RuleTables.h"
#include "works/Forest.h"
#include "works/WorksFixture.h"

namespace seneschal::test {
namespace {

constexpr int kRow = 20;
constexpr int kCol = 30;

// forestWork takes its key from the turn, not from the keyboard, so the key is stored there first.
void work(Harness& h, char key) {
    h.turn.key = static_cast<uint8_t>(key);
    forestWork(h.phase);
}

// The nine cells of the block around (kRow, kCol) in scan order.
MapCell blockCell(int n) {
    // Division gives the row and remainder the column: n = 0 is (19, 29), n = 4 the cursor cell
    // (20, 30) and n = 5 is (20, 31). The result is not wrapped, which is fine for a block this
    // far from the map's edges.
    return {kRow - 1 + n / 3, kCol - 1 + n % 3};
}

// Planting one cell costs nothing, while two to nine cells cost 40 together, not 40 each.
TEST(PlantForest, OneCellIsFreeAndABlockCostsFortyOnce) {
    // owned: how many cells of the block, in scan order, are the house's clear
    // land or stumps; the yeoman stands on the first, the rest is nobody's.
    for (int owned = 0; owned <= 9; ++owned) {
        Harness h;
        addVassal(h.game, 1, kYeoman, blockCell(0).row, blockCell(0).col);
        // The yeoman makes this cell house 1's land, so without the mountain it would be planted
        // even when owned is 0. From owned = 1 on, the loop below replaces the mountain with clear
        // land.
        h.game.terrainAt(blockCell(0).row, blockCell(0).col) = kMountain;
        for (int n = 0; n < owned; ++n) {
            const MapCell c = blockCell(n);
            setLand(h.game, c.row, c.col, 1, n % 2 == 0 ? kClear : kStumps);
        }
        startTurn(h, kRow, kCol);
        work(h, 'P');
        for (int n = 0; n < 9; ++n) {
            const MapCell c = blockCell(n);
            // The mountain is expected just once, in the round where owned is 0. The -1 fills in
            // for cells that must have become forest and is not compared.
            const int before = n >= owned ? (n == 0 ? kMountain : kClear) : -1;
            EXPECT_EQ(h.game.terrainAt(c.row, c.col), n < owned ? kForest : before) << owned;
        }
        EXPECT_EQ(h.game.ducats[1], owned > 1 ? 460 : 500) << owned;
        // The tones play in the round that plants nothing as well, so sound does not depend on the
        // number of cells.
        EXPECT_EQ(h.tones().size(), 10U) << owned;
    }
}

// Cells 0, 1 and 6 are clear or stumps but belong to others or nobody; cells 2, 3, 5, 7 and 8 are
// the house's own but of the wrong terrain. Cell 4 alone meets both conditions, and being a single
// cell it is free.
TEST(PlantForest, LeavesOtherLandAndTerrainAlone) {
    Harness h(makeGame(40, 60, 3));
    addVassal(h.game, 1, kYeoman, kRow, kCol);
    const int owners[9] = {2, 0, 1, 1, 1, 1, 3, 1, 1};
    const int terrains[9] = {kClear, kStumps, kStream,  kMarsh,   kClear,
                             kFire,  kStumps, kVillage, kRamparts};
    for (int n = 0; n < 9; ++n)
        setLand(h.game, blockCell(n).row, blockCell(n).col, owners[n], terrains[n]);
    startTurn(h, kRow, kCol);
    work(h, 'P');
    for (int n = 0; n < 9; ++n) {
        const MapCell c = blockCell(n);
        EXPECT_EQ(h.game.terrainAt(c.row, c.col), n == 4 ? kForest : terrains[n]) << n;
        EXPECT_EQ(ownerOf(h.game.occupantAt(c.row, c.col)), owners[n]) << n;
    }
    EXPECT_EQ(h.game.ducats[1], 500);
}

TEST(PlantForest, PlantingNothingStillPlaysAndRedraws) {
    Harness h;
    addVassal(h.game, 1, kYeoman, kRow, kCol);
    h.game.terrainAt(kRow, kCol) = kStream;
    h.game.houseControl[1] = -1;  // the whole map in sight
    startTurn(h, kRow, kCol);
    // The two marks are put on the screen after startTurn has drawn it, so finding land there
    // later proves that the work drew the view again, far from the cursor as well as near it.
    h.display.putCell(0, 1, 1, 'X', 0x4F);
    h.display.putCell(0, 20, 40, 'X', 0x4F);
    work(h, 'P');
    EXPECT_EQ(h.tones().size(), 10U);
    EXPECT_EQ(h.ch(1, 1), terrainGlyph[kClear]);
    EXPECT_EQ(h.attr(1, 1), attribute(kLightGreen, kBlack));
    EXPECT_EQ(h.ch(20, 40), terrainGlyph[kClear]);
    EXPECT_EQ(h.game.ducats[1], 500);
}

// With the cursor at (0, 0) on a 20 x 40 map, the row and column before it are 19 and 39. The
// yeoman's own clear cell is planted too, which makes three cells and the charge of 40.
TEST(PlantForest, WrapsAcrossTheMapEdgesAndShowsTheNewForest) {
    Harness h(makeGame(20, 40, 2));
    addVassal(h.game, 1, kYeoman, 0, 0);
    setLand(h.game, 19, 39, 1, kStumps);
    setLand(h.game, 1, 1, 1, kClear);
    startTurn(h, 0, 0);
    work(h, 'P');
    EXPECT_EQ(h.game.terrainAt(19, 39), kForest);
    EXPECT_EQ(h.game.terrainAt(1, 1), kForest);
    EXPECT_EQ(h.game.terrainAt(0, 0), kForest);
    EXPECT_EQ(h.game.ducats[1], 460);
    // Screen (5, 5) shows map (19, 39); the view was drawn after planting.
    EXPECT_EQ(h.ch(5, 5), terrainGlyph[kForest]);
    // The blue background marks house 1's own land; nobody's land is drawn on black.
    EXPECT_EQ(h.attr(5, 5), attribute(kLightGreen, kBlue));
}

// Two rows away is too far: the vassal has to stand in the block of nine around the cursor. The
// refusal is silent and leaves row 23 blank.
TEST(PlantForest, WithoutAVassalNearNothingHappens) {
    Harness h;
    addVassal(h.game, 1, kYeoman, kRow + 2, kCol);
    setLand(h.game, kRow, kCol, 1, kClear);
    startTurn(h, kRow, kCol);
    work(h, 'P');
    EXPECT_EQ(h.game.terrainAt(kRow, kCol), kClear);
    EXPECT_TRUE(h.tones().empty());
    EXPECT_EQ(h.text(23, 1, 38), messageRow(""));
}

// A vassal diagonally next to the cursor is near enough, and the forest need not belong to its
// house. Chopping changes the terrain but not the owner, so the stumps appear on house 2's green.
TEST(ChopForest, AnotherHousesForestKeepsItsColour) {
    Harness h;
    addVassal(h.game, 1, kArcher, kRow + 1, kCol + 1);
    setLand(h.game, kRow, kCol, 2, kForest);
    startTurn(h, kRow, kCol);
    work(h, 'T');
    EXPECT_EQ(h.game.terrainAt(kRow, kCol), kStumps);
    EXPECT_EQ(ownerOf(h.game.occupantAt(kRow, kCol)), 2);
    EXPECT_EQ(h.ch(6, 6), terrainGlyph[kStumps]);
    EXPECT_EQ(h.attr(6, 6), attribute(kLightGreen, kGreen));
    EXPECT_EQ(h.game.ducats[1], 490);
    EXPECT_EQ(h.text(24, 1, 38), messageRow("Chopping forest...."));
    EXPECT_EQ(h.attr(24, 1), attribute(kBlack, kBlue));
    EXPECT_EQ(h.tones().size(), 10U);
}

// The vassal check passes here, so it is the terrain that refuses; the charge and the tones come
// after that check.
TEST(ChopForest, NoTreesToChop) {
    Harness h;
    addVassal(h.game, 1, kArcher, kRow, kCol);
    setLand(h.game, kRow, kCol, 1, kStumps);
    startTurn(h, kRow, kCol);
    work(h, 'T');
    EXPECT_EQ(h.text(23, 1, 38), messageRow("No trees to chop"));
    EXPECT_EQ(h.game.terrainAt(kRow, kCol), kStumps);
    EXPECT_EQ(h.game.ducats[1], 500);
    EXPECT_TRUE(h.tones().empty());
}

TEST(SetFire, WhatMayBurn) {
    struct Case {
        int owner;
        int terrain;
        const char* refusal;  // "" when the cell burns
    };
    // Forest burns whoever owns it, while villages, towns and castles burn just for their own
    // house. kSecondClear burns although kClear does not, so the two must not be treated as one
    // terrain.
    const Case cases[] = {
        {2, kForest, ""},
        {0, kForest, ""},
        {1, kVillage, ""},
        {1, kTown, ""},
        {1, kCastle, ""},
        {1, kSecondClear, ""},
        {2, kVillage, "Cannot set fire to village"},
        {2, kTown, "Cannot set fire to town"},
        {0, kCastle, "Cannot set fire to castle"},
        {1, kClear, "Cannot set fire to clear"},
        {1, kStream, "Cannot set fire to stream"},
        {1, kMountain, "Cannot set fire to mountain"},
        {2, kMarsh, "Cannot set fire to marsh"},
        {1, kFire, "Cannot set fire to fire"},
        {1, kStumps, "Cannot set fire to stumps"},
        {1, kRamparts, "Cannot set fire to ramparts"},
    };
    for (const Case& c : cases) {
        Harness h;
        addVassal(h.game, 1, kKnight, kRow - 1, kCol);
        setLand(h.game, kRow, kCol, c.owner, c.terrain);
        startTurn(h, kRow, kCol);
        work(h, 'F');
        const bool burns = *c.refusal == '\0';
        const std::string where = std::to_string(c.owner) + "/" + std::to_string(c.terrain);
        EXPECT_EQ(h.game.terrainAt(kRow, kCol), burns ? kFire : c.terrain) << where;
        EXPECT_EQ(h.game.ducats[1], burns ? 490 : 500) << where;
        // Each number in the message is followed by a space and the two are set apart by another,
        // hence the double space and the one at the end.
        EXPECT_EQ(h.text(23, 1, 38), messageRow(burns ? "Fire set at 20  30 " : c.refusal))
            << where;
        EXPECT_EQ(h.tones().size(), burns ? 10U : 0U) << where;
        EXPECT_EQ(ownerOf(h.game.occupantAt(kRow, kCol)), c.owner) << where;
    }
}

// Burning leaves the vassal in place but draws the fire over it.
TEST(SetFire, BurnsUnderAVassalAndShowsFireOnBlack) {
    Harness h;
    addVassal(h.game, 1, kKnight, kRow, kCol);
    h.game.terrainAt(kRow, kCol) = kForest;
    h.game.urbanHoldings[1] = 10003;
    startTurn(h, kRow, kCol);
    work(h, 'F');
    EXPECT_EQ(h.game.terrainAt(kRow, kCol), kFire);
    EXPECT_EQ(h.game.occupantAt(kRow, kCol), occupantCode(1, kKnight));
    EXPECT_EQ(h.ch(6, 6), terrainGlyph[kFire]);
    // Fire is on black even on house 1's own land, where other terrain would be on blue.
    EXPECT_EQ(h.attr(6, 6), attribute(kLightRed, kBlack));
    // The message was written before the redraw, in the command loop's colours.
    EXPECT_EQ(h.attr(23, 1), attribute(kBlack, kBlue));
    EXPECT_EQ(h.game.urbanHoldings[1], 10003);
}

// Keys are matched by case: a small p is no work, and the work code stays 0.
TEST(ForestWork, OtherKeysDoNothing) {
    Harness h;
    addVassal(h.game, 1, kKnight, kRow, kCol);
    startTurn(h, kRow, kCol);
    work(h, 'p');
    EXPECT_EQ(h.turn.workCode, 0);
    EXPECT_TRUE(h.tones().empty());
}

// Each work plays a run of ten tones of half a tick, drawn afresh from the
// game's generator: the same seed gives the same run, other seeds other runs.
// Where each run starts and how far it spreads is what a player hears: P rises
// from exactly 100 Hz to at most 190, T falls from 100..199 into 100..109, F
// starts at exactly 3100 Hz and then stays below 1000. The exact tones of one
// game are the forest works' replay.
TEST(ForestTones, TenHalfTickTonesThatVaryWithTheSeed) {
    struct Case {
        char key;
        int terrain;
        int first;  // 0: drawn like the rest
        int lowest, highest;
        int lastHighest;
    };
    for (const Case& c :
         {Case{'P', kClear, 100, 100, 190, 190}, Case{'T', kForest, 0, 100, 199, 109},
          Case{'F', kForest, 3100, 3, 999, 999}}) {
        std::vector<std::vector<std::pair<int, double>>> runs;
        // Seed 7 comes twice so that runs 1 and 3 can be compared for equality. Each run gets a
        // new Harness, since tones and generator state would otherwise carry over.
        for (uint32_t seed : {0U, 7U, 59U, 7U}) {
            Harness h;
            h.random.seed(seed);
            addVassal(h.game, 1, kKnight, kRow, kCol);
            h.game.terrainAt(kRow, kCol) = static_cast<int16_t>(c.terrain);
            startTurn(h, kRow, kCol);
            work(h, c.key);
            runs.push_back(h.tones());
        }
        for (const auto& tones : runs) {
            ASSERT_EQ(tones.size(), 10U) << c.key;
            for (size_t n = 0; n < tones.size(); ++n) {
                EXPECT_EQ(tones[n].second, 0.5) << c.key << n;
                // A fixed first tone is compared exactly and then skipped, because F's 3100 lies
                // outside the range of its later tones.
                if (n == 0 && c.first != 0) {
                    EXPECT_EQ(tones[n].first, c.first) << c.key;
                    continue;
                }
                EXPECT_GE(tones[n].first, c.lowest) << c.key << n;
                // The tenth tone has its own upper limit, which for T is 109 instead of 199.
                EXPECT_LE(tones[n].first, n == 9 ? c.lastHighest : c.highest) << c.key << n;
            }
        }
        EXPECT_EQ(runs[1], runs[3]) << c.key << ": the same seed, the same run";
        // This fails only if seeds 0, 7 and 59 all give one run; two of them may agree by chance.
        EXPECT_TRUE(runs[0] != runs[1] || runs[1] != runs[2]) << c.key;
    }
}

}  // namespace
}  // namespace seneschal::test
