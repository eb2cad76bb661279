// Telling a house that its turn has come (the administrator's notify command)
// and the deadline of a turn by house: a turn not taken in time is played by
// the computer or skipped, as the game says, and the news tells it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "Programs.h"
#include "support/Patience.h"

namespace seneschal::test {
namespace {

// Houses 1 and 3 are led by players, 2 by the computer. The game is played
// by house.
constexpr std::string_view kWorld = R"(houseCount 3
mapRows 10
mapCols 20
houseName 1 "Alpha"
houseName 2 "Bravo"
houseName 3 "Charlie"
houseControl 1 0 1
vassal 1 duke 2 2
vassal 1 knight 3 3
vassal 2 duke 6 9
vassal 3 duke 8 15
raw phaseDue 1 1
raw gameYear 1 1
raw yearLimit 1 10
raw houseDue 1 1
raw turnsByHouse 1 1
)";

// A turn of one hour that came in 1970: long past.
constexpr std::string_view kLongPast = "raw turnHours 1 1\nraw turnSince 1 0 0 0 0\n";

std::string textOf(const std::string& path) {
    const std::vector<uint8_t> bytes = readBytes(path);
    return {bytes.begin(), bytes.end()};
}

class TurnsTold : public ::testing::Test {
  protected:
    // The game in a directory whose name a shell would take apart.
    void SetUp() override {
        ASSERT_EQ(::mkdir(dir_.file("a game; $(x)").c_str(), 0755), 0);
        make(std::string(kWorld));
    }
    void make(const std::string& text) {
        ASSERT_TRUE(writeText(dir_.file("world.txt"), text));
        ASSERT_EQ(runProgram(kStateTool, {"build", dir_.file("world.txt"), "-o", state_}).status,
                  0);
    }
    // The administrator's file, with a notify command that notes its arguments.
    void notifyBy(mode_t adminMode = 0644) {
        const std::string script = dir_.file("notify");
        ASSERT_TRUE(writeText(script, "#!/bin/sh\nprintf '%s|%s|%s\\n' \"$1\" \"$2\" \"$#\" >> " +
                                          dir_.file("told") + "\n"));
        ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
        ASSERT_TRUE(writeText(state_ + ".admin", "# who is told\nnotify " + script + "\n"));
        ASSERT_EQ(::chmod((state_ + ".admin").c_str(), adminMode), 0);
    }
    ProgramRun turn(int house) {
        writeText(dir_.file("keys"), "x062Q");
        return runProgram(kGame, {"--headless", "--seed", "7", "--keys", dir_.file("keys"),
                                  "--house", std::to_string(house), state_});
    }
    std::string told() { return textOf(dir_.file("told")); }
    bool toldLines(size_t n) {
        return eventually([&] {
            const std::string t = told();
            return static_cast<size_t>(std::count(t.begin(), t.end(), '\n')) >= n;
        });
    }
    std::string dump() { return runProgram(kStateTool, {"dump", state_}).out; }

