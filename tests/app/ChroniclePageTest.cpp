// The chronicle in the game and what leads to it: the page that scrolls
// through a house's years, the count of the news rows the dispatch screen
// scrolls away, and the pacts offered a house taken with F9.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ChroniclePage.h"
#include "app/LostNews.h"
#include "app/PactAnswers.h"
#include "app/Programs.h"
#include "reports/Dispatches.h"
#include "state/StateFile.h"
#include "state/YearFields.h"
#include "support/Harness.h"
#include "support/TempDir.h"

namespace seneschal::test {
namespace {

// Checks the chronicle page, the count of lost news rows and the pact answers, first as plain
// calls and then through the built programs. The page tests share a fixture that fills a book and
// prepares the page; they send it keys through the harness and read the text and colours back from
// the screen. The news count is held against what the dispatch screen itself shows on its first
// row. Pact answers are taken in memory first, then written into a state file, which the year
// program reads and turns into an alliance and a chronicle line.
TEST(WrapWords, BreaksAtBlanksAndCutsAWordLongerThanARow) {
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> rows;
    };
    for (const Case& c : {
             Case{"short", 10, {"short"}},
             Case{"one two three four", 9, {"one two", "  three", "  four"}},
             Case{"abcdefghijkl x", 5, {"abcde", "  fgh", "  ijk", "  l x"}},
             // A long word after a short first one: the rows after the first
             // are indented, and the first's blanks are no word to finish.
             Case{"a abcdefghijkl", 5, {"a", "  abc", "  def", "  ghi", "  jkl"}},
             Case{"", 5, {""}},
         }) {
        // The indent of 2 counts towards the width: at width 5 a continued row has room for three
        // characters, so "abcdefghijkl x" gives "abcde", then "fgh", "ijk" and "l x", each behind
        // two blanks.
        EXPECT_EQ(wrapWords(c.text, c.width, 2), c.rows) << c.text;
    }
}

// Alpha's chronicle of 30 years, a heading and a line each: 60 rows.
class ChroniclePageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        book.houseCount = 2;
        for (int y = 1; y <= 30; ++y) {
            // House 1 gets two rows a year and house 2 a heading only, so a page that mixed the
            // houses would show 90 rows, not 60. Counting rows from 0, year y has its heading at
            // 2(y - 1) and its standings one row later.
            book.chronicle.push_back({y, 1, "Year " + std::to_string(y)});
            book.chronicle.push_back({y, 1, "Standings: 1 Alpha " + std::to_string(y) + "."});
            book.chronicle.push_back({y, 2, "Year " + std::to_string(y)});
        }
        harness.beginTurn(1);
        page.prepare(book, harness.game);
    }
    // The page after these keys, as text rows 2..24.
    std::string rowAfter(const std::string& keys, int row) {
        // Each call shows the page anew, so keys start from the opening position and nothing
        // carries over from the call before. The keys must end in one that leaves the page, here
        // x.
        harness.run(keys, [this](Phase& p) { page.show(p, harness.keyboard); });
        return harness.text(row, 1, 40, kChroniclePage);
    }
    YearBook book;
    Harness harness{makeGame(10, 10, 2)};
    ChroniclePage page;
};

TEST_F(ChroniclePageTest, OpensAtTheLastYearWithAFullPageAndScrollsByTheCursorKeys) {
    ASSERT_EQ(page.rowsOf(1).size(), 60U);
    // Rows 2 to 24 hold 23 rows of text, so the page opens with row 37 at the top and row 59, the
    // standings of year 30, at the bottom.
    EXPECT_EQ(page.openingRow(1), 60 - kChronicleTextRows) << "the last page full";
    EXPECT_EQ(rowAfter("x", 1).substr(0, 20), "The chronicle of Alp");
    EXPECT_EQ(rowAfter("x", 24).substr(0, 22), " Standings: 1 Alpha 30");
    // The attributes are those left by the latest rowAfter. Here the top row is 37, the standings
    // of year 19, in grey; after 7 it is a heading, in white.
    EXPECT_EQ(harness.attr(2, 1, kChroniclePage), attribute(kLightGrey, kBlack));
    EXPECT_EQ(rowAfter("7x", 2).substr(0, 7), "Year 1 ") << "7: the first year";
    EXPECT_EQ(harness.attr(2, 1, kChroniclePage), attribute(kBrightWhite, kBlack));
    EXPECT_EQ(rowAfter("72x", 2).substr(0, 10), " Standings") << "2: a row down";
    EXPECT_EQ(rowAfter("7228x", 2).substr(0, 10), " Standings") << "8: a row up";
    // From the top, a page down puts row 23 first: 2 x 11 + 1, the standings of year 12.
    EXPECT_EQ(rowAfter("73x", 2).substr(0, 23), " Standings: 1 Alpha 12.") << "3: a page down";
    // The two 3s cannot pass the end, so 9 goes from row 37 to row 14, the heading of year 8.
    EXPECT_EQ(rowAfter("339x", 2).substr(0, 7), "Year 8 ") << "9: a page up, from the end";
    EXPECT_EQ(rowAfter("1x", 2), rowAfter("x", 2)) << "1: the end";
    // The opening position is 37 rows down, so the last three of the 40 keys find the page already
    // at the top.
    EXPECT_EQ(rowAfter(std::string(40, '8') + "x", 2).substr(0, 7), "Year 1 ") << "no further";
    EXPECT_EQ(harness.display.shownPage(), 0) << "the game's page again";
}

