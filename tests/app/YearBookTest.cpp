// The record of the years beside the state: its text and back, what it
// refuses and says, the file rules (no link, no FIFO), and the year program
// writing it year by year.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/Programs.h"
#include "app/YearBook.h"
#include "state/StateFile.h"
#include "support/TempDir.h"

namespace seneschal::test {
namespace {

// Two houses, two years of totals, a map of 2 x 3 before the last year, two
// events and a chronicle line each.
std::unique_ptr<YearBook> smallBook() {
    auto book = std::make_unique<YearBook>();
    book->houseCount = 2;
    YearTotals first;
    first.gameYear = 1;
    // Each row begins with the total, has the ducats third and ends with the holdings: 2, 1 and 1
    // in house 1's second year make the 4 that holdings() must give back.
    first.houses[1] = {600, 25, 500, 350, 0, 0, 0};
    first.houses[2] = {-40, 0, -400, 0, 0, 0, 0};
    // The second year starts as a copy, so house 2 keeps its first year's figures and house 1
    // alone changes.
    YearTotals second = first;
    second.gameYear = 2;
    second.houses[1] = {900, 30, 480, 400, 2, 1, 1};
    book->totals = {first, second};
    book->lastYear = 2;
    book->mapRows = 2;
    book->mapCols = 3;
    // Row 1, column 2 is the last cell of a 2 x 3 map, so a reader that stops a row or a column
    // short loses it.
    book->terrainBefore[cellIndex(1, 2)] = 11;
    book->occupantBefore[cellIndex(0, 1)] = 203;
    YearEvent fight;
    fight.kind = YearEventKind::fight;
    fight.round = 3;
    fight.house = 1;
    fight.vassalKind = 3;
    fight.other = 2;
    fight.otherKind = 4;
    fight.won = 1;
    fight.row = 0;
    fight.col = 1;
    fight.fromRow = 0;
    fight.fromCol = 0;
    YearEvent pact;
    pact.kind = YearEventKind::pactMade;
    // A pact belongs to none of the numbered rounds, and its marker has to come through the text
    // like a round number.
    pact.round = kAfterTheRounds;
    pact.house = 1;
    pact.other = 2;
    book->events->items[0] = fight;
    book->events->items[1] = pact;
    // The items are filled by index, which leaves the count alone, so it is set by hand and must
    // match.
    book->events->count = 2;
    // Both lines belong to year 2, one to each house: chronicleOf finds one line for house 1, and
    // playing year 2 again leaves the chronicle empty.
    book->chronicle = {{2, 1, "Arden's knight attacked Belmont's yeoman at 0 1 and took it."},
                       {2, 2, "Standings: 1 Arden 900, 2 Belmont -40."}};
    return book;
}

TEST(YearBookText, ReadsBackWhatItWrites) {
    const auto book = smallBook();
    const std::string text = formatYearBook(*book);
    // A fresh book, so the values checked below can have come from the text alone.
    YearBook read;
    std::string error;
    ASSERT_TRUE(parseYearBook(text, read, error)) << error << "\n" << text;
    EXPECT_EQ(read.houseCount, 2);
    ASSERT_EQ(read.totals.size(), 2U);
    EXPECT_EQ(read.totals[1].gameYear, 2);
    EXPECT_EQ(read.totals[1].houses[1].castles, 1);
    EXPECT_EQ(read.totals[1].houses[1].holdings(), 4);
    // Debts are legal: a negative figure must keep its sign through the text.
    EXPECT_EQ(read.totals[0].houses[2].ducats, -400);
    EXPECT_EQ(read.lastYear, 2);
    EXPECT_EQ(read.terrainBefore[cellIndex(1, 2)], 11);
    EXPECT_EQ(read.occupantBefore[cellIndex(0, 1)], 203);
    ASSERT_EQ(read.events->count, 2);
    EXPECT_EQ(read.events->items[0].kind, YearEventKind::fight);
    EXPECT_EQ(read.events->items[0].otherKind, 4);
    EXPECT_EQ(read.events->items[1].round, kAfterTheRounds);
    ASSERT_EQ(chronicleOf(read, 1).size(), 1U);
    EXPECT_EQ(chronicleOf(read, 1)[0]->text, book->chronicle[0].text);
    // Writing the parsed book once more also covers the written fields that have no check of their
    // own above.
    EXPECT_EQ(formatYearBook(read), text) << "written again, the same text";
}

// Each case spoils one place in a good record and gives a part of the message expected for it. The
// part is searched for anywhere in the error, so the cases that name no line number leave it open.
TEST(YearBookText, ADamagedRecordIsRefusedWithTheLineThatIsWrong) {
    const std::string good = formatYearBook(*smallBook());
    // Only the first occurrence is changed. If the text to change is not there, the test fails and
    // prints the record, so a change of format cannot leave a case testing an undamaged text
    // unnoticed.
    const auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string t = good;
        const size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from << " in\n" << good;
        if (at != std::string::npos) t.replace(at, from.size(), to);
        return t;
    };
    struct Case {
        std::string text;
        const char* said;
    };
    const Case cases[] = {
        {"", "line 1: not a record of the years"},
        {"seneschal years 2\n", "line 1: not a record of the years"},
        {"seneschal years 1\n", "no houses line"},
        {replaced("houses 2\n", "houses 2\nhouses 3\n"), "line 3: a second houses line"},
        {replaced("houses 2", "houses 7"), "line 2: houses"},
        {replaced("totals 2", "totals 1"), "line 4: totals: year 1 out of order"},
        {replaced("totals 2 900", "totals 2 x"), "line 4: totals"},
        {replaced("event 3 3", "event 3 40"), "event: no kind of event"},
        {replaced("event 3 3 1 3", "event 3 3 9 3"), "event: no house"},
        {replaced("occupant 0 0 203", "occupant 0 0 209"), "occupant: 209 at column 1"},
        {replaced("terrain 1 0 0 11", "terrain 1 0 0 12"), "terrain: 12 at column 2"},
        {replaced("terrain 1 0 0 11\n", ""), "the map before year 2 is not whole"},
        {replaced("chronicle 2 1", "chronicle 2 8"), "chronicle: a year, a house"},
        {good + "seneschal 1\n", "seneschal is no line of the record"},
        {replaced("houses 2\n", ""), "totals before houses"},
    };
    for (const Case& c : cases) {
        // A new book for each case, so the emptiness checked below is what this one parse left
        // behind.
        YearBook book;
        std::string error;
        EXPECT_FALSE(parseYearBook(c.text, book, error)) << c.said;
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
        EXPECT_EQ(book.houseCount, 0) << "nothing half read";
        EXPECT_TRUE(book.totals.empty());
    }
}

TEST(YearBookRecord, AYearPlayedAgainReplacesItselfAndTheYearsAfterIt) {
    auto book = smallBook();
    auto before = std::make_unique<GameState>();
    // The house count agrees with the book's, so the year is taken as one more of the same game
    // and year 1 is kept.
    before->houseCount = 2;
    before->mapRows = 2;
    before->mapCols = 3;
    // The state after the year differs from the one before in two things: house 1 owns one cell
    // and has 70 ducats. That gives 5 x 1 + 70 / 10 = 12.
    auto after = std::make_unique<GameState>(*before);
    after->occupantAt(0, 0) = 100;
    after->ducats[1] = 70;
    YearEvents events;
    recordYear(*book, 2, *before, *after, events);
    // Still two years: year 1 stays, and the new year 2 takes the old one's place instead of
    // following it.
    ASSERT_EQ(book->totals.size(), 2U);
    EXPECT_EQ(book->totals[1].houses[1].fief, 1);
    EXPECT_EQ(book->totals[1].houses[1].total, 5 + 7) << "5 x fief + a tenth of the ducats";
    EXPECT_TRUE(book->chronicle.empty()) << "year 2's lines go with it";
    EXPECT_EQ(book->events->count, 0);

    after->houseCount = 3;  // another game's record
    recordYear(*book, 5, *before, *after, events);
    // Three houses do not fit a book of two, so the years recorded so far are dropped and year 5
    // stands alone.
    ASSERT_EQ(book->totals.size(), 1U);
    EXPECT_EQ(book->totals[0].gameYear, 5);
}

TEST(YearBookRecord, KeepsItsBoundsByDroppingTheOldestYears) {
    YearBook book;
    book.houseCount = 1;
    // Five years too many: years 1 to 5 must go, which leaves year 6 in front.
    for (int y = 1; y <= kYearsKept + 5; ++y) book.totals.push_back({y, {}});
    // One line over the limit, with 1000 lines to a year. Dropping single lines would leave year 1
    // in front; dropping the whole year brings year 2 there and ends well under the limit.
    for (int i = 0; i < kChronicleLines + 1; ++i) book.chronicle.push_back({1 + i / 1000, 1, "x"});
    trimYearBook(book);
    EXPECT_EQ(book.totals.size(), static_cast<size_t>(kYearsKept));
    EXPECT_EQ(book.totals.front().gameYear, 6);
    EXPECT_EQ(book.chronicle.front().gameYear, 2) << "the whole of the oldest year goes";
    EXPECT_LE(book.chronicle.size(), static_cast<size_t>(kChronicleLines));
}

TEST(YearBookFile, ReadsOnlyARegularFileAtItsOwnNameAndReplacesNoLinkTarget) {
    TempDir dir;
    const std::string state = dir.file("game.state");
    YearBook book;
    std::string error;
    // With no file the read succeeds and leaves the book empty, so a new game needs no record made
    // for it.
    EXPECT_TRUE(readYearBook(state, book, error)) << "no record yet is no fault: " << error;
    EXPECT_EQ(book.lastYear, 0);

    ASSERT_TRUE(writeYearBook(state, *smallBook(), error)) << error;
    EXPECT_TRUE(readYearBook(state, book, error)) << error;
    EXPECT_EQ(book.lastYear, 2);
    struct stat info {};
    ASSERT_EQ(::stat((state + ".years").c_str(), &info), 0);

    // A link at the record's name: refused on reading, replaced (not followed) on writing.
    const std::string elsewhere = dir.file("elsewhere");
    ASSERT_TRUE(writeText(elsewhere, "precious"));
    // The record has to go first, since a link cannot be created at a name already taken.
    std::filesystem::remove(state + ".years");
    std::filesystem::create_symlink(elsewhere, state + ".years");
    EXPECT_FALSE(readYearBook(state, book, error));
    EXPECT_NE(error.find("game.state.years"), std::string::npos) << error;
    ASSERT_TRUE(writeYearBook(state, *smallBook(), error)) << error;
    // The link's target still has its old bytes, so the write replaced the name and did not go
    // through it.
    EXPECT_EQ(readBytes(elsewhere), std::vector<uint8_t>({'p', 'r', 'e', 'c', 'i', 'o', 'u', 's'}));
    EXPECT_FALSE(std::filesystem::is_symlink(state + ".years"));

    std::filesystem::remove(state + ".years");
    // Opening a FIFO for reading waits for a writer, and there is none here: a reader that opened
    // it plainly would hang this test instead of failing it.
    ASSERT_EQ(::mkfifo((state + ".years").c_str(), 0600), 0);
    EXPECT_FALSE(readYearBook(state, book, error)) << "a FIFO would hang the game";
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

// The year program keeps the record year by year; a damaged one costs the
// game nothing but itself.
TEST(YearBookYears, TheYearProgramWritesTheRecordAndStartsADamagedOneAfresh) {
    TempDir dir;
    const std::string state = dir.file("game.state");
    ASSERT_EQ(runProgram(kStateTool, {"new", "--seed", "3", "--houses", "3", "--players", "0",
                                      "--rows", "20", "--cols", "20", "-o", state})
                  .status,
              0);
    // Plays the orders phase without keys, after which the year is due. The assertion inside
    // leaves the lambda alone, so after a failure the test itself runs on.
    const auto handOver = [&] {
        ASSERT_EQ(runProgram(kGame, {"--headless", "--keys", "/dev/null", state}).status, 0);
    };
    handOver();
    // Copied before the year runs, because the year program overwrites the state and the map it
    // began on is needed below.
    const std::vector<uint8_t> handedOver = readBytes(state);
    ASSERT_EQ(runProgram(kYearProgram, {"--once", "--seed", "4", state}).status, 0);
    YearBook book;
    std::string error;
    ASSERT_TRUE(readYearBook(state, book, error)) << error;
    EXPECT_EQ(book.lastYear, 1);
    ASSERT_EQ(book.totals.size(), 1U);
    EXPECT_GT(book.events->count, 0) << "three computer houses moved";
    auto game = std::make_unique<GameState>();
    auto before = std::make_unique<GameState>();
    StateFileLayout layout;
    ASSERT_TRUE(readStateFile(state, *game, layout, error));
    // The record and the state are written by the same run and must agree on every house's total
    // and ducats.
    for (int h = 1; h <= 3; ++h) {
        EXPECT_EQ(book.totals[0].houses[h].total, game->houseTotal[h]) << h;
        EXPECT_EQ(book.totals[0].houses[h].ducats, game->ducats[h]) << h;
    }
    ASSERT_TRUE(decodeState(handedOver, *before, layout, error));
    EXPECT_TRUE(book.occupantBefore == before->occupant) << "the map the year began on";

    handOver();
    ASSERT_TRUE(writeText(state + ".years", "seneschal years 1\nhouses 3\ntotals 1 2 3\n"));
    const ProgramRun r = runProgram(kYearProgram, {"--once", "--seed", "4", state});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("game.state.years: line 3: totals"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("starts afresh with this year"), std::string::npos) << r.out;
    ASSERT_TRUE(readYearBook(state, book, error)) << error;
    ASSERT_EQ(book.totals.size(), 1U);
    // Year 2 was the one being played; year 1 went with the damaged record.
    EXPECT_EQ(book.totals[0].gameYear, 2);
    const std::string damaged = "seneschal years 1\nhouses 3\ntotals 1 2 3\n";
    EXPECT_EQ(readBytes(state + ".years.bak").size(), damaged.size()) << "kept aside";
}

}  // namespace
}  // namespace seneschal::test
