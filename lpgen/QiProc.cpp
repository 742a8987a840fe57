// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cstdint>

#include "lpgen/LpDirections.h"
#include "lpgen/Power.h"
#include "lpgen/lpgen.h"

namespace {

constexpr float kFractionScale = 1.0f / static_cast<float>(PowerOfTwo(kLpFractionBits));

// Below 2^21, so both the conversion and the scaling are exact.
float Coordinate(uint32_t numerator) {
    return static_cast<float>(static_cast<int32_t>(numerator)) * kFractionScale;
}

}  // namespace

// The dimensions of a point lie side by side in its rows, so the loops read contiguous memory and a
// vectorising compiler has nothing to gather.
extern "C" void Qi(int32_t pointNumber, uint8_t count, float *output) {
    if (!HasLpPoint(pointNumber, count)) return;
    const int leadingCount = std::min<int>(count, kLpLeadingDimensionCount);
    const TLpPointRows<kLpLeadingDimensionCount> leading = LpLeadingRows(pointNumber);
    for (int index = 0; index < leadingCount; ++index) output[index] = Coordinate(leading.Numerator(index));
    if (count <= kLpLeadingDimensionCount) return;
    const TLpPointRows<kLpTrailingDimensionCount> trailing(kLpDirections.trailing, pointNumber);
    for (int index = 0; index < count - kLpLeadingDimensionCount; ++index)
        output[kLpLeadingDimensionCount + index] = Coordinate(trailing.Numerator(index));
}
