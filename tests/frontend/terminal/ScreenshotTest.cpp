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
    const std::string html = screenshotHtml(d, 0);
    EXPECT_NE(html.find("<pre style=\"background:#00AA00\">"), std::string::npos) << "the border";
    EXPECT_NE(html.find("<span style=\"color:#FFFF55;background:#0000AA\">A&lt;</span>"),
              std::string::npos);
    EXPECT_NE(html.find("<span style=\"color:#AA5500;background:#000000\">\u2660"),
              std::string::npos)
        << "brown, and the glyph in UTF-8";
    EXPECT_EQ(html.find('Z'), std::string::npos) << "only the page asked for";
    // 25 rows of 40 characters.
    size_t rows = 0;
    for (size_t at = html.find("</span>\n"); at != std::string::npos;
         at = html.find("</span>\n", at + 1)) {
        ++rows;
    }
    EXPECT_EQ(rows, 25U);
}

TEST(Screenshot, SavedUnderTheNextFreeNumberNeverOverAFile) {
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
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace seneschal::test
