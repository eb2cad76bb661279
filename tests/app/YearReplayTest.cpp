// The view of the last year on a small world whose year is known event by
// event: what the house sees of it on page 3, and the game's page given back.
#include <gtest/gtest.h>

#include <memory>

#include "app/YearReplay.h"
#include "state/RuleTables.h"
#include "support/Harness.h"
#include "year/YearStory.h"

namespace seneschal::test {
namespace {

// A front end that shows nothing and has no keys: the view runs at once.
class QuietScreen final : public LiveFrontEnd {
  public:
    void close() override {}
    void setHeading(std::string_view) override {}
    void setHint(std::string_view hint) override { lastHint = hint; }
    void setWarning(std::string_view) override {}
    void checkStop() override {}
    void present() override {}
    uint8_t readKey() override { return ' '; }
    std::optional<uint8_t> pollKey() override { return ' '; }
    std::string lastHint;
};

YearEvent event(YearEventKind kind, uint8_t round, int house, int kind1, int other, int kind2,
                bool won, int row, int col, int fromRow, int fromCol) {
    YearEvent e;
    e.kind = kind;
    e.round = round;
    e.house = static_cast<int8_t>(house);
    e.vassalKind = static_cast<int8_t>(kind1);
    e.other = static_cast<int8_t>(other);
    e.otherKind = static_cast<int8_t>(kind2);
    e.won = static_cast<int8_t>(won ? 1 : 0);
    e.row = static_cast<int16_t>(row);
    e.col = static_cast<int16_t>(col);
    e.fromRow = static_cast<int16_t>(fromRow);
    e.fromCol = static_cast<int16_t>(fromCol);
    return e;
}

// Alpha's knight steps twice and takes Bravo's archer; far away, out of
// Alpha's sight, Bravo's yeoman steps; after the rounds the two make a pact.
class YearReplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameState g = makeGame(20, 40, 2);
        addVassal(g, 1, kKnight, 5, 5);
        addVassal(g, 1, kYeoman, 8, 8);
        addVassal(g, 2, kArcher, 5, 8);
        addVassal(g, 2, kYeoman, 15, 35);
        harness = std::make_unique<Harness>(g);
        *seen.before = g;
        auto& e = *events;
        e.items[e.count++] = event(YearEventKind::step, 1, 1, kKnight, 0, 0, false, 5, 6, 5, 5);
        e.items[e.count++] = event(YearEventKind::step, 1, 2, kYeoman, 0, 0, false, 15, 36, 15, 35);
        e.items[e.count++] = event(YearEventKind::step, 2, 1, kKnight, 0, 0, false, 5, 7, 5, 6);
        e.items[e.count++] =
            event(YearEventKind::fight, 3, 1, kKnight, 2, kArcher, true, 5, 8, 5, 7);
        e.items[e.count++] = event(YearEventKind::step, 3, 1, kKnight, 0, 0, false, 5, 8, 5, 7);
        e.items[e.count++] =
            event(YearEventKind::pactMade, kAfterTheRounds, 1, 0, 2, 0, false, 0, 0, 0, 0);
        seen.events = events.get();
        seen.gameYear = 4;
        harness->beginTurn(1);
    }

    std::unique_ptr<Harness> harness;
    std::unique_ptr<YearEvents> events = std::make_unique<YearEvents>();
    YearSeen seen;
    QuietScreen screen;
};

TEST_F(YearReplayTest, TheEventsGoOnTheMapRoundByRound) {
    GameState g = *seen.before;
    applyYearEvents(g, *events, 2);
    EXPECT_EQ(g.occupantAt(5, 7), occupantCode(1, kKnight)) << "two steps by round 2";
    EXPECT_EQ(g.occupantAt(5, 5), occupantCode(1, 0)) << "the land left stays the house's";
    EXPECT_EQ(g.occupantAt(5, 8), occupantCode(2, kArcher)) << "the fight is in round 3";
    applyYearEvents(g, *events, 3);
    EXPECT_EQ(g.occupantAt(5, 8), occupantCode(1, kKnight)) << "the archer taken, the cell too";
    EXPECT_EQ(g.occupantAt(15, 36), occupantCode(2, kYeoman));
}

TEST_F(YearReplayTest, TheHouseSeesItsYearOnAPageOfItsOwnAndGetsItsPageBack) {
    TextDisplay& d = harness->display;
    d.putCell(0, 1, 1, 'Z', 7);
    YearReplay replay(seen, harness->phase, screen);
    replay.playAtOnce();
    replay.showView();
    EXPECT_EQ(d.shownPage(), 0) << "the game's page shown again";
    EXPECT_EQ(d.page(0)[0], 'Z') << "and left as it was";
    // The view origin: four rows and columns up and left of the first vassal.
    const int r = 5 - harness->turn.viewRow + 1;
    const int c = 8 - harness->turn.viewCol + 1;
    EXPECT_EQ(harness->ch(r, c, kReplayPage), kindGlyphOf(kKnight)) << "the knight where it won";
    EXPECT_EQ(harness->text(21, 1, 31, kReplayPage), "Year 4 as Alpha saw it: the end");
    EXPECT_EQ(harness->text(22, 1, 20, kReplayPage), "A knight took B arch");
    EXPECT_EQ(harness->text(23, 1, 20, kReplayPage), "A and B made a pact ");
    // Bravo's yeoman stepped where no vassal of Alpha's could see.
    for (int row = 22; row <= 24; ++row) {
        EXPECT_EQ(harness->text(row, 1, 40, kReplayPage).find("yeoman"), std::string::npos);
    }
}

// After a restart the year comes from its record beside the state: the map
// before it from there, the vassal lists of the state as the year left them.
TEST_F(YearReplayTest, TheYearReadFromItsRecordIsSeenAsTheYearPlayedInTheGame) {
    auto after = std::make_unique<GameState>(*seen.before);
    applyYearEvents(*after, *events, kAfterTheRounds);
    YearBook book;
    recordYear(book, 4, *seen.before, *after, *events);
    YearBook read;
    std::string error;
    ASSERT_TRUE(parseYearBook(formatYearBook(book), read, error)) << error;
    YearSeen fromFile;
    ASSERT_TRUE(seeYearIn(read, *after, fromFile));
    YearReplay replay(fromFile, harness->phase, screen);
    replay.playAtOnce();
    replay.showView();
    EXPECT_EQ(harness->text(21, 1, 31, kReplayPage), "Year 4 as Alpha saw it: the end");
    EXPECT_EQ(harness->text(22, 1, 20, kReplayPage), "A knight took B arch");
    EXPECT_EQ(harness->text(23, 1, 20, kReplayPage), "A and B made a pact ");

    after->mapCols = 39;  // another map: nothing to see
    EXPECT_FALSE(seeYearIn(read, *after, fromFile));
    EXPECT_EQ(fromFile.events, nullptr);
}

TEST_F(YearReplayTest, BeforeAnyYearF5SaysWhenItWillShowOne) {
    YearSeen none;
    YearReplay replay(none, harness->phase, screen);
    replay.showView();
    EXPECT_EQ(harness->display.shownPage(), 0);
    EXPECT_NE(screen.lastHint.find("F5"), std::string::npos);
}

}  // namespace
}  // namespace seneschal::test
