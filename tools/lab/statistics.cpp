/*
 * Computes intervals, means and quantiles, with a fixed answer for empty input in place of a
 * division by zero or a read out of range.
 */
#include "tools/lab/statistics.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace orbelune::lab {

namespace {
// The 97.5 % point of the standard normal distribution.
constexpr double z95 = 1.959963984540054;
}  // namespace

Interval wilson_interval(int successes, int trials) {
    if (trials <= 0)
        return {0, 1};
    const double n = trials;
    const double p = double(successes) / n;
    const double z2 = z95 * z95;
    const double denominator = 1 + z2 / n;
    const double centre = (p + z2 / (2 * n)) / denominator;
    // For 8 wins in 10 games the centre is about 0.717 and the half width 0.227, which gives
    // roughly 0.49 to 0.94.
    const double half = z95 / denominator * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

double mean(const std::vector<double>& values) {
    if (values.empty())
        return 0;
    return std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
}

double quantile(const std::vector<double>& sorted, double p) {
    if (sorted.empty())
        return 0;
    // For 10, 20, 30, 40 and p = 0.25, h is 0.75 and the result 17.5. The cap on the upper index
    // matters at p = 1, where below is already the last element.
    const double h = double(sorted.size() - 1) * std::clamp(p, 0.0, 1.0);
    const size_t below = size_t(std::floor(h));
    const size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (h - double(below)) * (sorted[above] - sorted[below]);
}

Quartiles quartiles(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {quantile(values, 0.25), quantile(values, 0.5), quantile(values, 0.75)};
}

}  // namespace orbelune::lab
