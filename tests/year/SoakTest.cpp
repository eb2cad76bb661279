// Long games of computer houses on new worlds of several sizes: after every year
// the state is sound, loads as the orders phase loads it, and its accounts
// agree with its map and lists; the same seeds give the same game, byte for byte.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "state/NewWorld.h"
#include "state/StateFile.h"
#include "year/GameEnd.h"
#include "year/Treasury.h"
#include "year/Vassals.h"
#include "year/YearRig.h"

namespace seneschal::test {
namespace {

constexpr int kYears = 200;

struct Size {
    int rows;
    int cols;
    int difficulty;
};

// The problems of the state after a year, or empty.
std::string checkYear(const GameState& g) {
    std::string problem = unsoundness(g);
    if (!problem.empty()) return problem;
    auto loaded = std::make_unique<GameState>();
    StateFileLayout layout;
    if (!decodeState(encodeState(g, {}), *loaded, layout, problem)) return "load: " + problem;
    for (int h = 1; h <= g.houseCount; ++h) {
        if (!inGame(g, h)) continue;
        const HouseCount n = countHouse(g, h);
        if (n.strength != g.houseStrength[h] && n.strength < 32767)
            return "house " + std::to_string(h) + "'s strength disagrees with its list";
        if (n.fief != g.fief[h]) return "house " + std::to_string(h) + "'s fief disagrees";
        if (g.standing[h] < 1 || g.standing[h] > g.houseCount) return "a standing out of range";
    }
    return {};
}

// Plays a game of kYears (or to its end) and gives the last state's bytes.
std::vector<uint8_t> playGame(const Size& size, uint32_t seed, int& yearsPlayed) {
    auto world = std::make_unique<GameState>();
    makeNewWorld({seed, 6, size.rows, size.cols, size.difficulty, 0}, *world);
    YearRig rig(*world, seed);
    yearsPlayed = 0;
    for (int year = 1; year <= kYears; ++year) {
        rig.work->gameYear = year;
        playYear(rig.year);
        ++yearsPlayed;
        const std::string problem = checkYear(*rig.game);
        EXPECT_EQ(problem, "") << size.rows << " x " << size.cols << ", year " << year;
        if (!problem.empty()) break;
        const YearRecord record{true, PhaseDue::year, static_cast<int16_t>(year), 0};
        if (judgeGame(*rig.game, record) != Outcome::goesOn) break;
    }
    return encodeState(*rig.game, {});
}

TEST(Soak, ComputerHousesPlayLongGamesOnWorldsOfEverySizeAndKeepTheStateSound) {
    for (const Size& size :
         {Size{40, 60, 4}, Size{25, 40, 3}, Size{12, 20, 2}, Size{6, 9, 3}, Size{3, 4, 1}}) {
        int first = 0;
        int second = 0;
        const std::vector<uint8_t> a = playGame(size, 11, first);
        const std::vector<uint8_t> b = playGame(size, 11, second);
        EXPECT_EQ(first, second);
        EXPECT_TRUE(a == b) << size.rows << " x " << size.cols << ": the same seed, another game";
    }
}

}  // namespace
}  // namespace seneschal::test
