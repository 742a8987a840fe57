// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The combined direction numbers of the LPτ sequence, laid out for one point's look-up: the constant
// data Qi reads.
//
// The highest point number, 2^20, has 21 binary digits. Every direction number V^(l) = r^(l) / 2^l is
// held as the integer V^(l) * 2^21, so that the exclusive or of the direction numbers of the set
// digits of i is an exact integer n below 2^21: the coordinate is n * 2^-21. The point number is
// taken a byte at a time; each byte value has a row with the combined directions of its eight digits
// in every dimension, so that the dimensions of a point are read from three rows, side by side. The
// first eight dimensions, all that a run asks for, have rows of their own of one 32-byte block, so
// that a run's rows stay in the fastest cache.
#include <array>
#include <cstddef>
#include <cstdint>

#include "lpgen/QiProc.h"

inline constexpr int kLpFractionBits = kLpNumeratorCount + 1;
inline constexpr int32_t kLpLastPointNumber = int32_t{1} << kLpNumeratorCount;
inline constexpr int kLpByteCount = 3;
inline constexpr int kLpByteValues = 256;
inline constexpr int kLpLeadingDimensionCount = 8;
inline constexpr int kLpTrailingDimensionCount = kLpDimensionCount - kLpLeadingDimensionCount;

template <int DimensionCount>
struct alignas(DimensionCount == kLpLeadingDimensionCount ? 32 : 4) TLpDirectionRow {
    std::array<uint32_t, DimensionCount> numerators;
};

template <int DimensionCount>
using TLpDirectionRows = std::array<std::array<TLpDirectionRow<DimensionCount>, kLpByteValues>, kLpByteCount>;

struct TLpDirections {
    // [byte][value]: dimensions 1 to 8, then 9 to 51.
    TLpDirectionRows<kLpLeadingDimensionCount> leading;
    TLpDirectionRows<kLpTrailingDimensionCount> trailing;
};

extern const TLpDirections kLpDirections;

// The points Qi has: numbers 1 to 2^20, up to 51 dimensions.
inline bool HasLpPoint(int32_t pointNumber, int count) {
    return pointNumber >= 1 && pointNumber <= kLpLastPointNumber && count <= kLpDimensionCount;
}

// The three rows of a point that HasLpPoint admits, in one part of the table.
template <int DimensionCount>
struct TLpPointRows {
    TLpPointRows(const TLpDirectionRows<DimensionCount> &rows, int32_t pointNumber)
        : low(rows[0][static_cast<uint32_t>(pointNumber) & 0xff].numerators),
          middle(rows[1][static_cast<uint32_t>(pointNumber) >> 8 & 0xff].numerators),
          high(rows[2][static_cast<uint32_t>(pointNumber) >> 16].numerators) {}

    // n of the coordinate n * 2^-21 in the part's dimension `index` (0 for its first).
    uint32_t Numerator(int index) const {
        const auto at = static_cast<size_t>(index);
        return low[at] ^ middle[at] ^ high[at];
    }

    const std::array<uint32_t, DimensionCount> &low;
    const std::array<uint32_t, DimensionCount> &middle;
    const std::array<uint32_t, DimensionCount> &high;
};

// The numerators of dimensions 1 to 8 of a point.
inline TLpPointRows<kLpLeadingDimensionCount> LpLeadingRows(int32_t pointNumber) {
    return {kLpDirections.leading, pointNumber};
}
