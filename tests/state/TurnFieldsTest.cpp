#include <gtest/gtest.h>

#include <memory>

#include "state/StateFile.h"
#include "state/StateText.h"
#include "state/TurnFields.h"

namespace seneschal::test {
namespace {

// Four houses: 1 and 3 led by players, 2 by the computer, 4 fallen.
constexpr std::string_view kHouses =
    "houseCount 4\nmapRows 2\nmapCols 2\nhouseControl 1 0 1 1\nstanding 1 2 3 0\n";

TEST(TurnFields, TheHouseDueIsThePlayerHouseFromTheOneTheStateNames) {
    auto game = std::make_unique<GameState>();
    StateFileLayout layout;
    std::string error;
    ASSERT_TRUE(parseStateText(kHouses, *game, layout, error)) << error;
    struct Case {
        int16_t houseDue;
        int due;
    };
    // 0 and values beyond the houses mean the first; a computer's house gives
    // way to the next player house, and past the last there is none.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 3}, Case{3, 3}, Case{4, 0}, Case{6, 0}}) {
        EXPECT_EQ(dueHouse(*game, TurnRecord{.houseDue = c.houseDue, .byHouse = true}), c.due)
            << c.houseDue;
    }
    EXPECT_EQ(nextOrdersHouse(*game, 0), 1);
    EXPECT_EQ(nextOrdersHouse(*game, 1), 3);
    EXPECT_EQ(nextOrdersHouse(*game, 3), 0);
}

TEST(TurnFields, AreReadBackAsWrittenAndAStateWithoutThemHasNone) {
    auto game = std::make_unique<GameState>();
    StateFileLayout layout;
    std::string error;
    ASSERT_TRUE(parseStateText(kHouses, *game, layout, error)) << error;
    EXPECT_FALSE(readTurnRecord(layout).present);
    TurnRecord written{.houseDue = 3, .byHouse = true, .turnHours = 48};
    written.lateTurn = LateTurn::skipped;
    written.turnSince = 1700000000123LL;  // past 2038 and 32 bits
    written.lateTurns[3] = 1;
    writeTurnRecord(layout, written);
    StateFileLayout back;
    ASSERT_TRUE(decodeState(encodeState(*game, layout), *game, back, error)) << error;
    const TurnRecord turns = readTurnRecord(back);
    EXPECT_TRUE(turns.present);
    EXPECT_TRUE(turns.byHouse);
    EXPECT_EQ(turns.houseDue, 3);
    EXPECT_EQ(turns.turnHours, 48);
    EXPECT_EQ(turns.lateTurn, LateTurn::skipped);
    EXPECT_EQ(turns.turnSince, 1700000000123LL);
    EXPECT_EQ(turns.lateTurns, written.lateTurns);
    EXPECT_EQ(turnDeadline(turns), 1700000000123LL + 48 * 3600);
}

}  // namespace
}  // namespace seneschal::test
