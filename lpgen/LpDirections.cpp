// SPDX-License-Identifier: GPL-3.0-or-later
#include "lpgen/LpDirections.h"

#include <bit>

#include "lpgen/Power.h"

namespace {

constexpr uint32_t Numerator(int dimension, int digit) {
    const int32_t numerator =
        digit <= kLpNumeratorCount ? LpNumerators[dimension][digit - 1] : LpTwentyFirstNumerators[dimension];
    return static_cast<uint32_t>(numerator);
}

// V^(digit) * 2^23; only the `digit` lowest bits of the numerator are part of the fraction.
constexpr uint32_t DirectionBits(int dimension, int digit) {
    const uint32_t fractionBits = Numerator(dimension, digit) & (PowerOfTwo(digit) - 1);
    return fractionBits * PowerOfTwo(kLpFloatFractionBits - digit);
}

// Row v of a group of digits starting at firstDigit holds the exclusive or of the directions of the
// set bits of v, built by doubling: the rows with bit b set are those below 2^b combined with bit b's
// direction. One short step per entry, so that every compiler builds the table well within its limit
// of evaluation steps. The group of a point's top digits starts from the bits of 1.0.
template <int DimensionCount, size_t RowCount>
constexpr void FillRows(std::array<TLpDirectionRow<DimensionCount>, RowCount> &rows, int firstDimension,
                        int firstDigit, bool holdsTheOne) {
    constexpr int rowCount = static_cast<int>(RowCount);
    static_assert(rowCount > 1);
    rows[0].bits.fill(holdsTheOne ? kLpOneBits : 0);
    for (int bit = 0; (1 << bit) < rowCount; ++bit) {
        const int digit = firstDigit + bit;
        const int half = 1 << bit;
        for (int index = 0; index < DimensionCount; ++index) {
            const uint32_t direction = DirectionBits(firstDimension + index, digit);
            const auto at = static_cast<size_t>(index);
            for (int row = half; row < 2 * half && row < rowCount; ++row) {
                rows[static_cast<size_t>(row)].bits[at] =
                    rows[static_cast<size_t>(row - half)].bits[at] ^ direction;
            }
        }
    }
}

constexpr TLpDirections BuildDirections() {
    TLpDirections directions{};
    directions.fourOnes.fill(1.0f);
    constexpr int leading = 0;
    constexpr int trailing = kLpLeadingDimensionCount;
    FillRows(directions.leadingLow, leading, 1, false);
    FillRows(directions.leadingHigh, leading, kLpLowDigitCount + 1, true);
    FillRows(directions.trailingLow, trailing, 1, false);
    FillRows(directions.trailingMiddle, trailing, kLpByteDigitCount + 1, false);
    FillRows(directions.trailingTop, trailing, 2 * kLpByteDigitCount + 1, true);
    return directions;
}

// The top row of each part reaches the 21st digit and no further.
constexpr int TopDigit(int firstDigit, int rowCount) {
    return firstDigit + std::bit_width(static_cast<unsigned>(rowCount - 1)) - 1;
}
static_assert(TopDigit(kLpLowDigitCount + 1, kLpHighRowCount) == kLpDigitCount);
static_assert(TopDigit(2 * kLpByteDigitCount + 1, kLpTopByteRowCount) == kLpDigitCount);

}  // namespace

// Built by the compiler: the library has no start-up work.
constinit const TLpDirections kLpDirections = BuildDirections();
