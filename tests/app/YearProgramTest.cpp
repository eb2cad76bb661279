// The year program from outside: what it refuses, what it writes, how the
// orders phase and the year hand the state to each other, and a game that ends.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "app/Programs.h"
#include "app/StateLock.h"
#include "state/StateFile.h"
#include "state/YearFields.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace seneschal::test {
namespace {

// The few values of a state file that the tests compare before and after a year.
struct Stored {
    YearRecord year;
    int16_t dispatchCount = 0;
    int16_t houseCount = 0;
    // House 1's first vassal: its record, cell and order.
    int16_t first = 0;
    int16_t firstRow = 0;
    int16_t firstCol = 0;
    int16_t firstOrderCol = 0;
};

// Reads the file afresh on each call, so it shows what the programs wrote. A failed read is
// reported but does not stop the calling test.
Stored stored(const std::string& path) {
    auto game = std::make_unique<GameState>();
    StateFileLayout layout;
    std::string error;
    Stored s;
    EXPECT_TRUE(readStateFile(path, *game, layout, error)) << error;
    s.year = readYearRecord(layout);
    s.dispatchCount = game->dispatchCount;
    s.houseCount = game->houseCount;
    // Entry 1 of the next links leads to house 1's first vassal, and that record number indexes
    // the row, column and order arrays alike.
    s.first = game->vassals.next[1];
    s.firstRow = game->vassals.row[s.first];
    s.firstCol = game->vassals.col[s.first];
    s.firstOrderCol = game->vassals.orderCol[s.first];
    return s;
}

// Counts line ends, so a last line without one is left out. For msg.dat the result is compared
// with the state's dispatch count, one line to a dispatch.
int lineCount(const std::string& path) {
    int n = 0;
    for (const uint8_t b : readBytes(path)) n += b == '\n' ? 1 : 0;
    return n;
}

class YearProgram : public ::testing::Test {
  protected:
    // A small world of four houses, two of them computer houses, soon at war.
    void SetUp() override {
        ASSERT_EQ(runProgram(kStateTool, {"new", "--seed", "3", "--houses", "4", "--players", "2",
                                          "--rows", "30", "--cols", "20", "--difficulty", "3",
                                          "--years", "20", "-o", state_})
                      .status,
                  0);
    }
    // Plays one orders phase with the keys taken from a file and the screens logged beside the
    // state. The seed is fixed, so callers vary nothing but the keys and the state.
    ProgramRun orders(const std::string& keys = "xxN063Qxx0N063Q") {
        writeText(dir_.file("keys"), keys);
        return runProgram(kGame, {"--headless", "--seed", "9", "--keys", dir_.file("keys"),
                                  "--screens", dir_.file("screens.log"), state_});
    }
    // Plays one year and stops; without --once the program would go on to start the orders phase
    // again.
    ProgramRun year(const std::string& seed = "4") {
        return runProgram(kYearProgram, {"--once", "--seed", seed, state_});
    }
    TempDir dir_;
    // Built from dir_, which must therefore stay declared before it: members are initialized in
    // the order of their declaration.
    std::string state_ = dir_.file("game.state");
};

// Follows phaseDue once round, from orders to year and back to orders, and at each stop tries the
// program whose turn it is not.
TEST_F(YearProgram, AYearIsPlayedOnlyOnceItsOrdersAreGivenAndOnlyOnce) {
    // A new game waits for orders, so the year is refused.
    ProgramRun r = year();
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("turn to give their orders"), std::string::npos) << r.err;

    ASSERT_EQ(orders().status, 0);
    EXPECT_EQ(stored(state_).year.phaseDue, PhaseDue::year);
    r = orders();
    EXPECT_EQ(r.status, 1) << "no second set of orders for one year";
    // Told to run the year, by a command that works from here.
    EXPECT_NE(r.err.find("year is not played out yet; run "), std::string::npos) << r.err;
    // The message has to carry the state's path, or the command it suggests could not be run as
    // printed.
    EXPECT_NE(r.err.find("seneschal-year " + state_ + " first"), std::string::npos) << r.err;

    r = year();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Year 1 is played out"), std::string::npos) << r.out;
    const Stored after = stored(state_);
    EXPECT_EQ(after.year.phaseDue, PhaseDue::orders);
    EXPECT_EQ(after.year.gameYear, 2);
    // The news file lies beside the state and must belong to the same year as the dispatches in
    // it.
    EXPECT_EQ(lineCount(dir_.file("msg.dat")), after.dispatchCount);
    EXPECT_EQ(year().status, 1) << "the year has been played";
}

