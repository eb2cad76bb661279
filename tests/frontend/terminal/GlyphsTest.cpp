#include <gtest/gtest.h>

#include <map>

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
        int top, left, shownRows;
    };
    const Case cases[] = {
        {27, 44, true, true, 0, 0, 25},   {30, 80, true, true, 1, 18, 25},
        {24, 80, true, false, 0, 20, 24},  // most terminal windows: 24 of the 25 rows
        {25, 80, true, false, 0, 20, 25},  // the Linux console
        {27, 43, true, false, 1, 1, 25},  {26, 44, true, false, 0, 2, 25},
        {23, 80, false, false, 0, 0, 25}, {30, 39, false, false, 0, 0, 25},
        {0, 0, false, false, 0, 0, 25},
    };
    for (const Case& c : cases) {
        const FrameLayout l = layoutFor(c.rows, c.cols);
        EXPECT_EQ(l.fits, c.fits) << c.rows << "x" << c.cols;
        EXPECT_EQ(l.framed, c.framed) << c.rows << "x" << c.cols;
        EXPECT_EQ(l.frameTop, c.top) << c.rows << "x" << c.cols;
        EXPECT_EQ(l.frameLeft, c.left) << c.rows << "x" << c.cols;
        EXPECT_EQ(l.shownRows, c.shownRows) << c.rows << "x" << c.cols;
    }
    const FrameLayout l = layoutFor(30, 80);
    EXPECT_EQ(l.rowOf(1), 2);   // below the frame's top row
    EXPECT_EQ(l.colOf(1), 20);  // right of its two columns
    EXPECT_EQ(l.rowOf(25), 26);
    EXPECT_EQ(l.colOf(40), 59);
}

}  // namespace
}  // namespace seneschal::test
