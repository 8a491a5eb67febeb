// The few statistics a level report needs: a binomial interval for win rates and the mean and
// quartiles of a sample. Plain functions on plain numbers.
#pragma once

#include <vector>

namespace orbelune::lab {

struct Interval {
    double low;
    double high;
};

// The two-sided 95 % Wilson score interval of `successes` out of `trials`. Unlike the normal
// approximation it stays inside [0, 1] and is sensible at 0 and at every win. No trials: [0, 1].
Interval wilson_interval(int successes, int trials);

double mean(const std::vector<double>& values);

// The p-quantile (0 <= p <= 1) by linear interpolation between order statistics, the usual
// definition of spreadsheets and numerical libraries (h = (n - 1) p). `sorted` must be in
// ascending order; an empty sample gives 0.
double quantile(const std::vector<double>& sorted, double p);

struct Quartiles {
    double q1;
    double median;
    double q3;
};
Quartiles quartiles(std::vector<double> values);

}  // namespace orbelune::lab
