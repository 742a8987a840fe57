// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/reference/LiteralQi.h"

#include <cmath>

#include "lpgen/QiProc.h"

namespace {

// As a power of two, this point number has kLpNumeratorCount + 1 binary digits, one more than any
// smaller one, so it alone makes Numerator read the separate table.
constexpr int32_t kLastPointNumber = 1 << kLpNumeratorCount;

int32_t Numerator(int dimension, int l) {
    return l <= kLpNumeratorCount ? LpNumerators[dimension - 1][l - 1]
                                  : LpTwentyFirstNumerators[dimension - 1];
}

int BinaryDigitCount(int32_t pointNumber) {
    int m = 0;
    while ((pointNumber >> m) != 0) {
        ++m;
    }
    return m;
}

int Bit(int64_t value, int position) { return static_cast<int>(value >> position & 1); }

}  // namespace

float LiteralQiCoordinate(int32_t pointNumber, int dimension) {
    const int m = BinaryDigitCount(pointNumber);
    uint32_t digits = 0;  // digit k after the point is bit (m - k): the coordinate is digits / 2^m
    for (int k = 1; k <= m; ++k) {
        int sum = 0;
        for (int l = k; l <= m; ++l) {
            // For point 5 (binary 101, m = 3) and k = 2, l = 2 adds nothing and l = 3 adds bit 1
            // of the third numerator.
            sum += Bit(pointNumber, l - 1) * Bit(Numerator(dimension, l), l - k);
        }
        digits |= static_cast<uint32_t>(sum % 2) << (m - k);
    }
    // At most 21 digits fit a float's 24-bit significand, so neither the conversion nor the
    // scaling rounds.
    return std::ldexp(static_cast<float>(digits), -m);
}

void LiteralQi(int32_t pointNumber, uint8_t count, float *output) {
    if (pointNumber < 1 || pointNumber > kLastPointNumber || count > kLpDimensionCount) {
        return;
    }
    for (int dimension = 1; dimension <= count; ++dimension) {
        output[dimension - 1] = LiteralQiCoordinate(pointNumber, dimension);
    }
}
