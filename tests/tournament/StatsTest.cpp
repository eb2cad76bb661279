// The tournament's statistics against values worked out by hand or from tables,
// and the longest stretch without change on small series.
#include <gtest/gtest.h>

#include "tournament/Game.h"
#include "tournament/Stats.h"

namespace seneschal::tournament {
namespace {

TEST(TournamentStats, WilsonIntervalsMatchTheirFormula) {
    struct Case {
        double wins;
        int games;
        double low, high;
    };
    const Case cases[] = {
        {29, 40, 0.5717, 0.8389},  // the scripted player
        {0, 40, 0.0, 0.0876},     {40, 40, 0.9124, 1.0},
        {0.5, 1, 0.0546, 0.9454},  // a shared victory counts as half a win
        {0, 0, 0.0, 1.0},          // no game: nothing known
    };
    for (const Case& c : cases) {
        const Interval i = wilsonInterval(c.wins, c.games);
        EXPECT_NEAR(i.low, c.low, 5e-4) << c.wins << " of " << c.games;
        EXPECT_NEAR(i.high, c.high, 5e-4) << c.wins << " of " << c.games;
    }
}

TEST(TournamentStats, ChiSquaredPValuesMatchTheTables) {
    struct Case {
        double statistic;
        int degrees;
        double p;
    };
    const Case cases[] = {
        {3.841459, 1, 0.05}, {6.634897, 1, 0.01},
        {11.0705, 5, 0.05},  {1.0, 2, 0.606531},  // exp(-1/2)
        {0.0, 3, 1.0},       {100.0, 1, 1.5e-23},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(chiSquaredPValue(c.statistic, c.degrees), c.p, 1e-5 + c.p * 1e-4)
            << c.statistic << " with " << c.degrees;
    }
    EXPECT_DOUBLE_EQ(chiSquaredPValue(5.0, 0), 1.0);
}

TEST(TournamentStats, PercentilesTakeTheNearestRank) {
    EXPECT_EQ(percentile({}, 0.5), 0);
    EXPECT_EQ(percentile({7}, 0.95), 7);
    EXPECT_EQ(percentile({5, 1, 4, 2, 3}, 0.5), 3);
    std::vector<int> hundred;
    for (int i = 100; i >= 1; --i) hundred.push_back(i);
    EXPECT_EQ(percentile(hundred, 0.95), 95);
    EXPECT_EQ(percentile(hundred, 1.0), 100);
    EXPECT_DOUBLE_EQ(mean({1, 2, 6}), 3.0);
}

// A series of two houses from fiefs and the years' captures.
std::vector<YearLine> series(std::initializer_list<std::array<int, 3>> years) {
    std::vector<YearLine> s;
    for (const auto& [a, b, captures] : years) {
        YearLine line;
        line.house[1].fief = static_cast<int16_t>(a);
        line.house[2].fief = static_cast<int16_t>(b);
        line.captures = static_cast<int16_t>(captures);
        s.push_back(line);
    }
    return s;
}

TEST(TournamentStats, AStretchEndsAtACaptureOrAFiefMovedByTwoPercentOfItsStart) {
    // Year 0 is the new world; fiefs of 100 may drift by 1 a year until they
    // have moved 2 from where the stretch began.
    EXPECT_EQ(
        longestStretch(series({{100, 100, 0}, {101, 100, 0}, {101, 99, 0}, {102, 100, 0}}), 2), 2);
    EXPECT_EQ(
        longestStretch(series({{100, 100, 0}, {100, 100, 0}, {100, 100, 1}, {100, 100, 0}}), 2), 1);
    // A house going from nothing to a cell changes; one staying at nothing does not.
    EXPECT_EQ(longestStretch(series({{0, 50, 0}, {0, 50, 0}, {1, 50, 0}, {1, 50, 0}}), 2), 1);
    EXPECT_EQ(longestStretch(series({{100, 100, 0}}), 2), 0);
}

}  // namespace
}  // namespace seneschal::tournament
