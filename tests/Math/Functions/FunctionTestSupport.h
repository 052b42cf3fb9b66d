#pragma once
// Points at which the function tests compare two evaluations, and the comparison itself.

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace FunctionTest {

// Ties, signed zeros, tiny and huge magnitudes, infinities and NaN besides ordinary values.
inline const std::vector<double> &SamplePoints() {
    static const std::vector<double> points = [] {
        std::vector<double> p = {0.0,
                                 -0.0,
                                 0.5,
                                 -0.5,
                                 1.0,
                                 -1.0,
                                 2.5,
                                 -2.5,
                                 0.3,
                                 -0.7,
                                 3.2,
                                 7.9,
                                 -7.0,
                                 10.0,
                                 1e-300,
                                 1e10,
                                 -1e10,
                                 1e300,
                                 -1e300,
                                 std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN()};
        for (int i = -40; i <= 40; ++i)
            p.push_back(i * 0.137);
        return p;
    }();
    return points;
}

// Equal values, or both NaN.
inline bool SameValue(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

} // namespace FunctionTest
