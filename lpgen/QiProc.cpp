// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "lpgen/LpDirections.h"
#include "lpgen/Power.h"
#include "lpgen/lpgen.h"

namespace {

constexpr float kFractionScale = 1.0f / static_cast<float>(PowerOfTwo(kLpFractionBits));

// Below 2^21, so both the conversion and the scaling are exact.
float Coordinate(uint32_t numerator) {
    return static_cast<float>(static_cast<int32_t>(numerator)) * kFractionScale;
}

template <int DimensionCount>
void WriteCoordinates(const TLpPointRows<DimensionCount> &rows, int count, float *output) {
    for (int index = 0; index < count; ++index) output[index] = Coordinate(rows.Numerator(index));
}

// The first Count coordinates written one by one, without a loop: the compiler combines them into a
// few wide operations.
template <size_t... Index>
void WriteLeadingCoordinates(int32_t pointNumber, float *output, std::index_sequence<Index...>) {
    const TLpPointRows<kLpLeadingDimensionCount> rows = LpLeadingRows(pointNumber);
    ((output[Index] = Coordinate(rows.Numerator(Index))), ...);
}

template <size_t Count>
void WriteLeadingCoordinates(int32_t pointNumber, float *output) {
    static_assert(Count <= kLpLeadingDimensionCount);
    WriteLeadingCoordinates(pointNumber, output, std::make_index_sequence<Count>());
}

// Kept out of Qi, so that the two counts the program asks for need no saved registers.
[[gnu::noinline]] void WriteAnyCount(int32_t pointNumber, int count, float *output) {
    WriteCoordinates(LpLeadingRows(pointNumber), std::min(count, kLpLeadingDimensionCount), output);
    if (count <= kLpLeadingDimensionCount) return;
    const TLpPointRows<kLpTrailingDimensionCount> trailing(kLpDirections.trailing, pointNumber);
    WriteCoordinates(trailing, count - kLpLeadingDimensionCount, output + kLpLeadingDimensionCount);
}

}  // namespace

// The dimensions of a point lie side by side in its rows, so the loops read contiguous memory and a
// vectorising compiler has nothing to gather. The program asks for 5 coordinates, or 8 in module
// mode: those two counts take straight-line code.
extern "C" void Qi(int32_t pointNumber, uint8_t count, float *output) {
    if (!HasLpPoint(pointNumber, count)) return;
    if (count == 5) {
        WriteLeadingCoordinates<5>(pointNumber, output);
    } else if (count == kLpLeadingDimensionCount) {
        WriteLeadingCoordinates<kLpLeadingDimensionCount>(pointNumber, output);
    } else {
        WriteAnyCount(pointNumber, count, output);
    }
}
