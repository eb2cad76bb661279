// Turns by house: each player house gives its orders alone (seneschal --house
// N), when its turn is due, in house number order; after the last one the
// year is played, and in a game played by house the year waits for the first
// house of the next year. Without --house every house still due plays at one
// sitting, as before.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Programs.h"

namespace seneschal::test {
namespace {

// Houses 1 and 3 are led by players, 2 by the computer; 4 has fallen.
constexpr std::string_view kWorld = R"(houseCount 4
mapRows 10
mapCols 20
houseName 1 "Alpha"
houseName 2 "Bravo"
houseName 3 "Charlie"
houseName 4 "Delta"
houseControl 1 0 1 1
standing 1 2 3 0
vassal 1 duke 2 2
vassal 1 knight 3 3
vassal 2 duke 6 9
vassal 3 duke 8 15
vassal 4 duke 1 18
raw phaseDue 1 1
raw gameYear 1 1
raw yearLimit 1 10
)";

// Each house's turn: the greeting, a move order for its duke, Q.
const std::string kAlphaKeys = "x062Q";
const std::string kCharlieKeys = "x043Q";

// The lines of a dump that begin with word.
std::vector<std::string> linesOf(const std::string& dump, std::string_view word) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < dump.size()) {
        const size_t end = dump.find('\n', at);
        const std::string line = dump.substr(at, end - at);
        if (line.starts_with(word)) lines.push_back(line);
        at = end == std::string::npos ? dump.size() : end + 1;
    }
    return lines;
}

// The houses greeted, in order, as the screen log shows them.
std::vector<std::string> greeted(const std::string& logPath) {
    std::vector<std::string> houses;
    for (const Screen& s : readScreenLog(logPath).screens) {
        const std::u32string row = s.text(22, 2, 40);
        const size_t comma = row.find(U", thy seneschal awaits orders");
        if (comma != std::u32string::npos) houses.emplace_back(row.begin(), row.begin() + comma);
    }
    return houses;
}

class HouseTurns : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(writeText(dir_.file("world.txt"), std::string(kWorld)));
        ASSERT_EQ(runProgram(kStateTool, {"build", dir_.file("world.txt"), "-o", state_}).status,
                  0);
    }
    // A headless run on the state with the keys; --house when house is given.
    ProgramRun play(std::optional<int> house, const std::string& keys,
                    std::vector<std::string> more = {}) {
        writeText(dir_.file("keys"), keys);
        std::vector<std::string> args{"--headless",      "--seed",    "7", "--keys",
                                      dir_.file("keys"), "--screens", log_};
        if (house) args.insert(args.end(), {"--house", std::to_string(*house)});
        args.insert(args.end(), more.begin(), more.end());
        args.push_back(state_);
        return runProgram(kGame, args);
    }
    std::string dump(const std::string& path) {
        const ProgramRun r = runProgram(kStateTool, {"dump", path});
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }
    // The dump without the time the turn was given, which two runs a second
    // apart give differently.
    std::string dumpUntimed(const std::string& path) {
        std::string text = dump(path);
        const size_t at = text.find("\nraw turnSince ");
        if (at != std::string::npos) text.erase(at, text.find('\n', at + 1) - at);
        return text;
    }
    std::string raw(const std::string& name) {
        const std::vector<std::string> lines = linesOf(dump(state_), "raw " + name + " ");
        return lines.empty() ? "" : lines.front().substr(4 + name.size() + 3);
    }
    std::string lastLogLine() { return lastLine(readScreenLog(log_)); }

    TempDir dir_;
    std::string state_ = dir_.file("game.state");
    std::string log_ = dir_.file("screens.log");
};

TEST_F(HouseTurns, EachPlayerHouseInTurnAndTheLastHandsOverToTheYear) {
    ProgramRun r = play(1, kAlphaKeys);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(greeted(log_), std::vector<std::string>{"Alpha"});
    EXPECT_EQ(lastLogLine(), "=== next house 3");
    EXPECT_EQ(raw("houseDue"), "3");
    EXPECT_EQ(raw("turnsByHouse"), "1");
    EXPECT_EQ(raw("phaseDue"), "1") << "the orders are not all given";

    r = play(3, kCharlieKeys);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(greeted(log_), std::vector<std::string>{"Charlie"});
    EXPECT_EQ(lastLogLine(), "=== handover yup");
    EXPECT_EQ(raw("phaseDue"), "2");
    EXPECT_EQ(raw("houseDue"), "1") << "next year begins with the first player house";

    // The same orders as the two houses give at one sitting.
    const std::string sitting = dir_.file("sitting.state");
    ASSERT_EQ(runProgram(kStateTool, {"build", dir_.file("world.txt"), "-o", sitting}).status, 0);
    writeText(dir_.file("both"), kAlphaKeys + kCharlieKeys);
    ASSERT_EQ(runProgram(kGame, {"--headless", "--seed", "7", "--keys", dir_.file("both"), sitting})
                  .status,
              0);
    EXPECT_EQ(linesOf(dump(state_), "vassal"), linesOf(dump(sitting), "vassal"));
    EXPECT_EQ(linesOf(dump(sitting), "raw houseDue"), std::vector<std::string>{})
        << "a sitting adds no turn fields to a state that has none";
}

