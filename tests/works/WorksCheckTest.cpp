/*
 * Covers the two steps that the works on the map share. checkWork decides from the work code, the
 * vassals near the cursor and the treasury whether a work may go ahead; it leaves its answer in
 * the turn's workAllowed and takes no money. applyWorkAtCursor then writes the turn's cellTerrain
 * to the cursor cell, redraws that one cell and charges the price that belongs to the work code.
 * Both read what they need from the turn, so the tests fill in those fields after startTurn and
 * before the call.
 */
#include <gtest/gtest.h>

#include "state/RuleTables.h"
#include "works/WorksCheck.h"
#include "works/WorksFixture.h"

namespace seneschal::test {
namespace {

constexpr int kRow = 20;
constexpr int kCol = 30;

TEST(CheckWork, WhoMayWorkNextToTheCursor) {
    struct Case {
        int code;
        int house;  // of the vassal
        int kind;
        int dr, dc;  // from the cursor cell
        bool allowed;
        const char* message;
    };
    const char* nobles = "Only nobles may build...";
    // Near means at most one row and one column away. The chateau needs a baron or a duke, while R
    // takes an archer too although its refusal speaks of nobles. Planting and burning are refused
    // without a message, and V is allowed with the yeoman five cells off.
    const Case cases[] = {
        {kWorkPlant, 1, kYeoman, 0, 0, true, ""},
        {kWorkPlant, 1, kYeoman, 2, 0, false, ""},
        {kWorkChop, 1, kKnight, 1, 1, true, ""},
        {kWorkFire, 2, kKnight, 0, 1, false, ""},
        {kWorkChateau, 1, kBaron, -1, 0, true, ""},
        {kWorkChateau, 1, kDuke, 1, -1, true, ""},
        {kWorkChateau, 1, kKnight, 0, 1, false, nobles},
        {kWorkChateau, 1, kWizard, 0, 0, false, nobles},
        {kWorkUrban, 1, kArcher, -1, -1, true, ""},
        {kWorkUrban, 1, kYeoman, 0, 2, false, nobles},
        {kWorkUrban, 2, kDuke, 0, 1, false, nobles},
        {kWorkVillage, 1, kYeoman, 5, 5, true, ""},
    };
    for (const Case& c : cases) {
        Harness h;
        addVassal(h.game, c.house, c.kind, kRow + c.dr, kCol + c.dc);
        startTurn(h, kRow, kCol);
        h.turn.workCode = static_cast<int16_t>(c.code);
        checkWork(h.phase);
        const std::string where = std::to_string(c.code) + "/" + std::to_string(c.kind);
        EXPECT_EQ(h.turn.workAllowed, c.allowed) << where;
        EXPECT_EQ(h.text(23, 1, 38), messageRow(c.message)) << where;
        EXPECT_TRUE(h.tones().empty()) << where;
        EXPECT_EQ(h.game.ducats[1], 500) << where;
    }
}

// From (39, 0), one row down is row 0 and one column left is column 59, so the baron is a diagonal
// neighbour.
TEST(CheckWork, AVassalAcrossTheMapCornerCounts) {
    Harness h;
    addVassal(h.game, 1, kBaron, 0, 59);
    startTurn(h, 39, 0);
    h.turn.workCode = kWorkChateau;
    checkWork(h.phase);
    EXPECT_TRUE(h.turn.workAllowed);
    EXPECT_EQ(h.text(23, 1, 38), messageRow(""));
}

TEST(CheckWork, ThePriceMustBeInTheTreasury) {
    struct Case {
        int code;
        int ducats;
        const char* message;
    };
    // The exact price is enough and one ducat less is refused. Planting asks for its 40 here,
    // before it is known how many cells will be planted, so the free single cell needs a full
    // purse as well.
    const Case cases[] = {
        {kWorkChateau, 90, ""},
        {kWorkChateau, 89, "Need 90 ducats"},
        {kWorkPlant, 40, ""},
        {kWorkPlant, 39, "Need 40 ducats"},
        {kWorkChop, 9, "Need 10 ducats"},
        {kWorkVillage, 50, ""},
        {kWorkVillage, 49, "Need 50 ducats"},
        {kWorkUrban, -5, "Need 50 ducats"},
    };
    for (const Case& c : cases) {
        Harness h;
        // A duke on the cursor cell satisfies the vassal rule of each work, which leaves the price
        // to decide.
        addVassal(h.game, 1, kDuke, kRow, kCol);
        h.game.ducats[1] = static_cast<int16_t>(c.ducats);
        startTurn(h, kRow, kCol);
        h.turn.workCode = static_cast<int16_t>(c.code);
        checkWork(h.phase);
        EXPECT_EQ(h.turn.workAllowed, *c.message == '\0') << c.code << " " << c.ducats;
        EXPECT_EQ(h.text(23, 1, 38), messageRow(c.message)) << c.code << " " << c.ducats;
        EXPECT_EQ(h.game.ducats[1], c.ducats);
        EXPECT_TRUE(h.tones().empty());
    }
}

TEST(CheckWork, BlanksRows22To24AndWritesInTheColoursInForce) {
    Harness h;
    addVassal(h.game, 1, kKnight, kRow, kCol);
    startTurn(h, kRow, kCol);
    // Row 21 gets the old text too, to show that the blanking stops at row 22.
    for (int r = 21; r <= 24; ++r) writeMessage(h.phase, r, {"old text"});
    h.turn.workCode = kWorkChateau;
    checkWork(h.phase);
    EXPECT_EQ(h.text(21, 1, 8), "old text");
    for (int r : {22, 24}) {
        // The blanking covers all 40 columns in light grey on black, not in the colours in force.
        for (int c = 1; c <= 40; ++c) {
            EXPECT_EQ(h.ch(r, c), ' ') << r << "," << c;
            EXPECT_EQ(h.attr(r, c), attribute(kLightGrey, kBlack)) << r << "," << c;
        }
    }
    // The message fills 38 columns in black on blue, over the blanked row; columns 39 and 40 keep
    // the blank.
    EXPECT_EQ(h.text(23, 1, 40), messageRow("Only nobles may build...") + "  ");
    EXPECT_EQ(h.attr(23, 1), attribute(kBlack, kBlue));
    EXPECT_EQ(h.attr(23, 38), attribute(kBlack, kBlue));
    EXPECT_EQ(h.attr(23, 39), attribute(kLightGrey, kBlack));
}

// The works on the cursor cell read it afresh; the urban works build by the
// chateau and leave the cursor cell's figures as they were.
TEST(CheckWork, WhichWorksReadTheCursorCell) {
    for (int code : {1, 2, 3, 4, 6, 7}) {
        Harness h;
        addVassal(h.game, 1, kDuke, kRow, kCol);
        h.game.terrainAt(kRow, kCol) = kForest;
        startTurn(h, kRow, kCol);
        // False figures are put in after startTurn, which sets the true ones. A work that reads
        // the cell replaces all three, and one that does not leaves them standing.
        h.turn.cursorMapRow = 3;
        h.turn.cursorMapCol = 4;
        h.turn.cellTerrain = kMarsh;
        h.turn.workCode = static_cast<int16_t>(code);
        checkWork(h.phase);
        const bool reads = code != kWorkVillage && code != kWorkUrban;
        EXPECT_EQ(h.turn.cursorMapRow, reads ? kRow : 3) << code;
        EXPECT_EQ(h.turn.cursorMapCol, reads ? kCol : 4) << code;
        EXPECT_EQ(h.turn.cellTerrain, reads ? kForest : kMarsh) << code;
    }
}

TEST(ApplyWorkAtCursor, WritesRedrawsAndCharges) {
    struct Case {
        int code;
        int terrain;
        int owner;
        uint8_t attr;
        int ducats;
    };
    // The background follows the owner for stumps and castle: blue for house 1, green for house 2,
    // black for nobody. Fire stays on black even for house 1.
    const Case cases[] = {
        {kWorkFire, kFire, 1, attribute(kLightRed, kBlack), 490},
        {kWorkFire, kFire, 0, attribute(kLightRed, kBlack), 490},
        {kWorkChop, kStumps, 2, attribute(kLightGreen, kGreen), 490},
        {kWorkChop, kStumps, 0, attribute(kLightGreen, kBlack), 490},
        {kWorkChateau, kCastle, 1, attribute(kYellow, kBlue), 410},
    };
    for (const Case& c : cases) {
        Harness h;
        addVassal(h.game, 1, kDuke, kRow, kCol + 1);
        // A vassal on the cell is not drawn over the new terrain.
        addVassal(h.game, 2, kKnight, kRow, kCol);
        // setLand changes the owner in the cell's code and keeps the knight's kind, which is why
        // the check below expects the case's owner together with a knight.
        setLand(h.game, kRow, kCol, c.owner, kForest);
        startTurn(h, kRow, kCol);
        h.turn.workCode = static_cast<int16_t>(c.code);
        h.turn.cellTerrain = static_cast<int16_t>(c.terrain);
        applyWorkAtCursor(h.phase);
        EXPECT_EQ(h.game.terrainAt(kRow, kCol), c.terrain);
        EXPECT_EQ(h.game.occupantAt(kRow, kCol), occupantCode(c.owner, kKnight));
        EXPECT_EQ(h.ch(6, 6), terrainGlyph[c.terrain]) << c.terrain;
        EXPECT_EQ(h.attr(6, 6), c.attr) << c.terrain << " " << c.owner;
        // A message written next takes over these colours, as the one after founding a chateau
        // does.
        EXPECT_EQ(h.display.colours(), c.attr) << "colours stay in force";
        EXPECT_EQ(h.game.ducats[1], c.ducats);
        // Only the one cell is redrawn.
        EXPECT_EQ(h.ch(6, 7), kindGlyph[kDuke]);
    }
}

// -32760 less 90 would be -32850, below what 16 bits hold. The treasury stops at -32768; wrapping
// round would turn the debt into 32686 ducats.
TEST(ApplyWorkAtCursor, ChargesSaturate) {
    Harness h;
    addVassal(h.game, 1, kDuke, kRow, kCol);
    h.game.ducats[1] = -32760;
    startTurn(h, kRow, kCol);
    h.turn.workCode = kWorkChateau;
    h.turn.cellTerrain = kCastle;
    applyWorkAtCursor(h.phase);
    EXPECT_EQ(h.game.ducats[1], -32768);
}

}  // namespace
}  // namespace seneschal::test
