/*
 * Draws the map view onto a text display held in memory and reads characters and colours back cell
 * by cell. A test builds a small GameState, wraps it in a Harness, sets the view origin, cursor
 * and sight levels in the turn, and then calls the drawing or cursor functions on the phase. The
 * view fills screen rows 1..20 and columns 1..40, counted from 1, while map cells count from 0 and
 * wrap at the edges, so map cell = view origin + screen position - 1, modulo the map's size. Sight
 * levels must be in place before a drawing, because they decide what a cell shows.
 */
#include <gtest/gtest.h>

#include "orders/Selection.h"
#include "rules/SightRules.h"
#include "screen/MapView.h"
#include "screen/Text.h"
#include "state/RuleTables.h"
#include "support/Harness.h"

namespace seneschal::test {
namespace {

// A turn of house 1 with the view origin at map cell (0, 0), so that screen
// cell (sr, sc) shows map cell (sr - 1, sc - 1).
struct ViewAtOrigin : Harness {
    // The default map is larger than the view both ways, so no map cell shows twice on the screen.
    explicit ViewAtOrigin(GameState g = makeGame(40, 60, 3)) : Harness(std::move(g)) {
        turn.currentHouse = 1;
        turn.cursorRow = 1;
        turn.cursorCol = 1;
    }
    // Sets one cell's level directly, without the sight rules, so a case can pair a level with
    // land or a vassal that those rules would not give it.
    void see(int row, int col, int level) {
        turn.visibilityAt(row, col) = static_cast<int8_t>(level);
    }
};

// One map cell and what the screen must show for it. Kind 0 means no vassal and owner 0 nobody's
// land; level runs from 0 (unseen) to 2 (seen close). The flag initials picks the drawing in which
// the case is checked, and ch is a display character code, not always ASCII.
struct CellCase {
    const char* what;
    int terrain;
    int owner;
    int kind;
    int level;
    bool initials;
    uint8_t ch;
    uint8_t attr;
};

// Alpha (1, blue) is the house whose turn it is; Bravo (2, green) another house.
constexpr CellCase kCellCases[] = {
    {"unseen land of another house", kForest, 2, 0, 0, false, ' ', 0x00},
    {"unseen, even under the initials", kClear, 2, 0, 0, true, ' ', 0x00},
    {"unseen vassal", kClear, 2, kKnight, 0, false, ' ', 0x00},
    {"nobody's clear land", kClear, 0, 0, 1, false, 250, attribute(kLightGreen, kBlack)},
    {"terrain 8 blank in dark grey", kSecondClear, 0, 0, 2, false, 0, attribute(kDarkGrey, kBlack)},
    {"another house's mountain", kMountain, 2, 0, 1, false, 239, attribute(kBrightWhite, kGreen)},
    {"own castle", kCastle, 1, 0, 2, false, 15, attribute(kYellow, kBlue)},
    {"own vassal on black", kForest, 1, kDuke, 1, false, 6, attribute(kLightBlue, kBlack)},
    {"own vassal under the initials", kClear, 1, kYeoman, 2, true, 235,
     attribute(kLightBlue, kBlack)},
    {"hidden in forest at level 1", kForest, 2, kKnight, 1, false, 176,
     attribute(kLightGreen, kGreen)},
    {"hidden in forest under the initials", kForest, 2, kKnight, 1, true, 'B',
     attribute(kBrightWhite, kGreen)},
    {"seen close in forest", kForest, 2, kKnight, 2, false, 4, attribute(kDarkGrey, kGreen)},
    {"initial out of forest", kStream, 2, kArcher, 1, false, 'B', attribute(kDarkGrey, kGreen)},
    {"kind seen close", kStream, 2, kArcher, 2, false, 238, attribute(kDarkGrey, kGreen)},
    {"vassal under the initials", kClear, 2, kSiege, 2, true, 251, attribute(kDarkGrey, kGreen)},
    {"house land under the initials", kClear, 3, 0, 1, true, 'C', attribute(kBrightWhite, kCyan)},
    {"nobody's land under the initials", kMarsh, 0, 0, 1, true, 208, attribute(kLightCyan, kBlack)},
    // A house beyond houseCount has no name to take an initial from.
    {"vassal of an unknown house", kClear, 5, kWizard, 1, false, 157,
     attribute(kDarkGrey, kMagenta)},
};

// Case i sits at map cell (i, 0) and so appears at screen cell (i + 1, 1). The table can hold at
// most 20 cases, since the view ends at screen row 20.
TEST(MapView, CellRulesInTheirOrder) {
    ViewAtOrigin h;
    int row = 0;
    for (const CellCase& c : kCellCases) {
        h.game.terrainAt(row, 0) = static_cast<int16_t>(c.terrain);
        h.game.occupantAt(row, 0) = static_cast<int16_t>(occupantCode(c.owner, c.kind));
        h.see(row, 0, c.level);
        ++row;
    }
    // Both drawings contain all the cases, but a case is compared only in the drawing whose
    // setting it names.
    for (bool initials : {false, true}) {
        h.turn.showInitials = initials;
        h.display.setColours(kYellow, kRed);
        drawMap(h.phase);
        row = 0;
        for (const CellCase& c : kCellCases) {
            // The row advances before the skip; otherwise the cases after a skipped one would be
            // compared with the wrong screen row.
            ++row;
            if (c.initials != initials) continue;
            EXPECT_EQ(h.ch(row, 1), c.ch) << c.what;
            EXPECT_EQ(h.attr(row, 1), c.attr) << c.what;
        }
        // Direct writes leave the colours in force alone.
        EXPECT_EQ(h.display.colours(), attribute(kYellow, kRed));
    }
}

TEST(MapView, DrawsIntoPageZeroWhateverPageIsActive) {
    ViewAtOrigin h;
    h.see(3, 4, 1);
    h.display.setActivePage(2);
    drawMapRow(h.phase, 4);
    // Map cell (3, 4) lies at screen cell (4, 5). Page 2, though active, must keep its blank in
    // light grey on black.
    EXPECT_EQ(h.ch(4, 5, 0), 250);
    EXPECT_EQ(h.ch(4, 5, 2), ' ');
    EXPECT_EQ(h.attr(4, 5, 2), attribute(kLightGrey, kBlack));
}

// Number of cells at each level, over the whole map.
std::array<int, 3> levelCounts(const Harness& h) {
    std::array<int, 3> n{};
    for (int c = 0; c < h.game.mapCols; ++c) {
        // The level itself is the index, so the layer may hold only 0..2 within the map.
        for (int r = 0; r < h.game.mapRows; ++r) ++n[h.turn.visibilityAt(r, c)];
    }
    return n;
}

// The map view sees by the house's sight, for the house whose turn it is.
TEST(MapView, VisibilityIsTheCurrentHousesSight) {
    GameState g = makeGame(40, 60, 2);
    addVassal(g, 1, kKnight, 10, 10);
    addVassal(g, 2, kDuke, 30, 40);
    Harness h(g);
    // House 2 takes the turn so that a view computed for house 1, the first in the state, would
    // fail.
    h.turn.currentHouse = 2;
    computeVisibility(h.phase);
    SightLayer sight{};
    fillHouseSight(g, 2, sight);
    // Compares the whole layer, including the cells beyond the map's 40 x 60 if the layer has
    // them.
    EXPECT_EQ(h.turn.visibility, sight);
    EXPECT_EQ(h.turn.visibilityAt(30, 40), kSeenClose);
    EXPECT_EQ(h.turn.visibilityAt(10, 10), kUnseen);
}

TEST(MapView, KnownMapStartsEverywhereAtLevel1) {
    GameState g = makeGame(20, 30, 2);
    addVassal(g, 1, kSiege, 5, 5);
    addVassal(g, 2, kKnight, 15, 20);
    setLand(g, 12, 3, 2, kTown);
    // Control -1 gives house 1 the whole map at level 1 from the start; its own vassals can still
    // raise cells to level 2.
    g.houseControl[1] = -1;
    Harness h(g);
    h.beginTurn(1);
    const std::array<int, 3> n = levelCounts(h);
    EXPECT_EQ(n[kUnseen], 0);
    // Only the 3 x 3 block round the siege engine at (5, 5); the knight of house 2 adds nothing.
    EXPECT_EQ(n[kSeenClose], 9);
    drawMap(h.phase);
    // View origin (0, 0): far cells show land, owners and other houses' initials.
    EXPECT_EQ(h.ch(13, 4), 127);
    EXPECT_EQ(h.attr(13, 4), attribute(kYellow, kGreen));
    EXPECT_EQ(h.ch(16, 21), 'B');
    // An unseen cell is drawn with attribute 0, so any other value shows that the cell was seen.
    // Screen row 20 is the map's last row, 19, and columns 31..40 repeat map columns 0..9.
    for (int sc = 1; sc <= 40; ++sc) EXPECT_NE(h.attr(20, sc), 0) << sc;
}

TEST(MapView, SmallMapsStayInside) {
    // Sight squares much larger than the map, and a vassal recorded off the map.
    for (const auto& [rows, cols] : {std::pair{1, 1}, {2, 3}, {3, 2}, {5, 7}}) {
        GameState g = makeGame(rows, cols, 2);
        addVassal(g, 1, kDuke, rows - 1, cols - 1);
        // A duke on a mountain sees 8 cells each way, a square of 17 x 17, which covers even the 5
        // x 7 map several times over.
        g.terrainAt(rows - 1, cols - 1) = kMountain;
        const int stray = addVassal(g, 1, kSiege, 0, 0);
        // Changes only the coordinates in the record, after the vassal has joined the house, so
        // the sight walk still meets it.
        g.vassals.row[stray] = static_cast<int16_t>(rows + 41);
        g.vassals.col[stray] = -70;
        Harness h(g);
        h.beginTurn(1);
        EXPECT_EQ(levelCounts(h)[kUnseen], 0) << rows << "x" << cols;
        for (int c = cols; c < kMaxMapCols; ++c) EXPECT_EQ(h.turn.visibilityAt(0, c), kUnseen);
        drawMap(h.phase);
        for (int d = 1; d <= 9; ++d) moveCursor(h.phase, d);
        // From the top left corner digit 7 pushes the view over both edges at once; from the
        // bottom right corner digit 3 does the same the other way.
        h.turn.cursorRow = 1;
        h.turn.cursorCol = 1;
        moveCursor(h.phase, 7);
        h.turn.cursorRow = 20;
        h.turn.cursorCol = 40;
        moveCursor(h.phase, 3);
        EXPECT_LT(h.turn.cursorMapRow, rows);
        EXPECT_LT(h.turn.cursorMapCol, cols);
        EXPECT_LT(h.turn.viewRow, rows);
        EXPECT_LT(h.turn.viewCol, cols);
    }
}

TEST(MapView, ScreenRowsAndColumnsWrapOverTheMap) {
    // A map of 30 columns repeats inside the 40-column view.
    GameState g = makeGame(12, 30, 2);
    for (int c = 0; c < 30; ++c)
        g.terrainAt(0, c) = static_cast<int16_t>(c % 2 == 0 ? kForest : kStream);
    g.terrainAt(0, 3) = kCastle;
    Harness h(g);
    h.turn.currentHouse = 1;
    h.turn.visibility.fill(kSeen);
    drawMap(h.phase);
    for (int sc = 1; sc <= 40; ++sc) {
        // Screen column 34 must equal column 33 % 30 + 1 = 4, which shows the castle at map column
        // 3.
        EXPECT_EQ(h.ch(1, sc), h.ch(1, (sc - 1) % 30 + 1)) << sc;
        // 12 rows: screen rows 13..20 show map rows 0..7 again.
        EXPECT_EQ(h.ch(13, sc), h.ch(1, sc)) << sc;
    }
    EXPECT_EQ(h.ch(1, 34), 15);
    EXPECT_EQ(h.ch(1, 35), 176);
}

TEST(MapView, CursorToMapFromViewOrigin) {
    Harness h(makeGame(25, 30, 2));
    h.turn.viewRow = 20;
    h.turn.viewCol = 28;
    h.turn.cursorRow = 6;
    h.turn.cursorCol = 3;
    // 20 + 6 - 1 = 25 and 28 + 3 - 1 = 30, each exactly one past the last index, so both wrap to
    // 0.
    cursorToMap(h.phase);
    EXPECT_EQ(h.turn.cursorMapRow, 0);
    EXPECT_EQ(h.turn.cursorMapCol, 0);
}

TEST(MapView, WrapCellIsATrueModulo) {
    const GameState g = makeGame(25, 30, 1);
    // The % of C++ keeps the sign of its left operand: -26 % 25 is -1, where the map needs row 24.
    // The cases therefore go more than one whole map below zero as well as above it.
    struct Case {
        int row, col, wantRow, wantCol;
    } const cases[] = {{0, 0, 0, 0},       {-1, -1, 24, 29}, {25, 30, 0, 0},
                       {-26, -31, 24, 29}, {60, 95, 10, 5},  {24, 29, 24, 29}};
    for (const Case& c : cases) {
        const MapCell w = wrapCell(g, c.row, c.col);
        EXPECT_EQ(w.row, c.wantRow) << c.row;
        EXPECT_EQ(w.col, c.wantCol) << c.col;
    }
}

// A view whose screen rows and columns can be told apart: map row r has
// terrain r mod 8, but column 0 holds villages all the way down.
GameState stripedMap(int rows, int cols) {
    GameState g = makeGame(rows, cols, 1);
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < rows; ++r)
            g.terrainAt(r, c) = static_cast<int16_t>(c == 0 ? kVillage : r % 8);
    }
    return g;
}

