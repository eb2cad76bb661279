// A year's orders survive a crash or a hang-up: a run stopped in the middle of a
// house's turn, started again and resumed from its journal, hands over the same
// state as a run that was never stopped.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "app/Programs.h"
#include "support/Patience.h"
#include "support/Process.h"

namespace seneschal::test {
namespace {

const std::string kSeneschal = kGame;

// Both houses' turns: moves, orders, recruits, works and reports.
const std::string kKeys = std::string("x") +
                          "6N08"
                          "3N05"
                          "A4"
                          "P"
                          "66"
                          "Dx"
                          "Q" +
                          "x"
                          "N07"
                          "2A3"
                          "T"
                          "Wx"
                          "88"
                          "Q";

// Waits (boundedly) until the journal holds `keys` keys.
bool journalHolds(const std::string& path, size_t keys) {
    return eventually([&] { return keysInJournal(path) == keys; });
}

class ResumeTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        ASSERT_EQ(runProgram(kStateTool, {"new", "--seed", "5", "--houses", "2", "--difficulty",
                                          "4", "-o", dir_.file("game.state")})
                      .status,
                  0);
        writeText(dir_.file("keys"), kKeys);
        ASSERT_EQ(
            runProgram(kSeneschal, {"--headless", "--seed", "13", "--keys", dir_.file("keys"),
                                    "--out", dir_.file("whole.state"), dir_.file("game.state")})
                .status,
            0);
    }
    // A journalled run whose keys run out after five, like a dropped connection.
    void cutOffAfterFiveKeys(const std::string& state) {
        writeText(dir_.file("first"), kKeys.substr(0, 5));
        EXPECT_EQ(runProgram(kSeneschal, {"--headless", "--journal", "--seed", "13", "--keys",
                                          dir_.file("first"), state})
                      .status,
                  4);
    }
    TempDir dir_;
};

TEST_P(ResumeTest, AStoppedRunResumedHandsOverTheSameState) {
    const int signal = GetParam();
    const std::string state = dir_.file("game.state");
    const std::string journal = state + ".journal";
    const size_t typed = 9;  // in the middle of the first house's turn
    {
        RunningProgram run(kSeneschal, {"--headless", "--journal", "--seed", "13", "--keys", "-",
                                        "--out", dir_.file("resumed.state"), state});
        run.type(kKeys.substr(0, typed));
        ASSERT_TRUE(journalHolds(journal, typed));
        EXPECT_EQ(run.stop(signal), 128 + signal);
    }
    EXPECT_FALSE(exists(dir_.file("resumed.state")));

    writeText(dir_.file("rest"), kKeys.substr(typed));
    const ProgramRun resumed =
        runProgram(kSeneschal, {"--headless", "--journal", "--resume", "--seed", "40", "--keys",
                                dir_.file("rest"), "--out", dir_.file("resumed.state"), state});
    const std::string& said = resumed.err;
    ASSERT_EQ(resumed.status, 0) << said;
    EXPECT_NE(said.find("9 keys replayed"), std::string::npos) << said;
    EXPECT_EQ(readBytes(dir_.file("resumed.state")), readBytes(dir_.file("whole.state")));
    // A clean end leaves no journal behind.
    EXPECT_FALSE(exists(journal));
}

std::string signalName(const ::testing::TestParamInfo<int>& p) {
    return p.param == SIGKILL ? "SIGKILL" : "SIGHUP";
}
INSTANTIATE_TEST_SUITE_P(KilledOrHungUp, ResumeTest, ::testing::Values(SIGKILL, SIGHUP),
                         signalName);

TEST_F(ResumeTest, DecliningStartsAfreshAndKeepsTheOldJournal) {
    const std::string state = dir_.file("game.state");
    cutOffAfterFiveKeys(state);
    const ProgramRun fresh =
        runProgram(kSeneschal, {"--headless", "--journal", "--fresh", "--seed", "13", "--keys",
                                dir_.file("keys"), "--out", dir_.file("fresh.state"), state});
    EXPECT_EQ(fresh.status, 0);
    EXPECT_NE(fresh.err.find("journal.old"), std::string::npos) << fresh.err;
    EXPECT_EQ(keysInJournal(state + ".journal.old"), 5U);
    EXPECT_EQ(readBytes(dir_.file("fresh.state")), readBytes(dir_.file("whole.state")));
}

// ESC ESC leaves the game and writes nothing, but keeps the orders typed so
// far: coming back, the player goes on where they left.
TEST_F(ResumeTest, LeftWithEscEscAndResumedHandsOverTheSameState) {
    const std::string state = dir_.file("game.state");
    const size_t typed = 12;
    writeText(dir_.file("first"), kKeys.substr(0, typed) + "\x1b\x1b");
    const ProgramRun left =
        runProgram(kSeneschal, {"--headless", "--journal", "--seed", "13", "--keys",
                                dir_.file("first"), "--out", dir_.file("left.state"), state});
    ASSERT_EQ(left.status, 0) << left.err;
    EXPECT_FALSE(exists(dir_.file("left.state"))) << "leaving writes no state";
    EXPECT_EQ(keysInJournal(state + ".journal"), typed) << "without the ESC keys";

    writeText(dir_.file("rest"), kKeys.substr(typed));
    const ProgramRun resumed =
        runProgram(kSeneschal, {"--headless", "--journal", "--resume", "--keys", dir_.file("rest"),
                                "--out", dir_.file("resumed.state"), state});
    ASSERT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_EQ(readBytes(dir_.file("resumed.state")), readBytes(dir_.file("whole.state")));
}

TEST_F(ResumeTest, AJournalOfAnotherStateIsNeverReplayed) {
    const std::string state = dir_.file("game.state");
    cutOffAfterFiveKeys(state);
    // The state changes under the journal: another phase ran meanwhile.
    ASSERT_EQ(runProgram(kStateTool, {"new", "--seed", "6", "--houses", "2", "-o", state}).status,
              0);
    const ProgramRun run =
        runProgram(kSeneschal, {"--headless", "--journal", "--resume", "--seed", "13", "--keys",
                                dir_.file("keys"), "--out", dir_.file("o2"), state});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find("belongs to another state"), std::string::npos) << run.err;
    EXPECT_EQ(keysInJournal(state + ".journal.rejected"), 5U);
}

}  // namespace
}  // namespace seneschal::test
