// seneschal --house N --wait: a player's terminal that stays with a game
// played by house. It says whose turn the game waits for, plays the house's
// turn when it comes, waits on through the year to the game's end, and holds
// nothing while it waits.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "Programs.h"
#include "support/Patience.h"

namespace seneschal::test {
namespace {

bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// A new world of two houses taking their turns by house, two years long, with
// this many of them led by players.
bool newGame(const std::string& state, int players) {
    return runProgram(kStateTool,
                      {"new", "--seed", "3", "--houses", "2", "--players", std::to_string(players),
                       "--rows", "12", "--cols", "20", "--by-house", "--years", "2", "-o", state})
               .status == 0;
}

class TurnWait : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(newGame(state_, 2));
        terminal_.terminal = true;
        terminal_.env = {"TERM=xterm-256color"};
    }
    // House 1's turn, headless: its greeting and Q.
    void playHouseOne() {
        ASSERT_TRUE(writeText(dir_.file("keys"), "xQ"));
        const ProgramRun r =
            runProgram(kGame, {"--headless", "--house", "1", "--keys", dir_.file("keys"), state_});
        ASSERT_EQ(r.status, 0) << r.err;
    }
    // Types Q into the program until done() holds (a Q before a greeting is
    // let go, one after it ends the turn, and one at the end screen ends the
    // game); whether it did.
    template <class Done>
    static bool typeUntil(RunningProgram& p, Done done) {
        return eventually(
            [&] {
                if (done()) return true;
                try {
                    p.type("Q");
                } catch (const std::exception&) {
                }
                return false;
            },
            std::chrono::milliseconds(100));
    }

    TempDir dir_;
    std::string state_ = dir_.file("game.state");
    RunOptions terminal_;
    std::string journal_ = state_ + ".house2.journal";
};

TEST_F(TurnWait, WaitsForItsTurnPlaysItAndGoesOnToTheGamesEnd) {
    RunningProgram waiter(kGame, {"--quiet", "--house", "2", "--wait", state_}, terminal_);
    int status = -1;
    // Not its turn: it waits, and holds nothing that keeps house 1 from playing.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_FALSE(waiter.ended(status)) << "ended while another house's turn was due: " << status;
    for (int year = 1; year <= 2; ++year) {
        playHouseOne();
        // House 2's turn opens on the waiting terminal (its journal is begun),
        // and after it the year is played there: after the first year it
        // waits again, after the last the game has ended.
        ASSERT_TRUE(eventually([&] { return exists(journal_); })) << "year " << year;
        if (year == 1) {
            ASSERT_TRUE(typeUntil(waiter, [&] { return !exists(journal_); }));
            std::this_thread::sleep_for(std::chrono::seconds(1));
            ASSERT_FALSE(waiter.ended(status)) << "ended after the first year: " << status;
        } else {
            ASSERT_TRUE(typeUntil(waiter, [&] { return waiter.ended(status); }));
        }
    }
    EXPECT_EQ(status, 0);
    const std::string out = waiter.out();
    EXPECT_NE(out.find("Waiting for "), std::string::npos) << out;
    EXPECT_NE(out.find("'s turn (house 1) in " + state_), std::string::npos) << out;
    EXPECT_EQ(out.find('\a'), std::string::npos) << "no bell with --quiet";
    // While it waited, its house's chronicle of the year played.
    EXPECT_NE(out.find("Year 1\r\n  Standings: 1 "), std::string::npos) << out;
    // The last house's orders played the year, the game's last: it has ended.
    const ProgramRun whose = runProgram(kGame, {"--whose-turn", state_});
    EXPECT_NE(whose.out.find("is over"), std::string::npos) << whose.out;
}

// The one player house of a game against the computer is due again after
// each year: its turns are played one after the other, to the end.
TEST_F(TurnWait, TheOnlyPlayersHouseIsPlayedYearAfterYear) {
    const std::string alone = dir_.file("alone.state");
    ASSERT_TRUE(newGame(alone, 1));
    RunningProgram waiter(kGame, {"--quiet", "--house", "1", "--wait", alone}, terminal_);
    int status = -1;
    ASSERT_TRUE(typeUntil(waiter, [&] { return waiter.ended(status); }));
    EXPECT_EQ(status, 0) << waiter.out();
    const ProgramRun whose = runProgram(kGame, {"--whose-turn", alone});
    EXPECT_NE(whose.out.find("is over"), std::string::npos) << whose.out;
    EXPECT_NE(whose.out.find("in year 2"), std::string::npos) << whose.out;
}

