/*
 * Counts the vassals of each house by kind through showHouseStrength and checks the table drawn on
 * page 2. The tests fill the vassal records with addVassal or alter them directly, since the
 * counts come from those records and not from houseStrength. A house's standing picks its row, as
 * 2 * standing + 3, and its number picks the colour. As a row is built from left to right, a count
 * that is too wide shifts everything after it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "reports/StrengthTable.h"
#include "state/RuleTables.h"
#include "support/Harness.h"

namespace seneschal::test {
namespace {

constexpr int kPage = 2;
const uint8_t kGrey = attribute(kBlack, kLightGrey);

void addVassals(GameState& g, int house, int kind, int count, int row) {
    // i changes the last argument, so the vassals of one call get different positions. Calls in
    // the same test need different row values for the same reason.
    for (int i = 0; i < count; ++i) addVassal(g, house, kind, row, i);
}

TEST(StrengthTable, HeadingsAndCountsByKind) {
    GameState g = makeGame(40, 60, 3);
    addVassals(g, 1, kDuke, 1, 0);
    addVassals(g, 1, kBaron, 2, 1);
    addVassals(g, 1, kKnight, 7, 2);
    // Siege engines, caravans and wizards are not counted.
    addVassals(g, 1, kSiege, 3, 3);
    addVassals(g, 1, kCaravan, 1, 4);
    addVassals(g, 1, kWizard, 1, 5);
    addVassals(g, 2, kYeoman, 12, 6);
    addVassals(g, 2, kArcher, 4, 7);
    g.houseStrength[3] = 0;  // listed all the same, with zeros
    Harness h(g);
    h.run("x", showHouseStrength);
    EXPECT_EQ(h.text(2, 1, 40, kPage), "  House    duke     knights   archers   ");
    EXPECT_EQ(h.text(3, 1, 40, kPage), "                barons       yeomen     ");
    EXPECT_EQ(h.text(5, 1, 40, kPage), "  Alpha      1     2     7     0     0  ");
    EXPECT_EQ(h.text(7, 1, 40, kPage), "  Bravo      0     0     0    12     4  ");
    EXPECT_EQ(h.text(9, 1, 40, kPage), "  Charlie    0     0     0     0     0  ");
    for (int row : {2, 3}) {
        EXPECT_EQ(h.attr(row, 1, kPage), kGrey);
        for (int c = 2; c <= 39; ++c)
            EXPECT_EQ(h.attr(row, c, kPage), attribute(kBrightWhite, kBlack));
        EXPECT_EQ(h.attr(row, 40, kPage), kGrey);
    }
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(h.attr(2 * k + 3, 1, kPage), kGrey);
        // The colour band of a house runs to column 40, one column further than that of the
        // headings.
        for (int c = 2; c <= 40; ++c)
            EXPECT_EQ(h.attr(2 * k + 3, c, kPage), attribute(k + 8, kBlack));
    }
    for (int row : {1, 4, 6, 8, 10, 11, 13, 15, 25}) {
        for (int c = 1; c <= 40; ++c) EXPECT_EQ(h.attr(row, c, kPage), kGrey) << row << "," << c;
    }
}

TEST(StrengthTable, CountsOnlyTheUsedRecords) {
    GameState g = makeGame(40, 60, 2);
    Harness none(g);  // nextUnusedSlot is houseCount + 1: no vassal was ever added
    none.run("x", showHouseStrength);
    EXPECT_EQ(none.text(5, 11, 40, kPage), "   0     0     0     0     0  ");

    addVassal(g, 1, kKnight, 0, 0);
    addVassal(g, 2, kYeoman, 0, 1);
    g.vassals.kind[1] = kDuke;  // a head record is not a vassal
    // addVassal returns the index of the new record, which lets the test give it a house number
    // that no row belongs to.
    const int stray = addVassal(g, 1, kArcher, 0, 2);
    g.vassals.house[stray] = 9;                    // a record of no house in the game
    g.vassals.kind[g.nextUnusedSlot + 1] = kDuke;  // beyond the used records
    g.vassals.house[g.nextUnusedSlot + 1] = 1;
    Harness h(g);
    h.run("x", showHouseStrength);
    EXPECT_EQ(h.text(5, 11, 40, kPage), "   0     0     1     0     0  ");
    EXPECT_EQ(h.text(7, 11, 40, kPage), "   0     0     0     1     0  ");

    // With the limit this high, the duke planted beyond the used records comes into reach and is
    // counted. The result is 1 and not 2 because the head record of house 1, also marked as a
    // duke, is still passed over.
    g.nextUnusedSlot = 900;  // scanned no further than the last record
    Harness past(g);
    past.run("x", showHouseStrength);
    EXPECT_EQ(past.text(5, 11, 16, kPage), "   1  ");
}

TEST(StrengthTable, ACountOf100PushesTheRestAlongItsRow) {
    GameState g = makeGame(40, 60, 2);
    // i % 40 and i / 40 give the 100 yeomen separate positions; the archer's 39, 59 is not among
    // them.
    for (int i = 0; i < 100; ++i) addVassal(g, 1, kYeoman, i % 40, i / 40);
    addVassal(g, 1, kArcher, 39, 59);
    Harness h(g);
    h.run("x", showHouseStrength);
    // A count normally has two places, here columns 31 and 32. %100 takes columns 31 to 34, so the
    // archers' digit moves from column 38 to column 40 and the two blanks after it are cut off.
    EXPECT_EQ(h.text(5, 1, 40, kPage), "  Alpha      0     0     0    %100     1");
    EXPECT_EQ(h.text(6, 1, 40, kPage), std::string(40, ' '));
}

TEST(StrengthTable, RowsByStanding) {
    GameState g = makeGame(40, 60, 4);
    g.houseName[1].assign("Alphonsine");  // cut to 8 columns
    g.standing[1] = 2;
    g.standing[2] = 2;  // shares the row and is written last
    g.standing[3] = 0;  // no row
    g.standing[4] = 5;  // outside 1..houseCount: no row
    Harness h(g);
    h.run("x", showHouseStrength);
    EXPECT_EQ(h.text(7, 1, 11, kPage), "  Bravo    ");
    EXPECT_EQ(h.attr(7, 3, kPage), attribute(kLightGreen, kBlack));
    for (int row : {5, 9, 11, 13}) EXPECT_EQ(h.attr(row, 3, kPage), kGrey) << row;

    // House 2 moves up to row 5, which leaves row 7 to house 1 and brings its shortened name into
    // view.
    g.standing[2] = 1;
    Harness cut(g);
    cut.run("x", showHouseStrength);
    EXPECT_EQ(cut.text(7, 1, 11, kPage), "  Alphonsi ");
}

TEST(StrengthTable, ShowsPage2UntilAKeyAndLeavesThePlayScreen) {
    Harness h;
    for (int c = 1; c <= 40; ++c) h.display.putCell(0, 12, c, 'm', 0x4E);
    const std::vector<uint8_t> before(h.display.page(0), h.display.page(0) + kPageBytes);
    EXPECT_TRUE(h.run("", showHouseStrength));
    EXPECT_EQ(h.display.shownPage(), kPage);
    // run starts the report afresh on the same display, so the comparison below covers a call that
    // was left waiting as well as one that was closed.
    EXPECT_FALSE(h.run("7", showHouseStrength));
    EXPECT_EQ(h.turn.key, '7');
    EXPECT_EQ(h.display.shownPage(), 0);
    EXPECT_EQ(h.display.activePage(), 0);
    EXPECT_EQ(std::vector<uint8_t>(h.display.page(0), h.display.page(0) + kPageBytes), before);
}

}  // namespace
}  // namespace seneschal::test
