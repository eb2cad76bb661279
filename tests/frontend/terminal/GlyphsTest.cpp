#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "frontend/terminal/FrameLayout.h"
#include "frontend/terminal/Glyphs.h"
#include "state/RuleTables.h"

namespace seneschal::test {
namespace {

TEST(Glyphs, CodePage437AsUnicode) {
    EXPECT_EQ(glyphFor(6, true), U'\u2660');    // spade: a duke
    EXPECT_EQ(glyphFor(176, true), U'\u2591');  // light shade: forest
    EXPECT_EQ(glyphFor(0, true), U' ');
    EXPECT_EQ(glyphFor('A', true), U'A');
}

TEST(Glyphs, AsciiStandInsArePrintableAndKeepTheMapReadable) {
    for (int b = 0; b < 256; ++b) {
        const char c = asciiStandIn[b];
        EXPECT_TRUE(c >= 0x20 && c < 0x7F) << b;
    }
    for (int b = 0x20; b < 0x7F; ++b) EXPECT_EQ(asciiStandIn[b], static_cast<char>(b));
    // Every glyph of the map has a stand-in of its own, so that terrain and
    // vassal kinds stay apart.
    std::map<char, int> seen;
    auto note = [&](uint8_t glyph) {
        const char c = asciiStandIn[glyph];
        const auto [it, fresh] = seen.emplace(c, glyph);
        EXPECT_TRUE(fresh || it->second == glyph)
            << "bytes " << it->second << " and " << int{glyph} << " both show as '" << c << "'";
    };
    for (int t = 0; t < kTerrainCodes; ++t) note(terrainGlyph[t]);
    for (int k = 1; k <= 8; ++k) note(kindGlyph[k]);
    EXPECT_EQ(glyphFor(251, false), U'v');
}

TEST(FrameLayout, CentredWithItsFrameWhereItFitsOrThePageAlone) {
    struct Case {
        int rows, cols;
        bool fits, framed;
        int top, left, shownRows, sideCols;
    };
    // Without the frame, its lines beside the page where 24 columns are left.
    const Case cases[] = {
        {27, 44, true, true, 0, 0, 25, 0},   {30, 80, true, true, 1, 18, 25, 0},
        {24, 80, true, false, 0, 0, 24, 38},  // most terminal windows: 24 of the 25 rows
        {25, 80, true, false, 0, 0, 25, 38},  // the Linux console
        {24, 65, true, false, 0, 12, 24, 0},  // too narrow for the lines beside
        {24, 66, true, false, 0, 0, 24, 24}, {27, 43, true, false, 1, 1, 25, 0},
        {26, 44, true, false, 0, 2, 25, 0},  {23, 80, false, false, 0, 0, 25, 0},
        {30, 39, false, false, 0, 0, 25, 0}, {0, 0, false, false, 0, 0, 25, 0},
    };
    for (const Case& c : cases) {
        const FrameLayout l = layoutFor(c.rows, c.cols, CellWidth::narrow);
        EXPECT_EQ(l.fits, c.fits) << c.rows << "x" << c.cols;
        EXPECT_EQ(l.framed, c.framed) << c.rows << "x" << c.cols;
        EXPECT_EQ(l.frameTop, c.top) << c.rows << "x" << c.cols;
        EXPECT_EQ(l.frameLeft, c.left) << c.rows << "x" << c.cols;
        EXPECT_EQ(l.shownRows, c.shownRows) << c.rows << "x" << c.cols;
        EXPECT_EQ(l.cellCols, 1) << c.rows << "x" << c.cols;
        EXPECT_EQ(l.sideCols, c.sideCols) << c.rows << "x" << c.cols;
        if (c.sideCols > 0) {
            EXPECT_EQ(l.sideLeft, 42) << c.rows << "x" << c.cols;
        }
    }
    const FrameLayout l = layoutFor(30, 80, CellWidth::narrow);
    EXPECT_EQ(l.rowOf(1), 2);   // below the frame's top row
    EXPECT_EQ(l.colOf(1), 20);  // right of its two columns
    EXPECT_EQ(l.rowOf(25), 26);
    EXPECT_EQ(l.colOf(40), 59);
}

// Cells two columns wide wherever the page and the frame's lines fit with
// them (the frame from 84 x 27, the lines beside the page from 106 columns);
// narrow cells elsewhere, unless wide ones are asked for.
TEST(FrameLayout, WideCellsWhereverTheTerminalIsWideEnough) {
    struct Case {
        int rows, cols;
        CellWidth width;
        bool fits, framed;
        int cellCols, top, left, shownRows;
    };
    constexpr CellWidth automatic = CellWidth::automatic;
    const Case cases[] = {
        {27, 84, automatic, true, true, 2, 0, 0, 25},
        {30, 100, automatic, true, true, 2, 1, 8, 25},
        {30, 83, automatic, true, true, 1, 1, 19, 25},  // narrow in the frame
        {24, 80, automatic, true, false, 1, 0, 0, 24},  // narrow, the lines beside
        {25, 80, automatic, true, false, 1, 0, 0, 25},
        {24, 106, automatic, true, false, 2, 0, 0, 24},  // wide, the lines beside
        {24, 105, automatic, true, false, 1, 0, 0, 24},
        {30, 79, automatic, true, true, 1, 1, 17, 25},
        {24, 79, automatic, true, false, 1, 0, 0, 24},
        {24, 80, CellWidth::wide, true, false, 2, 0, 0, 24},   // asked for: the title alone
        {30, 79, CellWidth::wide, false, false, 2, 0, 0, 25},  // asked for, and too small
        {30, 100, CellWidth::narrow, true, true, 1, 1, 28, 25},
    };
    for (const Case& c : cases) {
        const FrameLayout l = layoutFor(c.rows, c.cols, c.width);
        const std::string where = std::to_string(c.rows) + "x" + std::to_string(c.cols);
        EXPECT_EQ(l.fits, c.fits) << where;
        EXPECT_EQ(l.framed, c.framed) << where;
        EXPECT_EQ(l.cellCols, c.cellCols) << where;
        EXPECT_EQ(l.frameTop, c.top) << where;
        EXPECT_EQ(l.frameLeft, c.left) << where;
        EXPECT_EQ(l.shownRows, c.shownRows) << where;
    }
    const FrameLayout l = layoutFor(30, 100);
    EXPECT_EQ(l.colOf(1), 10);
    EXPECT_EQ(l.colOf(40), 88);
    // Both columns of a cell belong to it; the frame to no cell.
    for (const auto& [x, col] : {std::pair{9, 0}, std::pair{10, 1}, std::pair{11, 1},
                                 std::pair{12, 2}, std::pair{89, 40}, std::pair{90, 0}}) {
        EXPECT_EQ(l.pageColAt(x), col) << x;
    }
    for (const auto& [y, row] :
         {std::pair{1, 0}, std::pair{2, 1}, std::pair{26, 25}, std::pair{27, 0}}) {
        EXPECT_EQ(l.pageRowAt(y), row) << y;
    }
    // Of 24 rows showing rows 2..25, the top one is row 2.
    FrameLayout low = layoutFor(24, 80, CellWidth::wide);
    low.firstRow = 2;
    EXPECT_EQ(low.pageRowAt(0), 2);
    EXPECT_EQ(low.pageRowAt(23), 25);
}

// Blocks fill both columns of a wide cell, half blocks their half, lines go
// on to the right where the character sends one there, and everything else
// stands in the first column beside a blank.
TEST(Glyphs, WideCellsJoinBlocksAndLines) {
    struct Case {
        uint8_t byte;
        bool unicode;
        WideGlyph wide;
    };
    const Case cases[] = {
        {176, true, {U'\u2591', U'\u2591'}},  // forest
        {219, true, {U'\u2588', U'\u2588'}},  // a full block: the alliance bands
        {221, true, {U'\u2588', U' '}},       // the left half block
        {222, true, {U' ', U'\u2588'}},       // the right one
        {216, true, {U'\u256a', U'\u2550'}},  // ramparts: a double line goes on
        {208, true, {U'\u2568', U'\u2500'}},  // marsh: a single one
        {218, true, {U'\u250c', U'\u2500'}},  // a corner opening right
        {191, true, {U'\u2510', U' '}},       // ... and one opening left
        {179, true, {U'\u2502', U' '}},
        {'A', true, {U'A', U' '}},
        {250, true, {U'\u00b7', U' '}},  // clear land
        {6, true, {U'\u2660', U' '}},    // a duke
        {176, false, {U':', U':'}},
        {196, false, {U'-', U'-'}},
        {218, false, {U'+', U'-'}},
        {216, false, {U'#', U' '}},  // ramparts keep a mark of their own
        {'A', false, {U'A', U' '}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wideGlyphFor(c.byte, c.unicode), c.wide) << int{c.byte} << " " << c.unicode;
    }
}

}  // namespace
}  // namespace seneschal::test