    TempDir dir_;
    std::string state_ = dir_.file("a game; $(x)/game.state");
};

TEST_F(TurnsTold, TheNotifyCommandIsRunOnceForEachTurnThatComesWithItsHouseAndGame) {
    notifyBy();
    ASSERT_EQ(turn(1).status, 0);
    ASSERT_TRUE(toldLines(1));
    EXPECT_EQ(told(), "3|" + state_ + "|2\n");
    // The last house's orders: the year's turn, nobody's to be told.
    ASSERT_EQ(turn(3).status, 0);
    const ProgramRun year = runProgram(kYearProgram, {"--seed", "2", state_});
    ASSERT_EQ(year.status, 0) << year.err;
    ASSERT_TRUE(toldLines(2));
    EXPECT_EQ(told(), "3|" + state_ + "|2\n1|" + state_ + "|2\n");
}

TEST_F(TurnsTold, AnAdminFileOthersMayWriteIsNotTrusted) {
    notifyBy(0666);
    const ProgramRun r = turn(1);
    EXPECT_EQ(r.status, 0) << "the turn is played all the same";
    EXPECT_NE(r.err.find("game.state.admin: others than its owner may write it"), std::string::npos)
        << r.err;
    EXPECT_EQ(told(), "");
}

TEST_F(TurnsTold, ATurnPastItsDeadlineIsPlayedByTheComputerOrSkippedAndTheNewsTellsIt) {
    struct Case {
        const char* late;
        const char* said;
        bool ordered;
    };
    for (const Case c : {Case{"1", "the computer gave its orders, at level 3.", true},
                         Case{"2", "it gives no orders this year.", false}}) {
        make(std::string(kWorld) + std::string(kLongPast) + "raw lateTurn 1 " + c.late + "\n");
        notifyBy();
        std::remove(dir_.file("told").c_str());
        const ProgramRun r = runProgram(kGame, {"--whose-turn", state_});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(
            r.out.find("Alpha's turn (house 1) was not taken in time: " + std::string(c.said)),
            std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("Charlie's turn (house 3) in " + state_), std::string::npos) << r.out;
        const std::string d = dump();
        // The computer orders the duke and the knight; skipped, neither has an order.
        EXPECT_EQ(d.find("vassal 1 duke 2 2 record 4 order") != std::string::npos ||
                      d.find("vassal 1 knight 3 3 record 5 order") != std::string::npos,
                  c.ordered)
            << d;
        EXPECT_NE(d.find("raw houseDue 1 3"), std::string::npos) << d;
        ASSERT_TRUE(toldLines(1));
        EXPECT_EQ(told(), "3|" + state_ + "|2\n") << "Charlie is told at once";

        // Charlie's turn runs from now: his orders are his own. The year tells the news.
        ASSERT_EQ(turn(3).status, 0);
        const ProgramRun year = runProgram(kYearProgram, {"--seed", "2", state_});
        ASSERT_EQ(year.status, 0) << year.err;
        EXPECT_NE(year.out.find("Alpha's turn (house 1) was not taken in time: "),
                  std::string::npos)
            << year.out;
        EXPECT_EQ(year.out.find("Charlie's turn (house 3) was not"), std::string::npos);
        EXPECT_NE(dump().find("raw lateTurns 1 0 0 0 0 0 0 0"), std::string::npos)
            << "told once, with its year";
        // After the year Alpha's turn comes and Alpha is told: nobody waits
        // for the command, so its line is waited for here, before the next
        // case clears the file (a line come late would be taken for its own).
        ASSERT_TRUE(toldLines(2));
        EXPECT_EQ(told(), "3|" + state_ + "|2\n1|" + state_ + "|2\n");
    }
}

TEST_F(TurnsTold, ATurnWithinItsDeadlineIsTheHousesOwn) {
    ASSERT_EQ(runProgram(kStateTool, {"new", "--seed", "4", "--houses", "2", "--by-house",
                                      "--turn-hours", "48", "--late", "skip", "-o", state_})
                  .status,
              0);
    const std::vector<uint8_t> before = readBytes(state_);
    const ProgramRun r = runProgram(kGame, {"--whose-turn", state_});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("'s turn (house 1) in " + state_), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("It is to be taken by "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("or it is skipped."), std::string::npos) << r.out;
    EXPECT_EQ(readBytes(state_), before);
}

TEST(TurnDeadlines, AreSetWithAGamePlayedByHouse) {
    TempDir dir;
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--turn-hours", "5"},
                                                 {"--late", "skip"},
                                                 {"--by-house", "--late", "never"},
                                                 {"--by-house", "--turn-hours", "0"},
                                                 {"--by-house", "--turn-hours", "9000"}}) {
        std::vector<std::string> all{"new", "-o", dir.file("g.state")};
        all.insert(all.end(), args.begin(), args.end());
        EXPECT_EQ(runProgram(kStateTool, all).status, 2) << args.back();
    }
}

}  // namespace
}  // namespace seneschal::test
