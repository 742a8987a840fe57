/*
 * Decides whether satellites can be assembled by testing that tooth quotients are whole to assTol
 * decimals: one quotient for a single row, a search over p for two rows.
 */
#include "models/AssemblyTests.h"

#include <cmath>
#include <cstdint>

namespace {

bool IsIntegral(long double x, long double powerOfTen) {
    // With powerOfTen 1000, 3.0004 passes but 2.9996 fails, its fraction being 0.9996.
    const long double fraction = x - truncl(x);
    return truncl(fraction * powerOfTen) == 0.0L;
}

}  // namespace

bool AssemblyTestSingleRow(TGearVariant variant, int assTol) {
    // A variant without satellites cannot be assembled: the division by nw rejects it.
    if (variant.nw == 0) return false;
    const int64_t sum = int64_t{variant.Z[1]} + int64_t{variant.Z[2]};
    const long double x = static_cast<long double>(sum) / static_cast<long double>(variant.nw);
    return IsIntegral(x, powl(10.0L, static_cast<long double>(assTol)));
}

int FirstPassingAssemblyTry(const TGearVariant &variant, float ratio, int assTol) {
    const long double powerOfTen = powl(10.0L, static_cast<long double>(assTol));
    const long double u = fabsl(static_cast<long double>(ratio));
    const int nw = variant.nw;
    for (int p = 0; p <= 10000; ++p) {
        // For u = 0.25, Z[1] = 18, nw = 3, p = 0 gives 1.5 and p = 1 gives 6, which passes.
        const long double x = u * static_cast<long double>(variant.Z[1]) / static_cast<long double>(nw) *
                              static_cast<long double>(nw * p + 1);
        if (IsIntegral(x, powerOfTen)) return p;
    }
    // Also reached when nw is 0: x is then infinite or NaN, and its NaN fraction never equals
    // zero.
    return -1;
}

bool AssemblyTestTwoRow(TGearVariant variant, float ratio, int assTol) {
    return FirstPassingAssemblyTry(variant, ratio, assTol) >= 0;
}
