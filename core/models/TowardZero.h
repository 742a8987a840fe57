// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The integer part of a long double, as truncl gives it, without the call: the C library's truncl
// saves and restores the whole x87 environment (fnstenv/fldenv) on every call, which a compiler
// that does not expand truncl itself (clang) pays in the assembly test's hot loop.
#include <cmath>
#include <cstdint>

// truncl(x) for every x: below 2^63 in magnitude the conversion to int64_t truncates toward zero
// and converts back exactly (a 64-bit significand); beyond, x is whole (or infinite, or NaN) and
// is its own integer part. The sign of a zero result may differ from truncl's, which the callers
// cannot see: they compare with zero or subtract from x.
inline long double TowardZero(long double x) {
    constexpr long double kFirstWholeOnly = 0x1p63L;
    return fabsl(x) < kFirstWholeOnly ? static_cast<long double>(static_cast<int64_t>(x)) : x;
}
