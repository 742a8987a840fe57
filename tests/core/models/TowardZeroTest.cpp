// SPDX-License-Identifier: GPL-3.0-or-later
// The integer part without the library call gives truncl's value, bit for bit, wherever the sign
// of a zero does not matter.
#include "core/models/TowardZero.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using Limits = std::numeric_limits<long double>;

// Equal values, or both NaN; zeros of either sign count as equal, as the callers see them.
bool SameValue(long double a, long double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

// The value and its neighbours on both sides, of both signs.
std::vector<long double> AroundBothSigns(long double value) {
    std::vector<long double> values;
    for (const long double v : {value, nextafterl(value, 0.0L), nextafterl(value, Limits::infinity())}) {
        values.push_back(v);
        values.push_back(-v);
    }
    return values;
}

TEST(TowardZero, EqualsTrunclAtTheEdges) {
    std::vector<long double> edges = {0.0L,
                                      0.5L,
                                      1.0L,
                                      1.5L,
                                      2.5L,
                                      0x1p31L,
                                      0x1p32L,
                                      0x1p62L,
                                      0x1p63L,
                                      0x1p64L,
                                      0x1p100L,
                                      Limits::max(),
                                      Limits::min(),
                                      Limits::denorm_min(),
                                      Limits::infinity(),
                                      Limits::quiet_NaN()};
    for (const long double edge : edges) {
        for (const long double x : AroundBothSigns(edge)) {
            EXPECT_TRUE(SameValue(TowardZero(x), truncl(x))) << static_cast<double>(x);
        }
    }
}

TEST(TowardZero, EqualsTrunclForRandomValuesOfEveryMagnitude) {
    std::mt19937_64 random(20261219);
    std::uniform_int_distribution<int> exponent(-70, 70);
    std::uniform_real_distribution<long double> significand(-2.0L, 2.0L);
    for (int i = 0; i < 200000; ++i) {
        const long double x = ldexpl(significand(random), exponent(random));
        ASSERT_TRUE(SameValue(TowardZero(x), truncl(x))) << static_cast<double>(x);
    }
}

TEST(TowardZero, KeepsTheFractionOfAProductExact) {
    // The assembly test's fraction: x minus its integer part, for x just above and below whole numbers.
    for (const long double whole : {1.0L, 3.0L, 12244.0L, 0x1p40L, 0x1p62L}) {
        for (const long double x : AroundBothSigns(whole)) {
            EXPECT_EQ(x - TowardZero(x), x - truncl(x)) << static_cast<double>(x);
        }
    }
}

}  // namespace