TEST(MapView, MovingUpFromTheTopScrollsTheViewDown) {
    Harness h(stripedMap(30, 60));
    h.turn.currentHouse = 1;
    h.turn.visibility.fill(kSeen);
    h.turn.cursorRow = 1;
    h.turn.cursorCol = 9;
    drawMap(h.phase);
    h.display.putCell(0, 20, 9, 'x', 0x4F);  // the old row 20 leaves the screen
    h.display.putCell(0, 21, 1, 'k', 0x1E);  // rows 21..25 never move
    const std::string oldRow1 = h.text(1);
    moveCursor(h.phase, 8);
    // The view origin moves from row 0 to -1, which wraps to 29, while the cursor stays on screen
    // row 1.
    EXPECT_EQ(h.turn.viewRow, 29);
    EXPECT_EQ(h.turn.cursorRow, 1);
    EXPECT_EQ(h.turn.cursorMapRow, 29);
    EXPECT_EQ(h.turn.cursorMapCol, 8);
    EXPECT_EQ(h.text(2), oldRow1);
    EXPECT_EQ(h.ch(1, 9), terrainGlyph[29 % 8]);
    // Screen row 20 now shows map row (29 + 19) % 30 = 18, the row that stood at screen row 19
    // before the scroll.
    EXPECT_EQ(h.ch(20, 9), terrainGlyph[18 % 8]);
    EXPECT_EQ(h.ch(21, 1), 'k');
    EXPECT_EQ(h.attr(21, 1), 0x1E);

    // And down from the bottom row back again.
    h.turn.cursorRow = 20;
    moveCursor(h.phase, 2);
    EXPECT_EQ(h.turn.viewRow, 0);
    EXPECT_EQ(h.turn.cursorRow, 20);
    // The view origin is back at 0, so the saved first row must return; row 20 is map row 19
    // again.
    EXPECT_EQ(h.text(1), oldRow1);
    EXPECT_EQ(h.ch(20, 9), terrainGlyph[19 % 8]);
    EXPECT_EQ(h.ch(21, 1), 'k');
}

