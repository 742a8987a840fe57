// SPDX-License-Identifier: GPL-3.0-or-later
#include "lpgen/LpDirections.h"

#include "lpgen/Power.h"

namespace {

constexpr uint32_t Numerator(int dimension, int digit) {
    const int32_t numerator =
        digit <= kLpNumeratorCount ? LpNumerators[dimension][digit - 1] : LpTwentyFirstNumerators[dimension];
    return static_cast<uint32_t>(numerator);
}

// V^(digit) * 2^21; only the `digit` lowest bits of the numerator are part of the fraction.
constexpr uint32_t ScaledDirection(int dimension, int digit) {
    const uint32_t fractionBits = Numerator(dimension, digit) & (PowerOfTwo(digit) - 1);
    return fractionBits * PowerOfTwo(kLpFractionBits - digit);
}

// The exclusive or of the directions of the set bits of every byte value, built by doubling: the
// values with bit b set are those below 2^b combined with bit b's direction. One short step per
// entry, so that every compiler builds the table well within its limit of evaluation steps.
template <int DimensionCount>
constexpr void FillRows(TLpDirectionRows<DimensionCount> &table, int firstDimension) {
    for (int byteIndex = 0; byteIndex < kLpByteCount; ++byteIndex) {
        auto &rows = table[static_cast<size_t>(byteIndex)];
        for (int bit = 0; bit < 8; ++bit) {
            const int digit = byteIndex * 8 + bit + 1;
            const int half = 1 << bit;
            for (int index = 0; index < DimensionCount; ++index) {
                const uint32_t direction =
                    digit <= kLpFractionBits ? ScaledDirection(firstDimension + index, digit) : 0;
                const auto at = static_cast<size_t>(index);
                for (int byteValue = 0; byteValue < half; ++byteValue) {
                    rows[static_cast<size_t>(half + byteValue)].numerators[at] =
                        rows[static_cast<size_t>(byteValue)].numerators[at] ^ direction;
                }
            }
        }
    }
}

constexpr TLpDirections BuildDirections() {
    TLpDirections directions{};
    FillRows(directions.leading, 0);
    FillRows(directions.trailing, kLpLeadingDimensionCount);
    return directions;
}

}  // namespace

// Built by the compiler: the library has no start-up work.
constinit const TLpDirections kLpDirections = BuildDirections();
