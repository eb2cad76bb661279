/*
 * Drives buildHolding for its three works: founding a chateau on the cursor cell (C), and growing
 * villages and towns around the house's chateau by V or R. A test prepares the land, the vassals
 * and the house's urbanHoldings, calls startTurn, and then runs one or more works through build on
 * the same Harness, each work seeing what the last one left. The holdings are one packed number,
 * 10000 for the chateau, 100 for a town and 1 for a village, and the works read it as well as the
 * map, so a test that places a castle by hand must set both to have it count.
 */
#include <gtest/gtest.h>

#include "state/RuleTables.h"
#include "works/Holdings.h"
#include "works/WorksFixture.h"

namespace seneschal::test {
namespace {

// buildHolding chooses the work by the turn's work code, which has to be set before each call.
void build(Harness& h, int code) {
    h.turn.workCode = static_cast<int16_t>(code);
    buildHolding(h.phase);
}

// ---- The chateau (key C) ----

constexpr int kRow = 20;
constexpr int kCol = 30;

// The baron stands beside the cursor, which is near enough. The chateau costs 90 and replaces the
// village on the map, yet the holdings go from 3 to 10003: the village stays in the count.
TEST(FoundChateau, OnTheHousesOwnVillage) {
    Harness h;
    addVassal(h.game, 1, kBaron, kRow, kCol + 1);
    setLand(h.game, kRow, kCol, 1, kVillage);
    h.game.urbanHoldings[1] = 3;
    startTurn(h, kRow, kCol);
    build(h, kWorkChateau);
    EXPECT_EQ(h.game.terrainAt(kRow, kCol), kCastle);
    EXPECT_EQ(h.game.urbanHoldings[1], 10003);
    EXPECT_EQ(h.game.ducats[1], 410);
    EXPECT_EQ(h.ch(6, 6), terrainGlyph[kCastle]);
    EXPECT_EQ(h.attr(6, 6), attribute(kYellow, kBlue));
    // The message takes the colours the castle was drawn in.
    EXPECT_EQ(h.text(23, 1, 38), messageRow("castle built at 20  30 "));
    EXPECT_EQ(h.attr(23, 1), attribute(kYellow, kBlue));
    EXPECT_TRUE(h.tones().empty());
}

// Several cases break more than one rule, which fixes the order of the checks: control of the
// land, then terrain, then a chateau already counted, then the distance to other castles. House
// 2's forest with 10000 counted breaks the first three and reports the first. The duke beside the
// cursor gets each case past the works check.
TEST(FoundChateau, RefusalsInTheirOrderWithTheErrorTone) {
    struct Case {
        int owner;
        int terrain;
        int holdings;
        const char* message;
    };
    // A castle passes the terrain check, so the last two rows differ by the holdings alone: with
    // 10000 the house already has a chateau, with 5 it has none counted and the castle on the cell
    // itself is too near.
    const Case cases[] = {
        {2, kForest, 10000, " 20  30 not in thy control"},
        {0, kClear, 0, " 20  30 not in thy control"},
        {1, kForest, 10000, "Can't build on forest"},
        {1, kSecondClear, 0, "Can't build on clear"},
        {1, kRamparts, 0, "Can't build on ramparts"},
        {1, kFire, 0, "Can't build on fire"},
        {1, kStumps, 10000, "Already have a chateau"},
        {1, kCastle, 10000, "Already have a chateau"},
        {1, kCastle, 5, "Another chateau w/in 10 "},
    };
    for (const Case& c : cases) {
        Harness h;
        addVassal(h.game, 1, kDuke, kRow - 1, kCol - 1);
        setLand(h.game, kRow, kCol, c.owner, c.terrain);
        h.game.urbanHoldings[1] = static_cast<int16_t>(c.holdings);
        startTurn(h, kRow, kCol);
        build(h, kWorkChateau);
        EXPECT_EQ(h.text(23, 1, 38), messageRow(c.message)) << c.message;
        EXPECT_EQ(h.tones(), kErrorBuzz) << c.message;
        EXPECT_EQ(h.game.terrainAt(kRow, kCol), c.terrain) << c.message;
        EXPECT_EQ(h.game.ducats[1], 500) << c.message;
        EXPECT_EQ(h.game.urbanHoldings[1], c.holdings) << c.message;
    }
}

// This refusal comes from the check of vassals and money, which writes its message but plays
// nothing; the buzz belongs to the chateau's own rules.
TEST(FoundChateau, TheWorksCheckRefusesWithoutTheErrorTone) {
    Harness h;
    addVassal(h.game, 1, kKnight, kRow, kCol);
    startTurn(h, kRow, kCol);
    build(h, kWorkChateau);
    EXPECT_EQ(h.text(23, 1, 38), messageRow("Only nobles may build..."));
    EXPECT_TRUE(h.tones().empty());
    EXPECT_EQ(h.game.terrainAt(kRow, kCol), kClear);
}

// The spacing grows with the map; a castle on the cursor cell itself shows it.
TEST(FoundChateau, SpacingFollowsTheMapSize) {
    struct Case {
        int rows, cols, spacing;
    };
    // The spacing stops shrinking at 4, which 10 x 10 shares with a map of one cell. It also moves
    // in whole steps, so 25 x 40 and 30 x 40 both give 7.
    for (const Case& c : {Case{20, 20, 5}, Case{20, 30, 6}, Case{25, 40, 7}, Case{30, 40, 7},
                          Case{40, 60, 10}, Case{10, 10, 4}, Case{3, 3, 4}, Case{1, 1, 4}}) {
        Harness h(makeGame(c.rows, c.cols, 2));
        addVassal(h.game, 1, kBaron, 0, 0);
        // The castle goes on the map but not into urbanHoldings, or the answer would be that the
        // house already has a chateau.
        h.game.terrainAt(0, 0) = kCastle;
        startTurn(h, 0, 0);
        build(h, kWorkChateau);
        const std::string expected = "Another chateau w/in " + std::to_string(c.spacing) + " ";
        EXPECT_EQ(h.text(23, 1, 38), messageRow(expected)) << c.rows << " x " << c.cols;
    }
}

TEST(FoundChateau, ACastleWithinTheSpacingBlocksAcrossTheMapEdges) {
    struct Case {
        int cursorRow, cursorCol;
        int castleRow, castleCol;
        bool blocks;
    };
    // Rows and columns are measured separately, so the area is a square: 10 rows and 10 columns
    // away still blocks, though the straight distance is about 14. House 2's castle blocks house
    // 1, so the owner makes no difference.
    const Case cases[] = {
        {20, 30, 30, 20, true},   // 10 rows and 10 columns away, the spacing on 40 x 60
        {20, 30, 20, 41, false},  // 11 columns away
        {20, 30, 9, 30, false},   // 11 rows away
        {2, 57, 38, 3, true},     // 4 rows up and 6 columns right, across both edges
        {2, 57, 28, 3, false},    // 14 rows up across the top edge
    };
    for (const Case& c : cases) {
        Harness h;
        addVassal(h.game, 1, kDuke, c.cursorRow, c.cursorCol);
        setLand(h.game, c.castleRow, c.castleCol, 2, kCastle);
        startTurn(h, c.cursorRow, c.cursorCol);
        build(h, kWorkChateau);
        EXPECT_EQ(h.game.terrainAt(c.cursorRow, c.cursorCol), c.blocks ? kClear : kCastle)
            << c.castleRow << "," << c.castleCol;
        EXPECT_EQ(h.game.urbanHoldings[1], c.blocks ? 0 : 10000);
    }
}

// On maps smaller than the spacing square the square overlaps itself; every
// cell stays inside the map.
TEST(FoundChateau, TinyMaps) {
    // The spacing of 4 reaches over nine rows and columns, three times the width of this map, so
    // the scan has to wrap more than once.
    Harness blocked(makeGame(3, 3, 2));
    addVassal(blocked.game, 1, kBaron, 1, 1);
    blocked.game.terrainAt(2, 2) = kCastle;
    startTurn(blocked, 1, 1);
    build(blocked, kWorkChateau);
    EXPECT_EQ(blocked.text(23, 1, 38), messageRow("Another chateau w/in 4 "));

    // The only cell is the cursor's own, which holds no castle yet, so nothing blocks and the
    // chateau is built.
    Harness alone(makeGame(1, 1, 2));
    addVassal(alone.game, 1, kBaron, 0, 0);
    startTurn(alone, 0, 0);
    build(alone, kWorkChateau);
    EXPECT_EQ(alone.text(23, 1, 38), messageRow("castle built at 0  0 "));
    EXPECT_EQ(alone.game.terrainAt(0, 0), kCastle);
}

// ---- Villages and towns (keys V and R) ----

constexpr int kChateauRow = 10;
constexpr int kChateauCol = 10;

// House 1's chateau at (10, 10) with the 5 x 5 square around it the house's
// clear land; the cursor far away (V needs no vassal near it).
GameState chateauGame() {
    GameState g = makeGame();
    for (int r = kChateauRow - 2; r <= kChateauRow + 2; ++r) {
        for (int c = kChateauCol - 2; c <= kChateauCol + 2; ++c) setLand(g, r, c, 1, kClear);
    }
    // The castle is set after the loop, which would otherwise turn it back into clear land.
    setLand(g, kChateauRow, kChateauCol, 1, kCastle);
    g.urbanHoldings[1] = 10000;
    g.houseControl[1] = -1;
    return g;
}

// The eight cells next to the chateau fill row by row, skipping the castle in the middle. No
// vassal stands on the map, since V asks for none.
TEST(GrowUrbanArea, VillagesFillTheBlockAndTheNextTurnsTheFirstIntoATown) {
    Harness h(chateauGame());
    startTurn(h, 30, 40);
    const char* messages[] = {
        "village built at 9  9 ",
        "village built at 9  10 ",
        "village built at 9  11 ",
        "village built at 10  9 ",
        "village built at 10  11 ",
        // Five villages stand: the first in scan order becomes a town, and
        // with four left the next work builds a village again.
        "town built at 9  9 ",
        "village built at 11  9 ",
    };
    for (const char* m : messages) {
        build(h, kWorkVillage);
        EXPECT_EQ(h.text(23, 1, 38), messageRow(m));
        EXPECT_EQ(h.attr(23, 1), attribute(kBlack, kBlue));
    }
    EXPECT_EQ(h.game.terrainAt(9, 9), kTown);
    EXPECT_EQ(h.game.terrainAt(11, 9), kVillage);
    // Six villages were built and one of them became a town. The town adds its 100 without taking
    // the village's 1 away, which gives 10106.
    EXPECT_EQ(h.game.urbanHoldings[1], 10000 + 100 + 6);
    // Six villages at 50 and one town at 60 leave 140 ducats.
    EXPECT_EQ(h.game.ducats[1], 500 - 6 * 50 - 60);
    EXPECT_TRUE(h.tones().empty());
}

// The cursor is on the chateau so that map (9, 9) lies in view. The new village is on the map, but
// the screen still shows clear land there.
TEST(GrowUrbanArea, NothingIsRedrawn) {
    Harness h(chateauGame());
    startTurn(h, kChateauRow, kChateauCol);
    build(h, kWorkVillage);
    EXPECT_EQ(h.game.terrainAt(9, 9), kVillage);
    EXPECT_EQ(h.ch(5, 5), terrainGlyph[kClear]);  // map (9, 9)
}

TEST(GrowUrbanArea, WithFourVillagesAndFourTownsTheOuterRingFills) {
    Harness h(chateauGame());
    for (int n = 0; n < 8; ++n) {
        // n runs over the eight cells around the chateau in scan order: 0 to 2 are row 9, 3 and 4
        // are (10, 9) and (10, 11), and 5 to 7 are row 11. Even numbers become villages and odd
        // ones towns.
        const int r = kChateauRow - 1 + (n < 3 ? 0 : n < 5 ? 1 : 2);
        const int c = kChateauCol - 1 + (n < 3 ? n : n == 3 ? 0 : n == 4 ? 2 : n - 5);
        h.game.terrainAt(r, c) = n % 2 == 0 ? kVillage : kTown;
    }
    startTurn(h, 30, 40);
    // The block is full but holds four villages, one short of a town, so building moves out to the
    // 5 x 5 square. After the first of these, five villages stand in that square and the next work
    // still builds a village, so the outer ring does not count towards a town.
    for (const char* m :
         {"village built at 8  8 ", "village built at 8  9 ", "village built at 8  10 "}) {
        build(h, kWorkVillage);
        EXPECT_EQ(h.text(23, 1, 38), messageRow(m));
    }
    // The villages and towns placed by hand were not entered in the holdings, so just the three
    // built ones appear.
    EXPECT_EQ(h.game.urbanHoldings[1], 10003);
}

// House 2's three villages and house 1's two make the five that call for a town. The first in scan
// order is house 2's at (9, 9), so the choice passes on to (10, 9), the first of house 1's.
TEST(GrowUrbanArea, OtherHousesVillagesCountButOnlyOwnBecomeTowns) {
    Harness h(chateauGame());
    for (int c = 9; c <= 11; ++c) setLand(h.game, 9, c, 2, kVillage);
    h.game.terrainAt(10, 9) = kVillage;
    h.game.terrainAt(10, 11) = kVillage;
    startTurn(h, 30, 40);
    build(h, kWorkVillage);
    EXPECT_EQ(h.text(23, 1, 38), messageRow("town built at 10  9 "));
    EXPECT_EQ(h.game.terrainAt(9, 9), kVillage);
    EXPECT_EQ(h.game.terrainAt(10, 9), kTown);
}

// The works check asks for 50, the price of a village, while a town costs 60. A treasury of 55
// therefore passes and ends at -5, and one of 50 ends at -10.
TEST(GrowUrbanArea, ATownMayTakeTheTreasuryBelowNothing) {
    for (int ducats : {55, 50}) {
        Harness h(chateauGame());
        for (int c = 9; c <= 11; ++c) h.game.terrainAt(9, c) = kVillage;
        h.game.terrainAt(10, 9) = kVillage;
        h.game.terrainAt(10, 11) = kVillage;
        h.game.ducats[1] = static_cast<int16_t>(ducats);
        startTurn(h, 30, 40);
        build(h, kWorkVillage);
        EXPECT_EQ(h.game.terrainAt(9, 9), kTown);
        EXPECT_EQ(h.game.ducats[1], ducats - 60);
    }
}

// The house's chateau is its first castle scanning row by row.
TEST(GrowUrbanArea, BuildsByTheFirstCastleInRowOrder) {
    Harness h(makeGame());
    // The castle at (12, 5) is further left and is set first, but row 10 is scanned before row 12,
    // so the one at (10, 20) is used. The stumps around it are as good as clear land for building.
    for (const MapCell castle : {MapCell{12, 5}, MapCell{10, 20}}) {
        for (int r = castle.row - 1; r <= castle.row + 1; ++r) {
            for (int c = castle.col - 1; c <= castle.col + 1; ++c)
                setLand(h.game, r, c, 1, kStumps);
        }
        h.game.terrainAt(castle.row, castle.col) = kCastle;
    }
    // This castle is the earliest in scan order and has to be passed over because the house does
    // not own it.
    h.game.terrainAt(3, 3) = kCastle;  // nobody's
    h.game.urbanHoldings[1] = 10000;
    startTurn(h, 30, 40);
    build(h, kWorkVillage);
    EXPECT_EQ(h.text(23, 1, 38), messageRow("village built at 9  19 "));
}

TEST(GrowUrbanArea, RefusalsWithTheErrorTone) {
    struct Case {
        const char* what;
        void (*setUp)(GameState&);
        const char* message;
    };
    // The first two cases show that both records are needed: holdings of at least 10000 and a
    // castle of the house on the map. The last two show that a building site must be the house's
    // own and also clear land or stumps.
    const Case cases[] = {
        {"no chateau counted", [](GameState& g) { g.urbanHoldings[1] = 9999; }, "Need chateau"},
        {"no castle of the house",
         [](GameState& g) { setLand(g, kChateauRow, kChateauCol, 2, kCastle); }, "Need chateau"},
        {"no own land by the chateau",
         [](GameState& g) {
             for (int r = 8; r <= 12; ++r) {
                 for (int c = 8; c <= 12; ++c) {
                     if (r != kChateauRow || c != kChateauCol) setLand(g, r, c, 2, kClear);
                 }
             }
         },
         "No room to build"},
        {"no own clear land or stumps",
         [](GameState& g) {
             for (int r = 8; r <= 12; ++r) {
                 for (int c = 8; c <= 12; ++c) {
                     if (r != kChateauRow || c != kChateauCol) g.terrainAt(r, c) = kForest;
                 }
             }
         },
         "No room to build"},
    };
    for (const Case& c : cases) {
        for (int code : {kWorkVillage, kWorkUrban}) {
            GameState g = chateauGame();
            c.setUp(g);
            // R needs a vassal near the cursor; the yeoman lets it reach the same refusals as V.
            addVassal(g, 1, kYeoman, 30, 40);
            Harness h(g);
            startTurn(h, 30, 40);
            build(h, code);
            EXPECT_EQ(h.text(23, 1, 38), messageRow(c.message)) << c.what;
            EXPECT_EQ(h.tones(), kErrorBuzz) << c.what;
            EXPECT_EQ(h.game.terrain, g.terrain) << c.what;
            EXPECT_EQ(h.game.ducats[1], 500) << c.what;
            EXPECT_EQ(h.game.urbanHoldings[1], g.urbanHoldings[1]) << c.what;
        }
    }
}

// The duke is two columns off, one too many. Moving the cursor one column brings him next to it,
// and the same work then succeeds by the chateau, far from both.
TEST(GrowUrbanArea, RNeedsAVassalNearTheCursor) {
    Harness h(chateauGame());
    addVassal(h.game, 1, kDuke, 30, 42);
    startTurn(h, 30, 40);
    build(h, kWorkUrban);
    EXPECT_EQ(h.text(23, 1, 38), messageRow("Only nobles may build..."));
    EXPECT_TRUE(h.tones().empty());
    EXPECT_EQ(h.game.urbanHoldings[1], 10000);

    aimAt(h, 30, 41);
    build(h, kWorkUrban);
    EXPECT_EQ(h.text(23, 1, 38), messageRow("village built at 9  9 "));
}

// V builds here, while R and C are refused because no vassal is near. The cursor's map cell is
// worked out again in either case, so callers may rely on it after a refusal.
TEST(BuildHolding, EndsWithTheCursorCellRecomputed) {
    for (int code : {kWorkVillage, kWorkUrban, kWorkChateau}) {
        Harness h(chateauGame());
        startTurn(h, 30, 40);
        h.turn.cursorMapRow = 0;
        h.turn.cursorMapCol = 0;
        build(h, code);
        EXPECT_EQ(h.turn.cursorMapRow, 30) << code;
        EXPECT_EQ(h.turn.cursorMapCol, 40) << code;
    }
}

}  // namespace
}  // namespace seneschal::test