TEST_F(TurnWait, AStopWhileWaitingEndsItAndChangesNothing) {
    const std::vector<uint8_t> before = readBytes(state_);
    RunningProgram waiter(kGame, {"--quiet", "--house", "2", "--wait", state_}, terminal_);
    int status = -1;
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_FALSE(waiter.ended(status)) << status;
    EXPECT_EQ(waiter.stop(SIGTERM), 128 + SIGTERM);
    EXPECT_EQ(readBytes(state_), before);
    EXPECT_FALSE(exists(state_ + ".house2.journal"));
}

// A turn past its deadline goes by while the next house waits, as it would at
// a host's cron: Alpha's turn of one hour came in 1970 and is skipped, and
// Charlie's, the waiting house's, opens.
TEST(TurnWaitDeadlines, ATurnPastItsDeadlineGoesByForTheHouseThatWaits) {
    TempDir dir;
    const std::string state = dir.file("game.state");
    ASSERT_TRUE(writeText(dir.file("world.txt"), R"(houseCount 3
mapRows 10
mapCols 20
houseName 1 "Alpha"
houseName 2 "Bravo"
houseName 3 "Charlie"
houseControl 1 0 1
vassal 1 duke 2 2
vassal 2 duke 6 9
vassal 3 duke 8 15
raw phaseDue 1 1
raw gameYear 1 1
raw yearLimit 1 10
raw houseDue 1 1
raw turnsByHouse 1 1
raw turnHours 1 1
raw turnSince 1 0 0 0 0
raw lateTurn 1 2
)"));
    ASSERT_EQ(runProgram(kStateTool, {"build", dir.file("world.txt"), "-o", state}).status, 0);
    RunOptions terminal;
    terminal.terminal = true;
    terminal.env = {"TERM=xterm-256color"};
    RunningProgram waiter(kGame, {"--house", "3", "--wait", state}, terminal);
    EXPECT_TRUE(eventually([&] { return exists(state + ".house3.journal"); }));
    waiter.stop(SIGTERM);
    const std::string out = waiter.out();
    EXPECT_NE(out.find("Alpha's turn (house 1) was not taken in time"), std::string::npos) << out;
    EXPECT_NE(out.find('\a'), std::string::npos) << "the bell when the turn came: " << out;
}

// A wait that cannot be: said at once, as a turn is refused, and the game
// left as it was.
TEST(TurnWaitCommandLine, AWaitThatCannotBeEndsAtOnceWithTheReason) {
    struct Case {
        const char* situation;
        int players;  // of the two houses
        std::vector<std::string> args;
        int status;
        const char* said;
    };
    const Case cases[] = {
        {"a house no player leads has no turn to wait for",
         1,
         {},
         5,
         "house 2 of STATE gives no orders"},
        // As a turn in a window that cannot open ends.
        {"a window to wait in that cannot be opened", 2, {"--window"}, 2, "seneschal: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        TempDir dir;
        const std::string state = dir.file("game.state");
        ASSERT_TRUE(newGame(state, c.players));
        const std::vector<uint8_t> before = readBytes(state);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--house", "2", "--wait", state});
        RunOptions nowhere;
        nowhere.env = {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="};
        const ProgramRun r = runProgram(kGame, args, nowhere);
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
        std::string said = c.said;
        if (const size_t at = said.find("STATE"); at != std::string::npos) {
            said.replace(at, 5, state);
        }
        EXPECT_NE(r.err.find(said), std::string::npos) << r.err;
        EXPECT_EQ(readBytes(state), before);
    }
}

TEST(TurnWaitCommandLine, WaitGoesWithAHousesOwnLivePlay) {
    for (const std::vector<std::string>& args : {
             std::vector<std::string>{"--wait", "game.state"},
             std::vector<std::string>{"--wait", "--demo"},
             std::vector<std::string>{"--wait", "--house", "1", "--headless", "--keys", "k"},
             std::vector<std::string>{"--wait", "--house", "1", "--served"},
         }) {
        const ProgramRun r = runProgram(kGame, args);
        EXPECT_EQ(r.status, 2) << args[1];
        EXPECT_NE(r.err.find("--wait goes with --house N"), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace seneschal::test
