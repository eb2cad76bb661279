/*
 * Checks the keypad digits that walkKeys produces to bring the map cursor to a chosen cell. Each
 * case pairs a CommandWait, holding the cursor's cell and the view's last row and column, with a
 * target and the expected keys. Diagonal steps come first and straight ones cover the rest. A
 * cursor or target outside the view gives no keys.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/MapWalk.h"
#include "support/CaseName.h"

namespace seneschal::test {
namespace {

// Only the first n entries become text, so a count of 0 gives the empty string.
std::string walk(const CommandWait& wait, int row, int col) {
    WalkKeys keys{};
    const size_t n = walkKeys(wait, row, col, keys);
    return {keys.begin(), keys.begin() + static_cast<ptrdiff_t>(n)};
}

struct WalkCase {
    const char* what;
    CommandWait wait;
    int row;
    int col;
    std::string keys;
};

constexpr CommandWait kAtSixSix{6, 6, 20, 40};

class MapWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(MapWalk, WalksByTheShortestWayInsideTheView) {
    const WalkCase& c = GetParam();
    EXPECT_EQ(walk(c.wait, c.row, c.col), c.keys) << c.what;
}

// From 6,6 to 10,8 is four down and two right: two diagonal 3s, then two 2s. To 1,40 is five up
// and 34 right: five 9s, then 29 sixes.
INSTANTIATE_TEST_SUITE_P(
    Clicks, MapWalk,
    ::testing::Values(WalkCase{"the cursor's own cell", kAtSixSix, 6, 6, ""},
                      WalkCase{"straight right", kAtSixSix, 6, 9, "666"},
                      WalkCase{"straight up", kAtSixSix, 2, 6, "8888"},
                      WalkCase{"up and left", kAtSixSix, 3, 3, "777"},
                      WalkCase{"diagonals first, then down", kAtSixSix, 10, 8, "3322"},
                      WalkCase{"down and left", kAtSixSix, 7, 1, "14444"},
                      WalkCase{"the view's top right corner", kAtSixSix, 1, 40,
                               "99999" + std::string(29, '6')},
                      WalkCase{"corner to corner", CommandWait{1, 1, 20, 40}, 20, 40,
                               std::string(19, '3') + std::string(20, '6')},
                      WalkCase{"below the view (the ducats row)", kAtSixSix, 22, 5, ""},
                      WalkCase{"right of a narrower view", CommandWait{2, 2, 20, 10}, 2, 11, ""},
                      WalkCase{"off the page", kAtSixSix, 0, 5, ""},
                      WalkCase{"a cursor outside the view", CommandWait{21, 1, 20, 40}, 5, 5, ""}),
    CaseName());

}  // namespace
}  // namespace seneschal::test