TEST_F(HouseTurns, AHouseWhoseTurnItIsNotIsRefusedInOneLineNamingWhoseItIs) {
    // Refused with the line said, before anything is shown or written.
    const auto refused = [&](int house, const std::string& said) {
        const std::vector<uint8_t> before = readBytes(state_);
        std::remove(log_.c_str());
        const ProgramRun r = play(house, kAlphaKeys);
        EXPECT_EQ(r.status, 5) << house;
        EXPECT_EQ(r.err, "seneschal: " + said + "\n") << house;
        EXPECT_EQ(readBytes(state_), before) << house;
        EXPECT_EQ(readBytes(log_).size(), 0U) << "nothing is shown: " << house;
    };
    const std::string noOrders =
        " gives no orders (no player leads it, or it has fallen); it is Alpha's turn (house 1)";
    refused(3, "it is Alpha's turn (house 1) in " + state_ + ", not Charlie's");
    // The computer's house, the fallen one and one beyond the houses.
    for (const int house : {2, 4, 6}) {
        refused(house, "house " + std::to_string(house) + " of " + state_ + noOrders);
    }
    ASSERT_EQ(play(1, kAlphaKeys).status, 0);
    refused(1, "it is Charlie's turn (house 3) in " + state_ + ", not Alpha's");
    // Once the orders are all given it is the year's move, as at one sitting.
    ASSERT_EQ(play(3, kCharlieKeys).status, 0);
    const ProgramRun r = play(1, kAlphaKeys);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("its year is not played out yet"), std::string::npos) << r.err;
}

TEST(HouseTurnsCommandLine, TheHouseIsANumberOfAHouseAndNotForTheDemo) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--house", "0", "g.state"},
          {"--house", "7", "g.state"},
          {"--house", "two", "g.state"},
          {"--house"},
          {"--demo", "--house", "1"}}) {
        const ProgramRun r = runProgram(kGame, args);
        EXPECT_EQ(r.status, 2) << args[1];
    }
}

TEST_F(HouseTurns, TheYearOfAGamePlayedByHouseWaitsForTheFirstHouseAndSaysSo) {
    ASSERT_EQ(play(1, kAlphaKeys).status, 0);
    ASSERT_EQ(play(3, kCharlieKeys).status, 0);
    // Not --once: at one sitting the year would start the orders phase for everyone.
    const ProgramRun r = runProgram(kYearProgram, {"--seed", "3", state_});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Year 1 is played out"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Alpha's turn (house 1) comes next in " + state_ + ": "),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(" --house 1 "), std::string::npos) << r.out;
    EXPECT_EQ(raw("phaseDue"), "1");
    EXPECT_EQ(raw("gameYear"), "2");
    EXPECT_EQ(raw("houseDue"), "1");
    ProgramRun again = play(3, kCharlieKeys);
    EXPECT_EQ(again.status, 5) << again.err;
    again = play(1, kAlphaKeys);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(lastLogLine(), "=== next house 3");
}

TEST_F(HouseTurns, AtOneSittingEveryHouseStillDueGivesItsOrders) {
    ASSERT_EQ(play(1, kAlphaKeys).status, 0);
    // Alpha has given its orders alone: the sitting begins with Charlie.
    const ProgramRun r = play(std::nullopt, kCharlieKeys);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(greeted(log_), std::vector<std::string>{"Charlie"});
    EXPECT_EQ(lastLogLine(), "=== handover yup");
    EXPECT_EQ(raw("phaseDue"), "2");
    EXPECT_EQ(raw("houseDue"), "1");
}

TEST_F(HouseTurns, ATurnCutOffGoesOnFromItsOwnJournal) {
    const std::string uncut = dir_.file("uncut.state");
    ASSERT_EQ(play(1, kAlphaKeys, {"--out", uncut}).status, 0);

    // The keys run out in the middle of the order, like a dropped connection.
    ProgramRun r = play(1, kAlphaKeys.substr(0, 3), {"--journal"});
    ASSERT_EQ(r.status, 4) << r.err;
    EXPECT_EQ(keysInJournal(state_ + ".house1.journal"), 3U);
    EXPECT_EQ(readBytes(state_ + ".journal").size(), 0U) << "a sitting's journal is another";
    // Alpha's turn is still due.
    EXPECT_EQ(play(3, kCharlieKeys, {"--journal"}).status, 5);

    r = play(1, kAlphaKeys.substr(3), {"--journal", "--resume"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lastLogLine(), "=== next house 3");
    EXPECT_EQ(dumpUntimed(state_), dumpUntimed(uncut));
    EXPECT_EQ(readBytes(state_ + ".house1.journal").size(), 0U) << "removed once handed on";
}

}  // namespace
}  // namespace seneschal::test
