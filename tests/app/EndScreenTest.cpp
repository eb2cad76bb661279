// The end on a page of its own: the verdict, the standings with what each
// total counts, and the totals charted over the years from their record.
#include <gtest/gtest.h>

#include <string>

#include "app/EndScreen.h"
#include "state/RuleTables.h"
#include "support/Harness.h"

namespace seneschal::test {
namespace {

TEST(EndScreen, TellsWhyTheWinnerWonAndChartsTheTotalsOverTheYears) {
    GameState g = makeGame(10, 10, 2);
    addVassal(g, 1, kKnight, 1, 1);        // strength 50, a cell of fief
    setLand(g, 2, 2, 1, kVillage);         // a village: 20, and a cell
    setLand(g, 3, 3, 1, kCastle);          // a castle: 100, and a cell
    g.ducats = {0, 125, -40, 0, 0, 0, 0};  // a tenth: 12, and -4
    g.standing = {0, 1, 0, 0, 0, 0, 0};    // Bravo is out
    YearBook book;
    book.houseCount = 2;
    for (int y = 1; y <= 3; ++y) {
        YearTotals t;
        t.gameYear = y;
        t.houses[1].total = 100 * y;  // 100, 200, 300: the top of the chart
        t.houses[2].total = y == 1 ? 150 : 0;
        book.totals.push_back(t);
    }
    Harness h(g);
    TextDisplay& d = h.display;
    const std::string standings =
        "The game has ended in year 3. Alpha is the last house in the game, and wins it.\n\n...";
    drawEndScreen(d, g, book, verdictOf(standings));
    EXPECT_EQ(h.text(1, 1, 40, kEndPage), "The game has ended in year 3. Alpha is  ");
    EXPECT_EQ(h.text(2, 1, 40, kEndPage).substr(0, 20), "the last house in th");
    EXPECT_EQ(h.text(5, 1, 40, kEndPage), " 1 Alpha        197    50    15  120  12")
        << "50 + 5 x 3 + 20 + 100 + 12 = 197";
    EXPECT_EQ(h.attr(5, 4, kEndPage), attribute(kLightBlue, kBlack));
    EXPECT_EQ(h.text(6, 1, 40, kEndPage), " - Bravo         -4     0     0    0  -4");
    EXPECT_NE(h.text(12, 1, 40, kEndPage).find("str + 5 x fief + hold + duc/10"),
              std::string::npos);
    // The chart: rows 14 (the top, 300) to 22 (0), one column a year from column 7.
    EXPECT_EQ(h.text(14, 1, 6, kEndPage), "  300\xB3");
    EXPECT_EQ(h.ch(14, 9, kEndPage), 'A') << "Alpha's 300 in year 3 at the top";
    EXPECT_EQ(h.ch(22 - 8 / 3, 7, kEndPage), 'A') << "its 100 in year 1, a third of the way";
    EXPECT_EQ(h.ch(22 - 8 * 150 / 300, 7, kEndPage), 'B');
    EXPECT_EQ(h.ch(22, 8, kEndPage), 'B') << "Bravo's 0 in year 2";
    EXPECT_EQ(h.text(23, 7, 12, kEndPage), "year 1");
    EXPECT_EQ(h.text(25, 1, 21, kEndPage), "Any key ends the game");
    EXPECT_EQ(d.shownPage(), 0) << "drawn, not shown: the session shows it";
}

TEST(EndScreen, AGameWithoutARecordOfItsYearsSaysSo) {
    GameState g = makeGame(10, 10, 2);
    Harness h(g);
    drawEndScreen(h.display, g, YearBook{}, "The game has ended in year 1.");
    EXPECT_EQ(h.text(18, 1, 32, kEndPage), "No record of the years to chart.");
}

}  // namespace
}  // namespace seneschal::test
