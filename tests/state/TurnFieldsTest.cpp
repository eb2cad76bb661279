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
        EXPECT_EQ(dueHouse(*game, TurnRecord{c.houseDue, true, true}), c.due) << c.houseDue;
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
    writeTurnRecord(layout, TurnRecord{3, true, true});
    StateFileLayout back;
    ASSERT_TRUE(decodeState(encodeState(*game, layout), *game, back, error)) << error;
    const TurnRecord turns = readTurnRecord(back);
    EXPECT_TRUE(turns.present);
    EXPECT_TRUE(turns.byHouse);
    EXPECT_EQ(turns.houseDue, 3);
}

}  // namespace
}  // namespace seneschal::test
