/*
 * Checks the HTML made from one page of a display, first as a string, then as numbered files. The
 * tests fill a TextDisplay cell by cell and look for exact pieces of markup, so the expected
 * strings depend on the neighbours too: cells of the same colours come as one run, a span for the
 * background holding an i element for the foreground. The saving test works in a temporary
 * directory and reads its files back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "frontend/terminal/Screenshot.h"

namespace seneschal::test {
namespace {

TEST(Screenshot, ThePageWithItsColoursAndTheBorder) {
    TextDisplay d;
    d.setBorder(kGreen);
    d.putCell(0, 1, 1, 'A', attribute(kYellow, kBlue));
    d.putCell(0, 1, 2, '<', attribute(kYellow, kBlue));
    d.putCell(0, 1, 3, 6, attribute(kBrown, kBlack));  // a spade
    d.putCell(2, 1, 1, 'Z', attribute(kBrightWhite, kBlack));
    d.showCursor(false);
    const std::string html = screenshotHtml(d, 0);
    EXPECT_NE(html.find("<div class=\"frame\" style=\"background:#00AA00\">"), std::string::npos)
        << "the border";
    // Column 1 opens the row, so the run follows the row's tag directly. Both characters have the
    // same attribute and share one run; the less-than sign must come out escaped.
    EXPECT_NE(html.find("<div><span style=\"background:#0000AA\"><i style=\"color:#FFFF55\">A&lt;"
                        "</i></span>"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("<span style=\"background:#000000\"><i style=\"color:#AA5500\">\u2660"),
              std::string::npos)
        << "brown, and the glyph in UTF-8";
    EXPECT_EQ(html.find('Z'), std::string::npos) << "only the page asked for";
    EXPECT_EQ(html.find("class=\"cursor\""), std::string::npos) << "a hidden cursor";
    // 25 rows of 40 characters.
    size_t rows = 0;
    // The span closed just before the div marks the end of a row of cells; at + 1 takes the search
    // past the match just counted.
    for (size_t at = html.find("</span></div>\n"); at != std::string::npos;
         at = html.find("</span></div>\n", at + 1)) {
        ++rows;
    }
    EXPECT_EQ(rows, 25U);
}

// The shape of the terminal's wide cells, rows that fill their height with
// their colours, and the text cursor where the player saw it.
TEST(Screenshot, WideCellsFullRowsAndTheCursor) {
    TextDisplay d;
    d.putCell(0, 3, 5, 'k', attribute(kLightCyan, kRed));
    d.locate(3, 5);
    const std::string html = screenshotHtml(d, 0);
    EXPECT_NE(html.find("transform:scaleX(2)"), std::string::npos);
    EXPECT_NE(html.find(".cells div{height:1.2em;line-height:1.2em"), std::string::npos);
    EXPECT_NE(html.find(".cells span{display:inline-block;height:100%"), std::string::npos);
    const size_t cursor = html.find("<i class=\"cursor\" style=\"color:#55FFFF\">k</i>");
    ASSERT_NE(cursor, std::string::npos) << html;
    // On the third row, after four blanks.
    size_t row = 0;
    // Rows count from 1, and the bare div tag before each is what is counted; the frame's tag
    // carries attributes and does not match.
    for (size_t at = html.find("<div>"); at < cursor; at = html.find("<div>", at + 1)) ++row;
    EXPECT_EQ(row, 3U);
    EXPECT_NE(html.find("<i style=\"color:#AAAAAA\">    </i></span><span style=\"background:#AA0000"
                        "\"><i class=\"cursor\""),
              std::string::npos)
        << html.substr(cursor - 200, 260);
    // A page that is not shown has no cursor of its own.
    EXPECT_EQ(screenshotHtml(d, 1).find("class=\"cursor\""), std::string::npos);
}

TEST(Screenshot, SavedUnderTheNextFreeNumberNeverOverAFile) {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array, not a pointer
    // to a literal.
    char pattern[] = "/tmp/seneschal-shot-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    { std::ofstream(dir + "/screenshot-002.html") << "mine"; }
    TextDisplay d;
    d.setShownPage(1);
    d.putCell(1, 5, 5, 'P', attribute(kLightGrey, kBlack));
    std::string error;
    EXPECT_EQ(saveScreenshot(d, dir, error), "screenshot-001.html");
    EXPECT_EQ(saveScreenshot(d, dir, error), "screenshot-003.html");
    std::ifstream mine(dir + "/screenshot-002.html");
    std::stringstream kept;
    kept << mine.rdbuf();
    EXPECT_EQ(kept.str(), "mine");
    std::ifstream first(dir + "/screenshot-001.html");
    std::stringstream shot;
    shot << first.rdbuf();
    EXPECT_NE(shot.str().find('P'), std::string::npos) << "the shown page";

    EXPECT_EQ(saveScreenshot(d, dir + "/missing", error), "");
    EXPECT_FALSE(error.empty());
    // The checks since mkdtemp are EXPECTs, which carry on after a failure; a failing ASSERT would
    // return early and leave the directory behind.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace seneschal::test
