// The statistics of the tournament's table: confidence intervals of win
// rates, percentiles of lengths and the chi-squared test of wins by house,
// computed here so that the table needs no library.
#pragma once

#include <vector>

namespace seneschal::tournament {

struct Interval {
    double low = 0;
    double high = 0;
};

// The Wilson score interval at 95 % for wins out of games (wins may be a
// fraction, a shared victory being split). Games 0 gives [0, 1].
[[nodiscard]] Interval wilsonInterval(double wins, int games);

// The value at the fraction (0..1) of the sorted values, by the nearest rank;
// 0 for none.
[[nodiscard]] double percentile(std::vector<int> values, double fraction);
[[nodiscard]] double mean(const std::vector<int>& values);

// The regularised upper incomplete gamma function Q(a, x) = 1 - P(a, x).
[[nodiscard]] double upperGammaQ(double a, double x);
// The chance of a chi-squared statistic at least this large with these degrees of freedom.
[[nodiscard]] double chiSquaredPValue(double statistic, int degrees);

}  // namespace seneschal::tournament
