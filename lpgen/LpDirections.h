// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The combined direction numbers of the LPτ sequence, laid out for one point's look-up: the constant
// data Qi reads.
//
// The highest point number, 2^20, has 21 binary digits. Every direction number V^(l) = r^(l) / 2^l is
// held as the integer V^(l) * 2^23, at the place of the 23 fraction bits of a float, so that the
// exclusive or of the direction numbers of the set digits of i holds the digits of the coordinate x
// in those bits. The rows of a point's top digits also hold the exponent of 1.0: the exclusive or of
// a point's rows is the bit pattern of the float 1 + x, and 1 + x - 1 is x exactly (x is a multiple
// of 2^-21 below 1, so both 1 + x and the difference are floats).
//
// Each row holds the combined directions of a group of digits for one value of that group, for every
// dimension of its part side by side. Dimensions 1 to 8, all that a run asks for, are read from two
// rows of one 32-byte block: the low digits of i pick a row of a small table that stays in the
// fastest cache, the high digits a row that stays the same for runs of consecutive point numbers.
// Dimensions 9 to 51 are read from three rows, one for each byte of i.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "lpgen/QiProc.h"

inline constexpr int kLpDigitCount = kLpNumeratorCount + 1;
inline constexpr int32_t kLpLastPointNumber = int32_t{1} << kLpNumeratorCount;
inline constexpr int kLpFloatFractionBits = std::numeric_limits<float>::digits - 1;
inline constexpr uint32_t kLpOneBits = std::bit_cast<uint32_t>(1.0f);
inline constexpr int kLpLeadingDimensionCount = 8;
inline constexpr int kLpTrailingDimensionCount = kLpDimensionCount - kLpLeadingDimensionCount;

// Dimensions 1 to 8: the low digits of i, and the rest.
inline constexpr int kLpLowDigitCount = 8;
inline constexpr uint32_t kLpLowDigitMask = (uint32_t{1} << kLpLowDigitCount) - 1;
inline constexpr int kLpLowRowCount = 1 << kLpLowDigitCount;
inline constexpr int kLpHighRowCount = (kLpLastPointNumber >> kLpLowDigitCount) + 1;

// Dimensions 9 to 51: a byte of i at a time; the top byte of a point number is at most 2^20 >> 16.
inline constexpr int kLpByteDigitCount = 8;
inline constexpr int kLpByteRowCount = 1 << kLpByteDigitCount;
inline constexpr int kLpTopByteRowCount = (kLpLastPointNumber >> (2 * kLpByteDigitCount)) + 1;

template <int DimensionCount>
struct alignas(DimensionCount == kLpLeadingDimensionCount ? 32 : 4) TLpDirectionRow {
    std::array<uint32_t, DimensionCount> bits;
};

template <int DimensionCount, int RowCount>
using TLpDirectionRows = std::array<TLpDirectionRow<DimensionCount>, RowCount>;

struct TLpDirections {
    TLpDirectionRows<kLpLeadingDimensionCount, kLpLowRowCount> leadingLow;
    TLpDirectionRows<kLpLeadingDimensionCount, kLpHighRowCount> leadingHigh;
    TLpDirectionRows<kLpTrailingDimensionCount, kLpByteRowCount> trailingLow;
    TLpDirectionRows<kLpTrailingDimensionCount, kLpByteRowCount> trailingMiddle;
    TLpDirectionRows<kLpTrailingDimensionCount, kLpTopByteRowCount> trailingTop;
    // 1.0 four times, to take from four coordinates at once; kept in the table, which the code reaches
    // anyway, rather than built from one float on every call.
    alignas(16) std::array<float, 4> fourOnes;
};

extern const TLpDirections kLpDirections;

// The points Qi has: numbers 1 to 2^20. Unsigned, so that one comparison sends 0 and every negative
// number out.
inline bool HasLpPoint(int32_t pointNumber) {
    return static_cast<uint32_t>(pointNumber) - 1 < static_cast<uint32_t>(kLpLastPointNumber);
}

// The two rows of dimensions 1 to 8 of a point that HasLpPoint admits.
struct TLpLeadingRows {
    explicit TLpLeadingRows(int32_t pointNumber)
        : low(static_cast<uint32_t>(pointNumber) & kLpLowDigitMask),
          high(static_cast<uint32_t>(pointNumber) >> kLpLowDigitCount) {}

    // The bits of 1 + x of dimension index + 1 and those that follow it in the rows.
    const uint32_t *LowFrom(int index) const { return &kLpDirections.leadingLow[low].bits[Place(index)]; }
    const uint32_t *HighFrom(int index) const { return &kLpDirections.leadingHigh[high].bits[Place(index)]; }

    // The bits of 1 + x of dimension index + 1.
    uint32_t Bits(int index) const { return *LowFrom(index) ^ *HighFrom(index); }

    static size_t Place(int index) { return static_cast<size_t>(index); }

    size_t low;
    size_t high;
};

// The three rows of dimensions 9 to 51 of a point that HasLpPoint admits.
struct TLpTrailingRows {
    explicit TLpTrailingRows(int32_t pointNumber)
        : low(kLpDirections.trailingLow[ByteOf(pointNumber, 0)].bits),
          middle(kLpDirections.trailingMiddle[ByteOf(pointNumber, 1)].bits),
          top(kLpDirections.trailingTop[ByteOf(pointNumber, 2)].bits) {}

    static size_t ByteOf(int32_t pointNumber, int byteIndex) {
        return static_cast<uint32_t>(pointNumber) >> (byteIndex * kLpByteDigitCount) & (kLpByteRowCount - 1);
    }

    // The bits of 1 + x of dimension index + 9.
    uint32_t Bits(int index) const {
        const auto at = static_cast<size_t>(index);
        return low[at] ^ middle[at] ^ top[at];
    }

    const std::array<uint32_t, kLpTrailingDimensionCount> &low;
    const std::array<uint32_t, kLpTrailingDimensionCount> &middle;
    const std::array<uint32_t, kLpTrailingDimensionCount> &top;
};
