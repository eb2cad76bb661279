/*
 * Checks how a vassal becomes the selected one and how the view and cursor follow.
 * selectFirstVassal sets these without drawing the map, while nextVassalWithoutOrders also draws
 * it when it finds somebody and otherwise prints a message. The searches run over the house's
 * linked list, in which an order row of -1 means no order. A marker character put on the screen
 * beforehand shows whether anything was drawn.
 */
#include <gtest/gtest.h>

#include "orders/Selection.h"
#include "screen/MapView.h"
#include "state/RuleTables.h"
#include "support/Harness.h"

namespace seneschal::test {
namespace {

// The text must not be longer than width: a negative difference would become a huge size_t, and
// the string could not be built.
std::string padded(std::string s, int width) {
    return s + std::string(static_cast<size_t>(width - static_cast<int>(s.size())), ' ');
}

TEST(Selection, CentresTheVassalAtScreenRow6Column6) {
    struct Case {
        // The view's origin lies 5 rows and 5 columns before the vassal, modulo the map size. Row
        // 2 of 40 gives -3, so 37. On the 3x4 map row 1 gives -4, which needs a full modulo to
        // become 2, as adding 3 once leaves -1.
        int rows, cols, row, col, viewRow, viewCol;
    } const cases[] = {
        {40, 60, 5, 12, 0, 7},  // the status line example
        {40, 60, 20, 30, 15, 25},
        {40, 60, 2, 3, 37, 58},  // near the top left: the origin wraps to the far side
        {25, 30, 0, 0, 20, 25},
        {3, 4, 1, 2, 2, 1},  // a map smaller than the offset
    };
    for (const Case& c : cases) {
        GameState g = makeGame(c.rows, c.cols, 2);
        const int v = addVassal(g, 2, kBaron, c.row, c.col);
        Harness h(g);
        // The house is set directly because beginTurn would already make the selection under test.
        h.turn.currentHouse = 2;
        selectFirstVassal(h.phase);
        EXPECT_EQ(h.turn.currentVassal, v);
        EXPECT_EQ(h.turn.viewRow, c.viewRow) << c.row << "," << c.col;
        EXPECT_EQ(h.turn.viewCol, c.viewCol) << c.row << "," << c.col;
        EXPECT_EQ(h.turn.cursorRow, 6);
        EXPECT_EQ(h.turn.cursorCol, 6);
        EXPECT_EQ(h.turn.cursorMapRow, c.row);
        EXPECT_EQ(h.turn.cursorMapCol, c.col);
    }
}

TEST(Selection, AHouseWithoutVassalsKeepsViewCursorAndScreen) {
    GameState g = makeGame(40, 60, 2);
    addVassal(g, 1, kDuke, 10, 10);
    Harness h(g);
    h.turn.currentHouse = 2;
    // Unusual values, so that a reset of the view or cursor to its normal position would be
    // noticed.
    h.turn.viewRow = 3;
    h.turn.cursorCol = 17;
    h.display.putCell(0, 6, 6, 'x', 0x4F);
    selectFirstVassal(h.phase);
    EXPECT_EQ(h.turn.currentVassal, 0);
    EXPECT_EQ(h.turn.viewRow, 3);
    EXPECT_EQ(h.turn.cursorCol, 17);
    EXPECT_EQ(h.ch(6, 6), 'x');
    // The map is left for the command loop to draw.
    h.turn.currentHouse = 1;
    selectFirstVassal(h.phase);
    EXPECT_EQ(h.ch(6, 6), 'x');
}

// House 1: a knight with an order, a wizard without one, a yeoman and an
// archer without orders, in position order.
struct Company {
    // Members are initialised in the order they are declared, so g has to stay ahead of the
    // vassals added to it.
    GameState g = makeGame(40, 60, 2);
    int knight = addVassal(g, 1, kKnight, 2, 2);
    int wizard = addVassal(g, 1, kWizard, 4, 8);
    int yeoman = addVassal(g, 1, kYeoman, 9, 30);
    int archer = addVassal(g, 1, kArcher, 9, 31);
    Company() {
        g.vassals.orderRow[knight] = 3;
        g.vassals.orderCol[knight] = 2;
    }
};

TEST(Selection, NSelectsTheFirstVassalWithoutOrdersPassingWizards) {
    Company c;
    Harness h(c.g);
    h.beginTurn(1);
    EXPECT_EQ(h.turn.currentVassal, c.knight);
    // The knight is passed because he has an order, and the wizard is passed although he has none.
    h.run("", [](Phase& p) { nextVassalWithoutOrders(p); });
    EXPECT_EQ(h.turn.currentVassal, c.yeoman);
    EXPECT_EQ(h.turn.cursorMapRow, 9);
    EXPECT_EQ(h.turn.cursorMapCol, 30);
    // The map is drawn at once, the yeoman at screen row 6, column 6.
    EXPECT_EQ(h.ch(6, 6), kindGlyph[kYeoman]);
    EXPECT_EQ(h.ch(6, 7), kindGlyph[kArcher]);

    // Twice without an order in between: the same vassal.
    h.turn.cursorRow = 1;
    cursorToMap(h.phase);
    h.run("", [](Phase& p) { nextVassalWithoutOrders(p); });
    EXPECT_EQ(h.turn.currentVassal, c.yeoman);
    EXPECT_EQ(h.turn.cursorRow, 6);

    // A hold order counts as an order.
    h.game.vassals.orderRow[c.yeoman] = 9;
    h.game.vassals.orderCol[c.yeoman] = 30;
    h.run("", [](Phase& p) { nextVassalWithoutOrders(p); });
    EXPECT_EQ(h.turn.currentVassal, c.archer);
    EXPECT_EQ(h.text(23), std::string(40, ' '));
}

TEST(Selection, AllVassalsHaveOrdersWhenOnlyWizardsLackThem) {
    Company c;
    // Row 0 is a real target, so a test for "no order" must look for a negative row and not for
    // zero.
    c.g.vassals.orderRow[c.yeoman] = 0;
    c.g.vassals.orderRow[c.archer] = 12;
    c.g.vassals.orderRow[c.wizard] = -1;
    Harness h(c.g);
    h.beginTurn(1);
    h.turn.cursorRow = 14;
    h.turn.cursorCol = 33;
    cursorToMap(h.phase);
    h.display.putCell(0, 6, 6, 'x', 0x4F);
    h.run("", [](Phase& p) { nextVassalWithoutOrders(p); });
    EXPECT_EQ(h.text(23), padded("All vassals have orders", 38) + "  ");
    EXPECT_EQ(h.attr(23, 1), attribute(kBlack, kBlue));
    EXPECT_EQ(h.attr(23, 38), attribute(kBlack, kBlue));
    EXPECT_EQ(h.attr(23, 39), attribute(kLightGrey, kBlack));
    // Nothing moves and nothing is drawn.
    EXPECT_EQ(h.turn.currentVassal, c.knight);
    EXPECT_EQ(h.turn.cursorRow, 14);
    EXPECT_EQ(h.turn.cursorCol, 33);
    EXPECT_EQ(h.ch(6, 6), 'x');
}

TEST(Selection, ALoopingListEndsTheSearchQuietly) {
    Company c;
    c.g.vassals.orderRow[c.yeoman] = 0;
    c.g.vassals.orderRow[c.archer] = 0;
    // The archer's link leads back to the knight, so the search meets no 0 to end on and has to be
    // bounded in another way.
    c.g.vassals.next[c.archer] = static_cast<int16_t>(c.knight);
    Harness h(c.g);
    h.beginTurn(1);
    h.run("", [](Phase& p) { nextVassalWithoutOrders(p); });
    EXPECT_EQ(h.text(23, 1, 23), "All vassals have orders");
}

TEST(Selection, ReportUnavailableInBrightRedWithAPause) {
    Harness h(makeGame(40, 60, 2));
    h.game.difficulty = 1;
    h.turn.currentHouse = 2;
    h.turn.key = 'C';
    // Sets other colours first, so the light red found afterwards must come from the report, which
    // leaves it as the current colour.
    h.display.setColours(kBlack, kGreen);
    reportUnavailable(h.phase);
    EXPECT_EQ(h.text(23, 1, 40), padded("C not used at difficulty 1", 40));
    for (int col = 1; col <= 38; ++col)
        EXPECT_EQ(h.attr(23, col), attribute(kLightRed, kBlack)) << col;
    EXPECT_EQ(h.attr(23, 39), attribute(kLightGrey, kBlack));
    EXPECT_EQ(h.display.colours(), attribute(kLightRed, kBlack));
    EXPECT_EQ(h.tones(), (std::vector<std::pair<int, double>>{{32000, 18}, {32000, 1}}));
}

}  // namespace
}  // namespace seneschal::test
