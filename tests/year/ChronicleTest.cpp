// A house's chronicle of a year whose events are known: its own in full with
// the attacker and the defender named, the others' only where its vassals saw
// them, pacts, houses leaving and the standings for all, offers to it alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "state/RuleTables.h"
#include "support/Harness.h"
#include "year/Chronicle.h"

namespace seneschal::test {
namespace {

YearEvent fight(uint8_t round, int house, int kind, int other, int otherKind, bool won, int row,
                int col) {
    YearEvent e;
    e.kind = YearEventKind::fight;
    e.round = round;
    e.house = static_cast<int8_t>(house);
    e.vassalKind = static_cast<int8_t>(kind);
    e.other = static_cast<int8_t>(other);
    e.otherKind = static_cast<int8_t>(otherKind);
    e.won = static_cast<int8_t>(won ? 1 : 0);
    e.row = static_cast<int16_t>(row);
    e.col = static_cast<int16_t>(col);
    e.fromRow = static_cast<int16_t>(row);
    e.fromCol = static_cast<int16_t>(col - 1);
    return e;
}

YearEvent between(YearEventKind kind, int house, int other) {
    YearEvent e;
    e.kind = kind;
    e.round = kAfterTheRounds;
    e.house = static_cast<int8_t>(house);
    e.other = static_cast<int8_t>(other);
    return e;
}

// Alpha's knight takes Bravo's archer beside it; far from Alpha, Charlie's
// yeoman attacks Bravo's yeoman and is taken; Alpha and Charlie make a pact,
// Charlie offers Bravo one, and Bravo, with nothing left, leaves the game.
class ChronicleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        *before = makeGame(20, 40, 3);
        GameState& g = *before;
        addVassal(g, 1, kKnight, 5, 5);
        addVassal(g, 2, kArcher, 5, 6);
        addVassal(g, 2, kYeoman, 15, 30);
        addVassal(g, 3, kYeoman, 15, 29);
        auto& e = *events;
        e.items[e.count++] = fight(2, 1, kKnight, 2, kArcher, true, 5, 6);
        e.items[e.count++] = fight(3, 3, kYeoman, 2, kYeoman, false, 15, 30);
        e.items[e.count++] = between(YearEventKind::pactMade, 1, 3);
        *after = g;
        after->standing = {0, 1, 0, 2, 0, 0, 0};
        after->houseTotal = {0, 900, -40, 300, 0, 0, 0};
        offers[kHouseSlots * 3 + 2] = 1;
    }
    std::vector<std::string> told(int house, int most = 200) {
        std::vector<std::string> lines;
        tellYear(*before, *after, *events, offers, 7, house, most, lines);
        return lines;
    }

    std::unique_ptr<GameState> before = std::make_unique<GameState>();
    std::unique_ptr<GameState> after = std::make_unique<GameState>();
    std::unique_ptr<YearEvents> events = std::make_unique<YearEvents>();
    std::array<int16_t, kAllianceCells> offers{};
};

TEST_F(ChronicleTest, EachHouseIsToldWhatItMayKnow) {
    EXPECT_EQ(told(1), (std::vector<std::string>{
                           "Year 7",
                           "Alpha's knight attacked Bravo's archer at 5 6 and took it.",
                           "Alpha and Charlie made a pact.",
                           "Bravo is out of the game.",
                           "Standings: 1 Alpha 900, 2 Charlie 300.",
                       }))
        << "Charlie's fight far away is not Alpha's to know";
    EXPECT_EQ(told(2), (std::vector<std::string>{
                           "Year 7",
                           "Alpha's knight attacked Bravo's archer at 5 6 and took it.",
                           "Charlie's yeoman attacked Bravo's yeoman at 15 30 and was taken.",
                           "Alpha and Charlie made a pact.",
                           "Bravo is out of the game.",
                           "Charlie offers a pact: F9 to take it.",
                           "Standings: 1 Alpha 900, 2 Charlie 300.",
                       }));
}

TEST_F(ChronicleTest, AnotherHousesEventIsToldWhereTheHousesVassalsSawIt) {
    addVassal(*before, 1, kKnight, 14, 28);  // Alpha's knight beside the far fight
    const std::vector<std::string> lines = told(1);
    ASSERT_GE(lines.size(), 3U);
    EXPECT_EQ(lines[2], "Charlie's yeoman attacked Bravo's yeoman at 15 30 and was taken.");
}

TEST_F(ChronicleTest, AYearOfMoreLinesThanItsRoomKeepsTheStandings) {
    for (int i = 0; i < 10; ++i)
        events->items[events->count++] = fight(4, 1, kKnight, 2, kYeoman, true, 5, 6);
    const std::vector<std::string> lines = told(1, 6);
    ASSERT_EQ(lines.size(), 6U);
    EXPECT_EQ(lines[1], "Alpha's knight attacked Bravo's archer at 5 6 and took it.");
    EXPECT_EQ(lines[3], "... and 10 more events.") << "room for two events and this line";
    EXPECT_EQ(lines[4], "Bravo is out of the game.");
    EXPECT_EQ(lines[5], "Standings: 1 Alpha 900, 2 Charlie 300.");
}

}  // namespace
}  // namespace seneschal::test