TEST_F(YearProgram, NoYearIsPlayedWhileAnotherProgramHoldsTheGame) {
    ASSERT_EQ(orders().status, 0);
    // Kept to show that the refused run changed nothing in the state.
    const std::vector<uint8_t> handedOver = readBytes(state_);
    {
        std::string error;
        // The test itself holds the lock, as another program would, until the end of this block
        // destroys it.
        std::optional<StateLock> held = StateLock::take(state_, error);
        ASSERT_TRUE(held) << error;
        const ProgramRun r = year();
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("being played already"), std::string::npos) << r.err;
        EXPECT_TRUE(readBytes(state_) == handedOver);
    }
    EXPECT_EQ(year().status, 0) << "the lock given up, the year is played";
    EXPECT_FALSE(std::filesystem::exists(state_ + ".lock"));
}

TEST_F(YearProgram, TheSameSeedGivesTheSameYear) {
    ASSERT_EQ(orders().status, 0);
    const std::vector<uint8_t> handedOver = readBytes(state_);
    ASSERT_EQ(year("77").status, 0);
    const std::vector<uint8_t> first = readBytes(state_);
    const std::vector<uint8_t> news = readBytes(dir_.file("msg.dat"));
    // The state is put back byte for byte, so the second run starts where the first did. The news
    // file is left as it is and must come out the same when written again.
    ASSERT_TRUE(writeBytes(state_, handedOver));
    ASSERT_EQ(year("77").status, 0);
    EXPECT_TRUE(readBytes(state_) == first);
    EXPECT_TRUE(readBytes(dir_.file("msg.dat")) == news);
    ASSERT_TRUE(writeBytes(state_, handedOver));
    ASSERT_EQ(year("78").status, 0);
    EXPECT_FALSE(readBytes(state_) == first) << "another seed, another year";
}

// Orders, year, orders, ... headless: each year's news reaches the next orders.
TEST_F(YearProgram, TheGameGoesOnYearAfterYear) {
    // One house reading news in any of the five years is enough; which one gets some depends on
    // how the years go.
    bool newsShown = false;
    for (int y = 1; y <= 5; ++y) {
        const ProgramRun o = orders();
        ASSERT_EQ(o.status, 0) << "year " << y << ": " << o.err;
        const ScreenLogFile log = readScreenLog(dir_.file("screens.log"));
        EXPECT_EQ(lastLine(log), "=== handover yeval");
        for (const Screen& s : log.screens) {
            if (s.text(1, 1, 40).find(u32(", runners bring messages....")) != std::u32string::npos)
                newsShown = true;
        }
        // Read between the orders and the year, while the order just given still stands in the
        // state.
        const Stored before = stored(state_);
        const ProgramRun r = year(std::to_string(y));
        ASSERT_EQ(r.status, 0) << "year " << y << ": " << r.err;
        const Stored after = stored(state_);
        EXPECT_EQ(after.year.gameYear, y + 1);
        // Columns wrap round on this map of 20: a vassal at column 18 sent three cells east is
        // ordered to (18 + 3) % 20 = 1.
        if (y == 1) {
            // The first house's order (N, then 0 6 3: three cells east) is carried out.
            EXPECT_EQ(before.firstOrderCol, (before.firstCol + 3) % 20);
            // The whole state is loaded because house 1's first vassal may be another record after
            // the year; the one given the order is looked up by its old number.
            const auto game = std::make_unique<GameState>();
            StateFileLayout layout;
            std::string error;
            ASSERT_TRUE(readStateFile(state_, *game, layout, error));
            const auto& t = game->vassals;
            // Three outcomes show that the order was acted on: the vassal is gone, or its column
            // or its row has changed.
            EXPECT_TRUE(t.kind[before.first] == 0 || t.col[before.first] != before.firstCol ||
                        t.row[before.first] != before.firstRow);
            EXPECT_EQ(t.orderRow[before.first], -1) << "orders are cleared after the year";
        }
    }
    EXPECT_TRUE(newsShown) << "no house read any news in five years";
}

