// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/reference/LiteralAssembly.h"

#include <cmath>
#include <cstdint>

#include "core/models/TowardZero.h"

namespace {

// Internal, so that the loop below may inline it (an exported function of position-independent
// code may not be).
bool IsIntegral(long double x, long double powerOfTen) {
    const long double fraction = x - TowardZero(x);
    return TowardZero(fraction * powerOfTen) == 0.0L;
}

}  // namespace

bool LiteralIsIntegral(long double x, long double powerOfTen) { return IsIntegral(x, powerOfTen); }

bool LiteralAssemblyTestSingleRow(const TGearVariant &variant, int assTol) {
    if (variant.nw == 0) {
        return false;
    }
    const int64_t sum = int64_t{variant.Z[1]} + int64_t{variant.Z[2]};
    const long double x = static_cast<long double>(sum) / static_cast<long double>(variant.nw);
    return IsIntegral(x, powl(10.0L, static_cast<long double>(assTol)));
}

int LiteralFirstPassingAssemblyTry(const TGearVariant &variant, float ratio, int assTol) {
    const long double powerOfTen = powl(10.0L, static_cast<long double>(assTol));
    const long double u = fabsl(static_cast<long double>(ratio));
    const int nw = variant.nw;
    for (int p = 0; p <= 10000; ++p) {
        // Left to right: |u| times Z1, divided by nw, times (nw*p + 1).
        const long double x = u * static_cast<long double>(variant.Z[1]) / static_cast<long double>(nw) *
                              static_cast<long double>(nw * p + 1);
        if (IsIntegral(x, powerOfTen)) {
            return p;
        }
    }
    return -1;
}