TEST(MapView, MovingRightFromColumn40RedrawsTheWholeView) {
    Harness h(stripedMap(30, 60));
    h.turn.currentHouse = 1;
    h.turn.visibility.fill(kSeen);
    h.turn.viewCol = 59;
    h.turn.cursorRow = 10;
    h.turn.cursorCol = 40;
    drawMap(h.phase);
    EXPECT_EQ(h.ch(5, 2), 254);  // map column 0 at screen column 2
    // A mark that is not on the map. It must be gone after the move, when row 15, column 20 shows
    // map row 14, terrain 14 % 8 = 6.
    h.display.putCell(0, 15, 20, 'x', 0x4F);
    moveCursor(h.phase, 6);
    EXPECT_EQ(h.turn.viewCol, 0);
    EXPECT_EQ(h.turn.cursorCol, 40);
    // The origin goes from column 59 to 0, so screen column 40 is map column 0 + 40 - 1 = 39.
    EXPECT_EQ(h.turn.cursorMapCol, 39);
    EXPECT_EQ(h.ch(5, 1), 254);
    EXPECT_EQ(h.ch(5, 2), terrainGlyph[4]);
    EXPECT_EQ(h.ch(15, 20), terrainGlyph[14 % 8]);

    // Left from column 1 with viewCol 0 goes to the map's last column.
    h.turn.cursorCol = 1;
    moveCursor(h.phase, 4);
    EXPECT_EQ(h.turn.viewCol, 59);
    EXPECT_EQ(h.turn.cursorCol, 1);
    EXPECT_EQ(h.ch(5, 2), 254);
}