// A year killed at any moment leaves either the handed-over state, whose year
// is then played again whole, or the new year with its own news.
TEST_F(YearProgram, AYearCutOffAtAnyMomentLeavesTheOldYearOrTheNewOneWhole) {
    ASSERT_EQ(orders().status, 0);
    const std::vector<uint8_t> handedOver = readBytes(state_);
    // Forty tries with delays from 0 to 5850 microseconds, so that the kill falls at different
    // points of the run.
    for (int i = 0; i < 40; ++i) {
        // Each try starts from the same state, but with whatever the try before left beside it.
        ASSERT_TRUE(writeBytes(state_, handedOver));
        {
            RunningProgram run(kYearProgram, {"--once", "--seed", "5", state_});
            std::this_thread::sleep_for(std::chrono::microseconds(150 * i));
            // SIGKILL cannot be caught, so the program has no chance to tidy up, and the next run
            // must cope with what it left.
            run.stop(SIGKILL);
        }
        const std::vector<uint8_t> now = readBytes(state_);
        // Unchanged bytes mean that the cut came before the new state was in place. Playing the
        // year then brings both outcomes to the same checks below.
        if (now == handedOver) {
            ASSERT_EQ(year("5").status, 0) << "the year is played again";
        }
        const Stored s = stored(state_);
        EXPECT_EQ(s.year.phaseDue, PhaseDue::orders);
        EXPECT_EQ(s.year.gameYear, 2);
        // A new state beside another year's news would show here as a difference between the lines
        // and the count.
        EXPECT_EQ(lineCount(dir_.file("msg.dat")), s.dispatchCount) << "the news of that year";
    }
}

// Any alliance entry other than 0 is a pact, as the greeting counts it: a
// wizard sent against the yeoman of a house that counts its own as an ally by
// an entry of -1 is stopped, not fighting.
TEST(YearProgramAlliances, AnyEntryOtherThanNoneIsAPact) {
    for (const int entry : {-1, 1, 0}) {
        TempDir dir;
        const std::string state = dir.file("game.state");
        // The wizard stands at 5 2 and is ordered onto the yeoman at 5 3. The raw phaseDue makes
        // the year due at once, with no orders phase. The entry under test is house 2's about
        // house 1, the side being attacked.
        ASSERT_TRUE(writeText(dir.file("game.txt"), R"(houseCount 2
mapRows 10
mapCols 20
difficulty 3
vassal 1 duke 1 1
vassal 1 wizard 5 2 order 5 3 6
vassal 2 duke 8 15
vassal 2 yeoman 5 3
raw phaseDue 1 2
alliance 2 1 )" + std::to_string(entry) + "\n"));
        ASSERT_EQ(runProgram(kStateTool, {"build", dir.file("game.txt"), "-o", state}).status, 0);
        const ProgramRun r = runProgram(kYearProgram, {"--once", "--seed", "3", state});
        ASSERT_EQ(r.status, 0) << r.err;
        const bool fought = entry == 0;
        const auto game = std::make_unique<GameState>();
        StateFileLayout layout;
        std::string error;
        ASSERT_TRUE(readStateFile(state, *game, layout, error)) << error;
        EXPECT_EQ(game->dispatchCount, fought ? 1 : 0) << "the capture's dispatch, entry " << entry;
        // Under a pact the cell must still be house 2's afterwards; after a fight it must not be.
        // One comparison covers both cases.
        EXPECT_EQ(ownerOf(game->occupantAt(5, 3)) == 2, !fought) << "entry " << entry;
    }
}

// A phaseDue beyond its three values says nothing of whose move it is: every
// program refuses it, naming the field, and writes nothing.
TEST(YearProgramPhaseDue, AValueBeyondItsThreeIsRefusedByEveryProgram) {
    TempDir dir;
    const std::string state = dir.file("game.state");
    const std::string text =
        "houseCount 2\nmapRows 8\nmapCols 8\nvassal 1 duke 1 1\nvassal 2 duke 5 5\nraw phaseDue 1 "
        "7\n";
    ASSERT_TRUE(writeText(dir.file("game.txt"), text));
    // Build runs the game's own check first and refuses to write this state, so the test needs
    // --unchecked to get its file.
    ProgramRun r = runProgram(kStateTool, {"build", dir.file("game.txt"), "-o", state});
    EXPECT_EQ(r.status, 1) << "build makes no state the game refuses";
    EXPECT_NE(r.err.find("the game would refuse this state: phaseDue: 7, beyond 1..3"),
              std::string::npos)
        << r.err;
    ASSERT_EQ(
        runProgram(kStateTool, {"build", dir.file("game.txt"), "-o", state, "--unchecked"}).status,
        0);
    const std::vector<uint8_t> before = readBytes(state);
    struct Case {
        std::string program;
        std::vector<std::string> args;
        std::string name;  // as the program names itself
    };
    // The game is tried both headless and plain, since either way of starting could reach the
    // state by its own path.
    for (const Case& c : {Case{kStateTool, {"check", state}, "seneschal-state"},
                          Case{kGame, {"--headless", "--keys", "/dev/null", state}, "seneschal"},
                          Case{kGame, {state}, "seneschal"},
                          Case{kYearProgram, {"--once", state}, "seneschal-year"}}) {
        r = runProgram(c.program, c.args);
        EXPECT_EQ(r.status, 1) << c.name << " " << c.args[0];
        // The message must begin with the program's name and the file's path, so it is matched at
        // position 0.
        EXPECT_EQ(r.err.rfind(c.name + ": " + state + ": phaseDue: 7, beyond 1..3", 0), 0U)
            << r.err;
        EXPECT_EQ(readBytes(state), before) << c.name;
        // The exact list of files shows that the refusal left no lock, news or record behind.
        EXPECT_EQ(dir.entries(), (std::vector<std::string>{"game.state", "game.txt"})) << c.name;
    }
}

TEST(YearProgramEnd, OneHouseLeftEndsTheGameWithTheFinalStandings) {
    TempDir dir;
    const std::string state = dir.file("game.state");
    // One house and no players: the game is already decided, but it takes a played year to find
    // that out.
    ASSERT_EQ(
        runProgram(kStateTool, {"new", "--houses", "1", "--players", "0", "-o", state}).status, 0);
    ASSERT_EQ(runProgram(kGame, {"--headless", "--keys", "/dev/null", state}).status, 0);
    ProgramRun r = runProgram(kYearProgram, {state});  // not --once: the end starts nothing
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("alone is left, and wins the game."), std::string::npos) << r.out;
    EXPECT_EQ(stored(state).year.phaseDue, PhaseDue::ended);

    // Once the game has ended, asking for another year is an error, while opening the game just
    // reports that it is over and succeeds.
    r = runProgram(kYearProgram, {"--once", state});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("the game has ended"), std::string::npos) << r.err;
    r = runProgram(kGame, {"--headless", "--keys", "/dev/null", state});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("is over"), std::string::npos) << r.out;
}

