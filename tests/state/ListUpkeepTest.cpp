#include <gtest/gtest.h>

#include "state/ListUpkeep.h"
#include "state/RuleTables.h"
#include "support/Harness.h"

namespace seneschal::test {
namespace {

// The head record heads its house's list by its number: whatever its own
// house field holds, a vassal of the house goes into the empty list.
TEST(ListUpkeep, AVassalGoesIntoItsHousesEmptyListWhateverTheHeadRecordHolds) {
    for (const int16_t headHouse : {int16_t{1}, int16_t{0}, int16_t{2}, int16_t{-7}}) {
        GameState g = makeGame(5, 5, 2);
        g.vassals.house[1] = headHouse;
        const int s = g.nextUnusedSlot++;
        fillVassalRecord(g, s, 1, kKnight, 2, 3);
        struct : ListReports {
        } quiet;
        EXPECT_TRUE(linkInPositionOrder(g, 1, s, quiet)) << headHouse;
        EXPECT_EQ(g.vassals.next[1], s);
        EXPECT_EQ(g.vassals.prev[s], 1);
        EXPECT_EQ(g.vassals.next[s], 0);
    }
}

}  // namespace
}  // namespace seneschal::test