TEST_F(ChroniclePageTest, AHouseWithNothingToldYetIsToldWhen) {
    harness.beginTurn(2);
    page.prepare(YearBook{}, harness.game);
    EXPECT_EQ(rowAfter("x", 2).substr(0, 37), "Nothing yet: the first year tells it.");
}

// The dispatch screen's first row as its wait for a key finds it.
struct FirstRowAtTheWait final : Keyboard {
    explicit FirstRowAtTheWait(Harness& harness) : h(harness) {}
    uint8_t readKey() override {
        // The row is read while the screen waits, before whatever follows the key can change it. A
        // later wait would overwrite it.
        first = h.text(1);
        return 'x';
    }
    std::optional<uint8_t> pollKey() override { return std::nullopt; }
    Harness& h;
    std::string first;
};

// The rows that the dispatch screen scrolls off, counted as the rules scroll them.
TEST(LostNews, CountsTheRowsThatTheDispatchScreenScrollsOff) {
    struct Case {
        int captures;
        int upkeeps;
        int lost;
    };
    // The figures fit 23 rows kept, one row for a capture and two for an upkeep: 20 + 3 x 2 = 26
    // rows lose 3.
    for (const Case& c : {Case{23, 0, 0}, Case{24, 0, 1}, Case{30, 0, 7}, Case{20, 3, 3}}) {
        TempDir dir;
        std::string news;
        // Each capture carries its own number, from 0, so that the row left at the top of the
        // screen can be told from the others.
        for (int i = 0; i < c.captures; ++i) news += "1,1,3,2,4," + std::to_string(i) + ",9\n";
        for (int i = 0; i < c.upkeeps; ++i) news += "4,1,10,1,2,0,0\n";
        news += "1,2,3,3,4,0,0\n";  // another house's
        ASSERT_TRUE(writeText(dir.file("msg.dat"), news));
        GameState g = makeGame(40, 60, 3);
        // The count covers the whole file, the other house's line included.
        g.dispatchCount = static_cast<int16_t>(c.captures + c.upkeeps + 1);
        const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(news.data()),
                                             news.size());
        // With 23 captures the file has 24 lines and still nothing is lost, which shows that the
        // other house's line is not counted.
        EXPECT_EQ(newsRowsLost(bytes, g, 1), c.lost) << c.captures << " " << c.upkeeps;
        EXPECT_EQ(newsRowsLost(bytes, g, 3), 0) << "one line of news for house 3";

        // What the dispatch screen itself shows on its first row.
        Harness h(g, dir.path());
        h.turn.currentHouse = 1;
        FirstRowAtTheWait probe{h};
        // The probe stands in for the harness's keyboard, so the screen's own wait triggers the
        // reading of its first row.
        Platform io = h.with(probe, h.speaker);
        Phase phase{h.game, h.turn, io};
        showDispatches(phase);
        const std::string& first = probe.first;
        if (c.lost == 0) {
            EXPECT_EQ(first.substr(0, 6), "Alpha,");
        } else if (c.lost <= c.captures) {
            EXPECT_NE(first.find("at  " + std::to_string(c.lost - 1) + " "), std::string::npos)
                << first << ": the first capture still shown is the one after the lost rows";
        }
    }
    EXPECT_EQ(lostNewsNote(7), "7 rows of news scrolled off: F6 shows them");
    EXPECT_EQ(lostNewsNote(1), "1 row of news scrolled off: F6 shows them");
    EXPECT_EQ(lostNewsNote(0), "");
}

