// The programs under signals and limits from outside, as a player's shell
// gives them: a hang-up or SIGTERM while the years follow each other by
// themselves, a file size limit (ulimit -f), and an output nobody reads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Programs.h"
#include "state/StateFile.h"
#include "state/YearFields.h"

namespace seneschal::test {
namespace {

bool anyTemporaryIn(const std::string& directory) {
    for (const std::string& name : TempDir::namesIn(directory)) {
        if (name.starts_with(".")) return true;
    }
    return false;
}

// Four computer houses and no player: on a terminal, the orders phase has
// nothing to ask and hands over at once, and the years follow each other by
// themselves, orders phase and year in turn in one process, to the game's end.
TEST(Signals, AHangUpOrSIGTERMStopsTheYearsAtTheNextWholeState) {
    TempDir dir;
    const std::string state = dir.file("game.state");
    ASSERT_EQ(
        runProgram(kStateTool, {"new", "--seed", "3", "--houses", "4", "--players", "0", "--rows",
                                "40", "--cols", "60", "--difficulty", "3", "-o", state})
            .status,
        0);
    const std::vector<uint8_t> first = readBytes(state);
    RunOptions onATerminal;
    onATerminal.terminal = true;
    onATerminal.env = {"TERM=xterm-256color"};
    const auto restart = [&] {
        // Each try a game of its own: no journal or news of the last one.
        for (const std::string& name : dir.entries()) ::unlink(dir.file(name).c_str());
        return writeBytes(state, first);
    };
    // Whole games first, to spread the stops over the length of the shortest
    // on this machine, however loaded it is: each game draws its own years
    // from the clock, and some end sooner than others.
    auto length = std::chrono::steady_clock::duration::max();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(restart());
        const auto started = std::chrono::steady_clock::now();
        {
            RunningProgram whole(kGame, {state}, onATerminal);
            ASSERT_EQ(whole.finish(), 0);
        }
        length = std::min(length, std::chrono::steady_clock::now() - started);
    }
    // Stops at moments spread over the game: in an orders phase, in a year,
    // and at the hand-overs between them.
    constexpr int kTries = 24;
    int furthest = 0;
    int stoppedInPlay = 0;
    for (int i = 0; i < kTries; ++i) {
        ASSERT_TRUE(restart());
        const int signo = i % 2 == 0 ? SIGTERM : SIGHUP;
        int status = -1;
        {
            RunningProgram chain(kGame, {state}, onATerminal);
            std::this_thread::sleep_for(length * (i + 1) * 3 / (4 * kTries));
            status = chain.stop(signo);
        }
        const auto game = std::make_unique<GameState>();
        StateFileLayout layout;
        std::string error;
        ASSERT_TRUE(readStateFile(state, *game, layout, error)) << "try " << i << ": " << error;
        // A game that reached its end before the stop (the machine was quick
        // this time) has nothing to say about the stop, which may have come
        // while the end was shown or the program was on its way out; the
        // stops to come are spread over a shorter length.
        if (readYearRecord(layout).phaseDue == PhaseDue::ended) {
            length = length * 3 / 4;
            continue;
        }
        ++stoppedInPlay;
        EXPECT_EQ(status, 128 + signo) << "try " << i << ": the years went on";
        EXPECT_NE(readYearRecord(layout).phaseDue, PhaseDue::ended) << "try " << i;
        furthest = std::max<int>(furthest, readYearRecord(layout).gameYear);
    }
    EXPECT_GE(stoppedInPlay, kTries / 3);
    EXPECT_GT(furthest, 2) << "the years went on by themselves until the stop";
}

// A file grown past the limit is a write that fails, said as such: no program
// is killed by SIGXFSZ, and no temporary file is left.
TEST(Signals, AFileSizeLimitIsAFailedWriteSaidAsSuch) {
    TempDir dir;
    const std::string state = dir.file("game.state");
    // Computer houses alone: the orders phase hands over without a key.
    ASSERT_EQ(runProgram(kStateTool, {"new", "--seed", "3", "--players", "0", "--rows", "12",
                                      "--cols", "20", "-o", state})
                  .status,
              0);
    ASSERT_EQ(runProgram(kGame, {"--headless", "--keys", "/dev/null", state}).status, 0);
    const std::vector<uint8_t> handedOver = readBytes(state);
    RunOptions limited;
    limited.fileSizeMax = 2000;  // far less than a state, enough for a message
    struct Case {
        std::string program;
        std::vector<std::string> args;
    };
    for (const Case& c : {Case{kYearProgram, {"--once", "--seed", "1", state}},
                          Case{kStateTool, {"new", "--seed", "1", "-o", state}}}) {
        const ProgramRun r = runProgram(c.program, c.args, limited);
        EXPECT_EQ(r.status, 1) << c.program << ": " << r.err;
        EXPECT_NE(r.err.find(state + ": cannot be written (File too large)"), std::string::npos)
            << c.program << ": " << r.err;
        EXPECT_EQ(readBytes(state), handedOver) << c.program;
        EXPECT_FALSE(anyTemporaryIn(dir.path())) << c.program;
    }
}

TEST(YearOutput, AYearWhoseReportNobodyReadsIsPlayedAllTheSame) {
    TempDir dir;
    const std::string state = dir.file("game.state");
    ASSERT_EQ(runProgram(kStateTool, {"new", "--seed", "3", "--players", "0", "--rows", "12",
                                      "--cols", "20", "-o", state})
                  .status,
              0);
    ASSERT_EQ(runProgram(kGame, {"--headless", "--keys", "/dev/null", state}).status, 0);
    RunOptions intoTrue;  // seneschal-year --once game.state | true
    intoTrue.closedOutput = true;
    const ProgramRun r = runProgram(kYearProgram, {"--once", "--seed", "2", state}, intoTrue);
    EXPECT_EQ(r.status, 0) << r.err;
    const auto game = std::make_unique<GameState>();
    StateFileLayout layout;
    std::string error;
    ASSERT_TRUE(readStateFile(state, *game, layout, error)) << error;
    EXPECT_EQ(readYearRecord(layout).gameYear, 2) << "the year is played";
}

// A state the year cannot load is named in its refusal, as the orders phase names it.
TEST(YearOutput, ARefusedStateIsNamed) {
    TempDir dir;
    const std::string state = dir.file("game.state");
    ASSERT_TRUE(writeText(state, ""));
    const ProgramRun r = runProgram(kYearProgram, {"--once", state});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "seneschal-year: " + state + ": the file is empty\n");
}

}  // namespace
}  // namespace seneschal::test
