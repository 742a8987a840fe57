// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/search/RatioWindow.h"

#include <cmath>

bool IsSuitable(float ratio, const TRunSettings &settings) {
    if (ratio == 0.0f) return false;
    const float low = settings.RatioLow;
    const float high = settings.RatioHigh;
    // The second form serves a negative u, whose RatioLow is the larger bound.
    return (low <= ratio && ratio <= high) || (high <= ratio && ratio <= low);
}

float Deviation(long double u, float ratio) {
    return static_cast<float>(std::fabs(std::fabs(u) - std::fabs(static_cast<long double>(ratio))));
}

long double DeviationHundredths(float deviation, long double u) {
    // rintl in the default rounding mode sends halves to the even integer. It gives what nearbyintl
    // gives (which differs only in leaving the inexact flag alone, which nothing reads) without
    // saving and restoring the whole x87 environment on every row.
    return std::rintl(static_cast<long double>(deviation) / std::fabs(u) * 10000.0L);
}
