// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>
#include <cstdint>

#include "lpgen/Power.h"
#include "lpgen/QiProc.h"
#include "lpgen/lpgen.h"

namespace {

// The highest point number, 2^20, has 21 binary digits. Every direction number V^(l) = r^(l) / 2^l is
// held as the integer V^(l) * 2^21, so that the exclusive or of the direction numbers of the set
// digits of i is an exact integer below 2^21 whose float, scaled by 2^-21, is the coordinate.
constexpr int kDigitCount = kLpNumeratorCount + 1;
constexpr int32_t kLastPointNumber = static_cast<int32_t>(PowerOfTwo(kLpNumeratorCount));
constexpr float kFractionScale = 1.0f / static_cast<float>(PowerOfTwo(kDigitCount));

// Three bytes of the point number, each with a table of the combined direction integers of its eight
// digits: three look-ups per coordinate instead of a step per digit.
constexpr int kByteCount = 3;
constexpr int kByteValues = 256;
using ByteTable = std::array<uint32_t, kByteValues>;
using DimensionTables = std::array<ByteTable, kByteCount>;

constexpr uint32_t Numerator(int dimension, int digit) {
    const int32_t numerator =
        digit <= kLpNumeratorCount ? LpNumerators[dimension][digit - 1] : LpTwentyFirstNumerators[dimension];
    return static_cast<uint32_t>(numerator);
}

// V^(digit) * 2^21; only the `digit` lowest bits of the numerator are part of the fraction.
constexpr uint32_t ScaledDirection(int dimension, int digit) {
    const uint32_t fractionBits = Numerator(dimension, digit) & (PowerOfTwo(digit) - 1);
    return fractionBits * PowerOfTwo(kDigitCount - digit);
}

// The exclusive or of the directions of the set bits of every byte value, built by doubling: the
// values with bit b set are those below 2^b combined with bit b's direction. One short step per
// entry, so that every compiler builds the tables well within its limit of evaluation steps.
constexpr void FillByteTable(ByteTable &table, int dimension, int byteIndex) {
    for (int bit = 0; bit < 8; ++bit) {
        const int digit = byteIndex * 8 + bit + 1;
        const uint32_t direction = digit <= kDigitCount ? ScaledDirection(dimension, digit) : 0;
        const int half = 1 << bit;
        for (int byteValue = 0; byteValue < half; ++byteValue) {
            table[half + byteValue] = table[byteValue] ^ direction;
        }
    }
}

constexpr std::array<DimensionTables, kLpDimensionCount> BuildTables() {
    std::array<DimensionTables, kLpDimensionCount> tables{};
    for (int dimension = 0; dimension < kLpDimensionCount; ++dimension) {
        for (int byteIndex = 0; byteIndex < kByteCount; ++byteIndex) {
            FillByteTable(tables[dimension][byteIndex], dimension, byteIndex);
        }
    }
    return tables;
}

constexpr std::array<DimensionTables, kLpDimensionCount> kDirectionTables = BuildTables();

}  // namespace

extern "C" void Qi(int32_t pointNumber, uint8_t count, float *output) {
    if (pointNumber < 1 || pointNumber > kLastPointNumber || count > kLpDimensionCount) {
        return;
    }
    const auto digits = static_cast<uint32_t>(pointNumber);
    const uint32_t low = digits & 0xff;
    const uint32_t middle = digits >> 8 & 0xff;
    const uint32_t high = digits >> 16;
    for (int dimension = 0; dimension < count; ++dimension) {
        const DimensionTables &tables = kDirectionTables[dimension];
        const uint32_t fraction = tables[0][low] ^ tables[1][middle] ^ tables[2][high];
        // Below 2^21, so both the conversion and the scaling are exact.
        output[dimension] = static_cast<float>(static_cast<int32_t>(fraction)) * kFractionScale;
    }
}
