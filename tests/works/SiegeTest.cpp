/*
 * Checks toggleSiege, which turns the yeoman on the cursor cell into a siege engine or back again
 * for 40 ducats. A successful change has to reach four places together: the vassal's record, the
 * occupant code of its cell, the treasury and the glyph on the screen. The tests compare all four,
 * and after a refusal they expect each of them as it was. The last two tests let record and cell
 * disagree on purpose, to fix which one is followed.
 */
#include <gtest/gtest.h>

#include "state/RuleTables.h"
#include "works/Siege.h"
#include "works/WorksFixture.h"

namespace seneschal::test {
namespace {

constexpr int kRow = 20;
constexpr int kCol = 30;

TEST(ToggleSiege, RefusalsInTheirOrder) {
    struct Case {
        int house;  // 0: no vassal on the cell
        int kind;
        int terrain;
        int ducats;
        const char* message;
    };
    // The checks run in the order terrain, vassal, price. House 2's archer in a village with an
    // empty treasury breaks all three and reports the terrain. kSecondClear is refused in spite of
    // its name, and 39 ducats are one too few.
    const Case cases[] = {
        {1, kYeoman, kForest, 500, "Must be clear or stumps"},
        {1, kYeoman, kMarsh, 500, "Must be clear or stumps"},
        {2, kArcher, kVillage, 0, "Must be clear or stumps"},
        {1, kSiege, kSecondClear, 500, "Must be clear or stumps"},
        {0, 0, kClear, 500, "Must be your yeoman or siege"},
        {1, kArcher, kClear, 500, "Must be your yeoman or siege"},
        {2, kYeoman, kStumps, 500, "Must be your yeoman or siege"},
        {1, kYeoman, kClear, 39, "Thou hast notte the ducats"},
    };
    for (const Case& c : cases) {
        Harness h;
        addVassal(h.game, 1, kKnight, kRow + 1, kCol);
        if (c.house != 0) addVassal(h.game, c.house, c.kind, kRow, kCol);
        h.game.terrainAt(kRow, kCol) = static_cast<int16_t>(c.terrain);
        h.game.ducats[1] = static_cast<int16_t>(c.ducats);
        // The copy is taken once the case is fully set up, so any difference from it comes from
        // the work.
        const GameState before = h.game;
        startTurn(h, kRow, kCol);
        // The glyph is read after startTurn has drawn the view and before the work, so the check
        // does not depend on what each case puts on the cell.
        const uint8_t shown = h.ch(6, 6);
        toggleSiege(h.phase);
        EXPECT_EQ(h.text(23, 1, 38), messageRow(c.message)) << c.message;
        EXPECT_EQ(h.game.occupant, before.occupant) << c.message;
        EXPECT_EQ(h.game.vassals.kind, before.vassals.kind) << c.message;
        EXPECT_EQ(h.game.ducats[1], c.ducats) << c.message;
        EXPECT_EQ(h.ch(6, 6), shown) << c.message;
        EXPECT_TRUE(h.tones().empty());
    }
}

// Changing back gives no refund but costs another 40, so 80 ducats pay for exactly one change each
// way. A price equal to the whole treasury is accepted.
TEST(ToggleSiege, BackAndForthAtFullPriceEachWay) {
    Harness h;
    const int v = addVassal(h.game, 1, kYeoman, kRow, kCol);
    h.game.terrainAt(kRow, kCol) = kStumps;
    h.game.ducats[1] = 80;
    // The order and the strength are given odd values so that a change that rebuilt the record or
    // counted the strength afresh would show.
    h.game.vassals.orderRow[v] = 21;
    h.game.vassals.orderCol[v] = 31;
    h.game.houseStrength[1] = 123;
    startTurn(h, kRow, kCol);
    struct Step {
        int kind;
        int ducats;
    };
    for (const Step s : {Step{kSiege, 40}, Step{kYeoman, 0}}) {
        toggleSiege(h.phase);
        EXPECT_EQ(h.game.vassals.kind[v], s.kind);
        EXPECT_EQ(h.game.occupantAt(kRow, kCol), occupantCode(1, s.kind));
        EXPECT_EQ(h.game.ducats[1], s.ducats);
        EXPECT_EQ(h.ch(6, 6), kindGlyph[s.kind]);
        EXPECT_EQ(h.attr(6, 6), attribute(kLightBlue, kBlack));
        EXPECT_EQ(h.text(23, 1, 38), messageRow(""));
    }
    EXPECT_EQ(h.game.terrainAt(kRow, kCol), kStumps);
    EXPECT_EQ(h.game.vassals.row[v], kRow);
    EXPECT_EQ(h.game.vassals.orderRow[v], 21);
    EXPECT_EQ(h.game.vassals.orderCol[v], 31);
    EXPECT_EQ(h.game.houseStrength[1], 123);
    // The last ducat is spent.
    toggleSiege(h.phase);
    // With 0 ducats left the third change is refused, and the vassal stays the yeoman that the
    // second one made.
    EXPECT_EQ(h.text(23, 1, 38), messageRow("Thou hast notte the ducats"));
    EXPECT_EQ(h.game.vassals.kind[v], kYeoman);
    EXPECT_TRUE(h.tones().empty());
}

// A damaged table whose record holds another kind than its cell shows: the
// record decides, its yeoman becoming a siege engine and anything else a
// yeoman, on the record's cell, at the siege price.
TEST(ToggleSiege, TheRecordsKindDecidesWhereTheCellDisagrees) {
    struct Case {
        int cellKind;
        int recordKind;
        int newKind;
    };
    // Each cell kind is a yeoman or a siege engine, as the check reads the cell and would refuse
    // others before the record is looked at. The second case shows the rule: the cell already
    // shows a siege engine, but the record's yeoman becomes one and the price is paid.
    for (const Case& c : {Case{kYeoman, kSiege, kYeoman}, Case{kSiege, kYeoman, kSiege},
                          Case{kYeoman, kKnight, kYeoman}, Case{kSiege, kNoVassal, kYeoman}}) {
        Harness h;
        const int v = addVassal(h.game, 1, c.cellKind, kRow, kCol);
        h.game.vassals.kind[v] = static_cast<int16_t>(c.recordKind);
        startTurn(h, kRow, kCol);
        toggleSiege(h.phase);
        EXPECT_EQ(h.game.vassals.kind[v], c.newKind) << c.cellKind << "/" << c.recordKind;
        EXPECT_EQ(h.game.occupantAt(kRow, kCol), occupantCode(1, c.newKind));
        EXPECT_EQ(h.ch(6, 6), kindGlyph[c.newKind]);
        EXPECT_EQ(h.game.ducats[1], 500 - h.game.recruitCost[kSiege]);
    }
}

// The cell shows the house's siege engine but no record of the house stands
// there: the damaged list is reported, and with nothing converted nothing is paid.
TEST(ToggleSiege, ADamagedListChargesNothing) {
    Harness h;
    addVassal(h.game, 1, kKnight, kRow + 1, kCol);
    // Writing the occupant code directly makes the cell pass the check without giving the house a
    // record there.
    h.game.occupantAt(kRow, kCol) = static_cast<int16_t>(occupantCode(1, kSiege));
    startTurn(h, kRow, kCol);
    const uint8_t shown = h.ch(6, 6);
    // The report waits for a key, so the work runs with one key supplied. Exactly that key is read
    // and the keyboard does not run out.
    const bool exhausted = h.run("x", [](Phase& p) { toggleSiege(p); });
    EXPECT_FALSE(exhausted);
    EXPECT_EQ(h.keyboard.keysRead(), 1U);
    EXPECT_EQ(h.text(23, 1, 27), "Linked list prob in findwho");
    EXPECT_EQ(h.game.occupantAt(kRow, kCol), occupantCode(1, kSiege));
    EXPECT_EQ(h.game.ducats[1], 500);
    EXPECT_EQ(h.ch(6, 6), shown);
}

}  // namespace
}  // namespace seneschal::test
