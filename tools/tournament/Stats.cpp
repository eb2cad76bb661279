/*
 * Computes the tournament's statistics from plain numbers, holding no state between calls. The
 * chi-squared p-value halves its two arguments and goes to the upper incomplete gamma function,
 * which takes a series for small x and a continued fraction for large x, each where it converges
 * quickly. Empty or zero input gives a fixed answer rather than a division by zero.
 */
#include "tournament/Stats.h"

#include <algorithm>
#include <cmath>

namespace seneschal::tournament {

namespace {

constexpr double kZ95 = 1.959963984540054;
constexpr int kMostTerms = 500;
constexpr double kClose = 1e-14;
constexpr double kTiny = 1e-300;

// P(a, x) by its series, for x < a + 1.
double lowerSeries(double a, double x) {
    double term = 1.0 / a;
    double sum = term;
    for (int n = 1; n < kMostTerms; ++n) {
        // Each term is the last one times x / (a + n); x < a + 1 keeps that factor below 1, so the
        // terms shrink.
        term *= x / (a + n);
        sum += term;
        if (std::fabs(term) < std::fabs(sum) * kClose) break;
    }
    return sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

// Q(a, x) by its continued fraction (Lentz's method), for x >= a + 1.
double upperFraction(double a, double x) {
    double b = x + 1.0 - a;
    double c = 1.0 / kTiny;
    double d = 1.0 / b;
    double h = d;
    for (int i = 1; i < kMostTerms; ++i) {
        const double an = -i * (i - a);
        b += 2.0;
        d = an * d + b;
        // A zero here would break the division below, so a tiny number takes its place.
        if (std::fabs(d) < kTiny) d = kTiny;
        c = b + an / c;
        if (std::fabs(c) < kTiny) c = kTiny;
        d = 1.0 / d;
        const double step = d * c;
        h *= step;
        if (std::fabs(step - 1.0) < kClose) break;
    }
    return std::exp(-x + a * std::log(x) - std::lgamma(a)) * h;
}

}  // namespace

Interval wilsonInterval(double wins, int games) {
    if (games <= 0) return {0, 1};
    const double n = games;
    const double p = wins / n;
    const double z2 = kZ95 * kZ95;
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = kZ95 * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

double percentile(std::vector<int> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Ten values at 0.95 give rank ceil(9.5) = 10, index 9, the largest; at 0.5 they give rank 5,
    // index 4, with no averaging of the middle two.
    const double rank = std::ceil(fraction * static_cast<double>(values.size()));
    const size_t i = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
    return values[std::min(i, values.size() - 1)];
}

double mean(const std::vector<int>& values) {
    if (values.empty()) return 0;
    double sum = 0;
    for (const int v : values) sum += v;
    return sum / static_cast<double>(values.size());
}

double upperGammaQ(double a, double x) {
    if (x <= 0 || a <= 0) return 1.0;
    if (x < a + 1.0) return 1.0 - lowerSeries(a, x);
    return upperFraction(a, x);
}

double chiSquaredPValue(double statistic, int degrees) {
    if (degrees <= 0) return 1.0;
    return upperGammaQ(degrees / 2.0, statistic / 2.0);
}

}  // namespace seneschal::tournament