TEST(MapView, InsideTheViewOnlyTheCursorMoves) {
    struct Case {
        int digit, row, col;
    } const cases[] = {{1, 11, 9},  {2, 11, 10}, {3, 11, 11}, {4, 10, 9}, {5, 10, 10},
                       {6, 10, 11}, {7, 9, 9},   {8, 9, 10},  {9, 9, 11}};
    for (const Case& c : cases) {
        Harness h(stripedMap(30, 60));
        h.turn.currentHouse = 1;
        h.turn.visibility.fill(kSeen);
        h.turn.viewRow = 3;
        h.turn.viewCol = 4;
        h.turn.cursorRow = 10;
        h.turn.cursorCol = 10;
        // The map has not been drawn here, so the mark survives only if the move leaves the screen
        // alone.
        h.display.putCell(0, 5, 5, 'x', 0x4F);  // nothing is redrawn
        moveCursor(h.phase, c.digit);
        EXPECT_EQ(h.turn.cursorRow, c.row) << c.digit;
        EXPECT_EQ(h.turn.cursorCol, c.col) << c.digit;
        // With the origin at (3, 4), the map cell is the screen cell plus (2, 3). Digit 5 leaves
        // the cursor at (10, 10), yet the map cell must still be set, to (12, 13).
        EXPECT_EQ(h.turn.cursorMapRow, c.row + 2) << c.digit;
        EXPECT_EQ(h.turn.cursorMapCol, c.col + 3) << c.digit;
        EXPECT_EQ(h.ch(5, 5), 'x') << c.digit;
    }
}