TEST(PactAnswers, F9TakesTheOffersMadeToTheHouseWhoseTurnItIs) {
    GameState g = makeGame(10, 10, 4);
    YearRecord year;
    // An offer is indexed by the house that makes it, then the house that gets it; an answer by
    // the house that answers, then the one that offered. Bravo's offer to Delta is thus at 2, 4
    // and Delta's answer to it at 4, 2.
    year.pactOffer[kHouseSlots * 2 + 1] = 1;   // Bravo offers Alpha
    year.pactOffer[kHouseSlots * 3 + 1] = 1;   // Charlie offers Alpha
    year.pactOffer[kHouseSlots * 2 + 4] = 1;   // Bravo offers Delta
    year.pactAnswer[kHouseSlots * 4 + 2] = 1;  // which Delta took in its own turn
    PactAnswers pacts;
    pacts.begin(g, year);
    EXPECT_EQ(pacts.offerNote(1), "Bravo and Charlie offer a pact: F9 to take it");
    EXPECT_EQ(pacts.offerNote(4), "") << "taken already";
    EXPECT_EQ(pacts.take(4), "No house offers Delta a pact now");
    // A take that finds no open offer must not count as a change.
    EXPECT_FALSE(pacts.changed());
    EXPECT_EQ(pacts.take(1),
              "Alpha takes the pact of Bravo and Charlie: it holds from the next year");
    EXPECT_TRUE(pacts.changed());
    EXPECT_EQ(pacts.offerNote(1), "");
    EXPECT_EQ(pacts.answers()[kHouseSlots * 1 + 2], 1);
    EXPECT_EQ(pacts.answers()[kHouseSlots * 1 + 3], 1);
    EXPECT_EQ(pacts.answers()[kHouseSlots * 4 + 2], 1) << "Delta's answer kept";
    EXPECT_EQ(pacts.answers()[kHouseSlots * 2 + 1], 0) << "offers go one way";
}

// The answer goes out with the state, and the year makes the pact of it.
TEST(PactAnswers, TheAnswerHandedOverIsMadeAPactByTheYear) {
    TempDir dir;
    const std::string state = dir.file("game.state");
    ASSERT_EQ(
        runProgram(kStateTool, {"new", "--seed", "3", "--houses", "3", "--players", "1", "--rows",
                                "20", "--cols", "20", "--difficulty", "3", "-o", state})
            .status,
        0);
    ASSERT_TRUE(writeText(dir.file("k"), "xQ"));
    // The x passes the greeting and Q ends the only player's turn; status 0 tells that the phase
    // was handed over.
    ASSERT_EQ(runProgram(kGame, {"--headless", "--keys", dir.file("k"), state}).status, 0);
    auto game = std::make_unique<GameState>();
    StateFileLayout layout;
    std::string error;
    ASSERT_TRUE(readStateFile(state, *game, layout, error)) << error;
    int player = 0;
    int computer = 0;
    // With two computer houses, the one with the higher number is kept.
    for (int h = 1; h <= 3; ++h) (game->houseControl[h] != 0 ? player : computer) = h;
    YearRecord year = readYearRecord(layout);
    // The offer is put straight into the record, so the test does not depend on a computer house
    // choosing to make one.
    year.pactOffer[kHouseSlots * computer + player] = 1;
    // The record must be back in the layout before begin reads it from there, and the answers must
    // be in the layout before the state file is written; otherwise the offer or the answer would
    // be missed.
    writeYearRecord(layout, year);
    PactAnswers pacts;
    pacts.begin(*game, readYearRecord(layout));
    (void)pacts.take(player);
    writePactAnswers(layout, pacts.answers());
    ASSERT_TRUE(writeStateFile(state, *game, layout, error)) << error;

    ASSERT_EQ(runProgram(kYearProgram, {"--once", "--seed", "2", state}).status, 0);
    ASSERT_TRUE(readStateFile(state, *game, layout, error)) << error;
    EXPECT_NE(game->allianceOf(player, computer), 0) << "the year made the pact";
    EXPECT_EQ(readYearRecord(layout).pactAnswer[kHouseSlots * player + computer], 0)
        << "each answer is taken once";
    YearBook book;
    ASSERT_TRUE(readYearBook(state, book, error)) << error;
    bool told = false;
    for (const ChronicleLine* line : chronicleOf(book, player)) {
        told = told || line->text.find("made a pact") != std::string::npos;
    }
    EXPECT_TRUE(told) << "the player's chronicle tells the pact";

    // And out of the game: the house's own, every house's only once the game has ended.
    ProgramRun r = runProgram(kStateTool, {"chronicle", state, "--house", std::to_string(player)});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 7), "Year 1\n");
    EXPECT_NE(r.out.find(" made a pact.\n"), std::string::npos) << r.out;
    r = runProgram(kStateTool, {"chronicle", state, "--all"});
    // The refusal must leave standard output empty, so that no part of another house's chronicle
    // gets out before the error.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("once the game has ended"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace seneschal::test
