/*
 * Draws the nobles' table from prepared games and reads it back cell by cell from display page 2,
 * characters and colour attributes alike. nobles() supplies the common game; a test changes a few
 * fields, hands it to a Harness and calls run with the keys to press. run returns true when it
 * stops for want of a key, so most tests pass one that closes the table. Page 2 keeps its contents
 * after that, which is why the checks can come afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "reports/NoblesTable.h"
#include "support/Harness.h"

namespace seneschal::test {
namespace {

constexpr int kPage = 2;
// Colours of a cleared cell. Finding them where a house row would be shows that nothing was
// written there, which a blank character alone would not prove.
const uint8_t kGrey = attribute(kBlack, kLightGrey);
const uint8_t kHeading = attribute(kBrightWhite, kBlack);

// Three houses with strength; house 3 named with 10 letters.
GameState nobles() {
    GameState g = makeGame(40, 60, 3);
    g.houseName[3].assign("Charleston");
    for (int h = 1; h <= 3; ++h) {
        // The columns get different ranges of values, so that two swapped columns cannot pass. The
        // strength must not be zero, or the house gets no row.
        g.houseStrength[h] = static_cast<int16_t>(100 * h);
        g.houseTotal[h] = static_cast<int16_t>(1000 + h);
        g.fief[h] = static_cast<int16_t>(10 * h);
        g.ducats[h] = static_cast<int16_t>(200 + h);
    }
    // Three counts packed into one number: 10203 is 1 * 10000 + 2 * 100 + 3 and is shown as 1, 2
    // and 3.
    g.urbanHoldings[1] = 10203;
    return g;
}

std::vector<uint8_t> pageBytes(const Harness& h, int p) {
    const uint8_t* start = h.display.page(p);
    return {start, start + kPageBytes};
}

void fillPlayScreen(Harness& h) {
    for (int r = 1; r <= 25; ++r) {
        // The letter depends on r + c, so neighbouring cells differ and a shifted screen would not
        // match the saved copy.
        for (int c = 1; c <= 40; ++c)
            h.display.putCell(0, r, c, static_cast<uint8_t>('a' + (r + c) % 26), 0x2E);
    }
}

TEST(NoblesTable, HeadingsRowsByStandingAndLegend) {
    Harness h(nobles());
    h.run("x", showNoblesTable);
    EXPECT_EQ(h.text(2, 1, 39, kPage), " Noble      total      fief       urban");
    EXPECT_EQ(h.text(3, 1, 33, kPage), "                strength  ducats ");
    EXPECT_EQ(h.text(3, 34, 39, kPage), "\x0F \x7F \xFE ");
    for (int r : {2, 3}) {
        for (int c = 1; c <= 39; ++c) EXPECT_EQ(h.attr(r, c, kPage), kHeading) << r << "," << c;
        EXPECT_EQ(h.attr(r, 40, kPage), kGrey);
    }
    EXPECT_EQ(h.text(5, 1, 40, kPage), "  Alpha     1001  100   10  201 1  2  3 ");
    EXPECT_EQ(h.text(7, 1, 40, kPage), "  Bravo     1002  200   20  202 0  0  0 ");
    EXPECT_EQ(h.text(9, 1, 40, kPage), "  Charlest  1003  300   30  203 0  0  0 ");
    for (int k = 1; k <= 3; ++k) {
        // The row follows from the standing and the colour, k + 8, from the house number. One k
        // serves for both only because each house's standing equals its number here.
        const int row = 2 * k + 3;
        EXPECT_EQ(h.attr(row, 1, kPage), kGrey);
        for (int c = 2; c <= 39; ++c)
            EXPECT_EQ(h.attr(row, c, kPage), attribute(k + 8, kBlack)) << row << "," << c;
        EXPECT_EQ(h.attr(row, 40, kPage), kGrey);
    }
    for (int row : {4, 6, 8, 10, 11, 12, 13, 14, 15, 16, 20, 21, 22, 23, 24, 25}) {
        EXPECT_EQ(h.text(row, 1, 40, kPage), std::string(40, ' ')) << row;
        for (int c = 1; c <= 40; ++c) EXPECT_EQ(h.attr(row, c, kPage), kGrey) << row << "," << c;
    }
    EXPECT_EQ(h.text(17, 20, 37, kPage), " \x0F = Chateaux     ");
    EXPECT_EQ(h.text(18, 20, 37, kPage), " \x7F = Towns        ");
    EXPECT_EQ(h.text(19, 20, 37, kPage), " \xFE = Villages     ");
    for (int c = 1; c <= 40; ++c) EXPECT_EQ(h.attr(17, c, kPage), kGrey);
}

TEST(NoblesTable, FieldsOfAHouseRow) {
    struct Case {
        const char* name;
        const char* houseName;
        int ducats;
        int urban;
        int first, last;
        std::string shown;
    };
    // Ducats have four places, columns 28 to 31. -50 fits with its sign, but 12345 becomes %12345
    // in columns 28 to 33 and moves the counts two columns right: the 1 to column 35, the 2 to
    // column 38, and the 3 to column 41, where it is lost.
    const Case cases[] = {
        {"urban counts", "Alpha", 201, 10203, 33, 39, "1  2  3"},
        {"no holdings", "Alpha", 201, 0, 33, 39, "0  0  0"},
        {"negative ducats", "Alpha", -50, 0, 28, 31, " -50"},
        {"ducats too wide move the counts right", "Alpha", 12345, 10203, 27, 40, " %12345 1  2  "},
        {"a long name is cut to 8", "Charleston", 201, 0, 2, 11, " Charlest "},
        {"a short name is padded", "Abe", 201, 0, 2, 11, " Abe      "},
    };
    for (const Case& c : cases) {
        GameState g = nobles();
        g.houseName[1].assign(c.houseName);
        g.ducats[1] = static_cast<int16_t>(c.ducats);
        g.urbanHoldings[1] = static_cast<int16_t>(c.urban);
        Harness h(g);
        h.run("x", showNoblesTable);
        EXPECT_EQ(h.text(5, c.first, c.last, kPage), c.shown) << c.name;
        EXPECT_EQ(h.text(6, 1, 40, kPage), std::string(40, ' ')) << c.name;
    }
}

TEST(NoblesTable, WhichHousesHaveARow) {
    GameState g = nobles();
    g.houseStrength[2] = 0;  // still has ducats and fief, but no row
    g.standing[3] = 1;       // shares house 1's row and is written over it
    Harness h(g);
    h.run("x", showNoblesTable);
    // Houses are drawn in order of number, so house 3 comes after house 1 in row 2 * 1 + 3 = 5,
    // and its colour, 3 + 8, is the one that remains.
    EXPECT_EQ(h.text(5, 3, 10, kPage), "Charlest");
    EXPECT_EQ(h.attr(5, 3, kPage), attribute(kLightCyan, kBlack));
    for (int row : {7, 9}) {
        EXPECT_EQ(h.text(row, 1, 40, kPage), std::string(40, ' ')) << row;
        EXPECT_EQ(h.attr(row, 5, kPage), kGrey) << row;
    }

    g = nobles();
    // By the row formula standing 4 would land in row 11 and standing 0 in row 3, among the
    // headings. A house left out this way does not keep house 3 from its row 9.
    g.standing[1] = 4;  // outside 1..houseCount
    g.standing[2] = 0;
    Harness outside(g);
    outside.run("x", showNoblesTable);
    for (int row : {5, 7, 11, 13, 15}) EXPECT_EQ(outside.attr(row, 5, kPage), kGrey) << row;
    EXPECT_EQ(outside.text(9, 3, 10, kPage), "Charlest");
}

TEST(NoblesTable, AlliancesOnlyFromDifficulty3) {
    GameState g = nobles();
    g.allianceOf(1, 2) = 1;
    g.difficulty = 2;
    Harness two(g);
    two.run("x", showNoblesTable);
    for (int row = 20; row <= 25; ++row) {
        for (int c = 1; c <= 40; ++c) EXPECT_EQ(two.attr(row, c, kPage), kGrey) << row << "," << c;
    }

    g.difficulty = 3;
    // The first index picks the slot and the second the colour of the block, so each direction is
    // set on its own. The values 1, 2 and 5 each give one block, -1 gives none.
    g.allianceOf(1, 3) = -1;  // not an alliance in this table
    g.allianceOf(2, 2) = 5;   // a house counting itself shows its own colour
    g.allianceOf(2, 1) = 1;
    g.allianceOf(3, 6) = 2;  // a slot beyond the houses in the game
    Harness three(g);
    three.run("x", showNoblesTable);
    EXPECT_EQ(three.text(21, 10, 28, kPage), " Current Alliances ");
    EXPECT_EQ(three.attr(21, 10, kPage), kHeading);
    EXPECT_EQ(three.attr(21, 9, kPage), kGrey);
    // Slot 1: name in columns 2..10, one block of house 2's colour, blanks to column 19.
    EXPECT_EQ(three.text(23, 2, 19, kPage), "Alpha    \xDB        ");
    for (int c = 2; c <= 10; ++c)
        EXPECT_EQ(three.attr(23, c, kPage), attribute(kLightBlue, kBlack));
    // The blanks after the last block keep its colour, so the band is light green as far as column
    // 19.
    for (int c = 11; c <= 19; ++c)
        EXPECT_EQ(three.attr(23, c, kPage), attribute(kLightGreen, kBlack));
    EXPECT_EQ(three.attr(23, 20, kPage), kGrey);
    // Slot 2 from column 22: its allies 1 and 2 in their colours.
    EXPECT_EQ(three.text(23, 22, 39, kPage), "Bravo    \xDB \xDB      ");
    EXPECT_EQ(three.attr(23, 31, kPage), attribute(kLightBlue, kBlack));
    EXPECT_EQ(three.attr(23, 33, kPage), attribute(kLightGreen, kBlack));
    EXPECT_EQ(three.attr(23, 40, kPage), kGrey);
    // Slots go two to a row, odd ones from column 2 and even ones from column 22, so slot 3 opens
    // row 24. The name has nine places here against eight in the table, hence Charlesto.
    EXPECT_EQ(three.text(24, 2, 19, kPage), "Charlesto\xDB        ");
    EXPECT_EQ(three.attr(24, 11, kPage), attribute(kYellow, kBlack));
    // Slots 4..6 have no house: blanks in the slot's colour.
    EXPECT_EQ(three.text(24, 22, 39, kPage), std::string(18, ' '));
    EXPECT_EQ(three.attr(24, 22, kPage), attribute(kLightRed, kBlack));
    EXPECT_EQ(three.attr(25, 2, kPage), attribute(kLightMagenta, kBlack));
    EXPECT_EQ(three.attr(25, 39, kPage), attribute(kYellow, kBlack));
    EXPECT_EQ(three.attr(25, 1, kPage), kGrey);
    EXPECT_EQ(three.attr(25, 20, kPage), kGrey);
}

TEST(NoblesTable, BandsStayInsideTheirRow) {
    GameState g = nobles();
    g.difficulty = 3;
    g.houseName[2].assign("Bravissimo");
    for (int j = 1; j <= 6; ++j) {
        g.allianceOf(2, j) = 1;
        g.allianceOf(1, j) = 1;
    }
    Harness h(g);
    // This cell follows directly on row 23, column 40, so an overrun of slot 2 would show here
    // first. It must end up as an ordinary cleared cell.
    h.display.putCell(kPage, 24, 1, 'k', 0x07);
    h.run("x", showNoblesTable);
    // Five of house 2's six marks fit: house 5's block in column 39, its blank
    // in 40; house 6's has no place.
    EXPECT_EQ(h.text(23, 22, 40, kPage), "Bravissim\xDB \xDB \xDB \xDB \xDB ");
    EXPECT_EQ(h.attr(23, 39, kPage), attribute(kLightMagenta, kBlack));
    EXPECT_EQ(h.attr(23, 40, kPage), attribute(kLightMagenta, kBlack));
    EXPECT_EQ(h.text(24, 1, 1, kPage), " ");
    EXPECT_EQ(h.attr(24, 1, kPage), kGrey);
    // Slot 1's six marks reach column 22, where slot 2's band then begins.
    EXPECT_EQ(h.text(23, 11, 21, kPage), "\xDB \xDB \xDB \xDB \xDB \xDB");
}

TEST(NoblesTable, ShowsPage2UntilAKeyAndLeavesThePlayScreen) {
    Harness h(nobles());
    fillPlayScreen(h);
    const std::vector<uint8_t> before = pageBytes(h, 0);
    EXPECT_TRUE(h.run("", showNoblesTable));  // stopped at the wait for a key
    EXPECT_EQ(h.display.shownPage(), kPage);
    EXPECT_EQ(h.display.activePage(), kPage);

    Harness again(nobles());
    fillPlayScreen(again);
    EXPECT_FALSE(again.run("Q", showNoblesTable));
    EXPECT_EQ(again.turn.key, 'Q');
    EXPECT_EQ(again.display.shownPage(), 0);
    EXPECT_EQ(again.display.activePage(), 0);
    EXPECT_EQ(pageBytes(again, 0), before);
    EXPECT_EQ(again.keyboard.keysRead(), 1U);
}

}  // namespace
}  // namespace seneschal::test