TEST(MapView, ADiagonalStepAcrossTheCornerScrollsThenRedraws) {
    Harness h(stripedMap(30, 60));
    h.turn.currentHouse = 1;
    h.turn.visibility.fill(kSeen);
    h.turn.cursorRow = 1;
    h.turn.cursorCol = 1;
    drawMap(h.phase);
    // Digit 7 is up and left together, so from (1, 1) both the row and the column of the view
    // origin wrap, to 29 and 59.
    moveCursor(h.phase, 7);
    EXPECT_EQ(h.turn.viewRow, 29);
    EXPECT_EQ(h.turn.viewCol, 59);
    EXPECT_EQ(h.turn.cursorMapRow, 29);
    EXPECT_EQ(h.turn.cursorMapCol, 59);
    // The screen is that of a fresh drawing of the new view.
    std::vector<std::string> screen;
    // Keeps the screen as the move left it, because drawMap then overwrites it. Only the text of
    // the rows is compared, not the colours.
    for (int r = 1; r <= 20; ++r) screen.push_back(h.text(r));
    drawMap(h.phase);
    for (int r = 1; r <= 20; ++r) EXPECT_EQ(h.text(r), screen[r - 1]) << r;
    EXPECT_EQ(h.ch(1, 2), 254);
    EXPECT_EQ(h.ch(1, 3), terrainGlyph[29 % 8]);
}

}  // namespace
}  // namespace seneschal::test