// seneschal on a state whose year is due plays the year first, which then
// starts the orders phase again (here without a terminal, so it stops there).
TEST_F(YearProgram, TheOrdersPhaseOnAStateWhoseYearIsDuePlaysTheYearFirst) {
    ASSERT_EQ(orders().status, 0);
    // Run without --headless and without a terminal. The exit status is not checked, because the
    // orders phase started at the end cannot go on here; the output and the state tell whether the
    // year was played.
    const ProgramRun r = runProgram(kGame, {state_});
    EXPECT_NE(r.out.find("it is played now"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Year 1 is played out"), std::string::npos) << r.out;
    const Stored after = stored(state_);
    EXPECT_EQ(after.year.phaseDue, PhaseDue::orders);
    // Year 2 and orders due: the year was played exactly once on the way.
    EXPECT_EQ(after.year.gameYear, 2);
}

TEST(YearProgramCommandLine, AnswersHelpVersionAndBadOptions) {
    ProgramRun r = runProgram(kYearProgram, {"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--once"), std::string::npos);
    r = runProgram(kYearProgram, {"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("seneschal-year ", 0), 0U) << r.out;
    // Four kinds of bad command line: an option without its value, a value that is no number, an
    // unknown option, and two state files. Each must give status 2 and show the usage.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--seed"}, {"--seed", "x"}, {"--fast"}, {"a", "b"}}) {
        r = runProgram(kYearProgram, args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_NE(r.err.find("Usage:"), std::string::npos) << r.err;
    }
    TempDir dir;
    // The command line is right but the file does not exist, so this is a failure of the run,
    // status 1, and not one of usage.
    r = runProgram(kYearProgram, {"--once", dir.file("nothing.state")});
    EXPECT_EQ(r.status, 1);
}

}  // namespace
}  // namespace seneschal::test
