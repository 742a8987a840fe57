// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "lpgen/LpDirections.h"
#include "lpgen/lpgen.h"

namespace {

// Four dimensions side by side, in the compiler's vector types: every target has them, and the
// two counts a run asks for become a few wide operations in every build, whatever the optimiser.
using TBitsOfFour = uint32_t __attribute__((vector_size(16)));
using TFourCoordinates = float __attribute__((vector_size(16)));

constexpr int kFour = 4;

// 1 + x as bits to x; exact, see LpDirections.h.
float Coordinate(uint32_t bits) { return std::bit_cast<float>(bits) - 1.0f; }

TFourCoordinates Coordinates(TBitsOfFour bits) {
    TFourCoordinates ones;
    std::memcpy(&ones, kLpDirections.fourOnes.data(), sizeof ones);
    return std::bit_cast<TFourCoordinates>(bits) - ones;
}

TBitsOfFour FourFrom(const uint32_t *bits) {
    TBitsOfFour four;
    std::memcpy(&four, bits, sizeof four);
    return four;
}

// Dimensions first + 1 to first + 4 of a point.
TFourCoordinates FourCoordinates(const TLpLeadingRows &rows, int first) {
    return Coordinates(FourFrom(rows.LowFrom(first)) ^ FourFrom(rows.HighFrom(first)));
}

void WriteFour(const TFourCoordinates &coordinates, float *output) {
    std::memcpy(output, &coordinates, sizeof coordinates);
}

// The coordinates of a plain run: four in one piece, the fifth from the second.
void WriteFiveCoordinates(int32_t pointNumber, float *output) {
    const TLpLeadingRows rows(pointNumber);
    WriteFour(FourCoordinates(rows, 0), output);
    output[kFour] = FourCoordinates(rows, kFour)[0];
}

// The coordinates of module mode: dimensions 1 to 8, in two pieces.
void WriteEightCoordinates(int32_t pointNumber, float *output) {
    const TLpLeadingRows rows(pointNumber);
    WriteFour(FourCoordinates(rows, 0), output);
    WriteFour(FourCoordinates(rows, kFour), output + kFour);
}

// Kept out of Qi, so that the two counts the program asks for need no saved registers.
[[gnu::noinline]] void WriteAnyCount(int32_t pointNumber, int count, float *output) {
    const TLpLeadingRows leading(pointNumber);
    const int leadingCount = std::min(count, kLpLeadingDimensionCount);
    for (int index = 0; index < leadingCount; ++index) output[index] = Coordinate(leading.Bits(index));
    if (count <= kLpLeadingDimensionCount) return;
    const TLpTrailingRows trailing(pointNumber);
    float *const trailingOutput = output + kLpLeadingDimensionCount;
    for (int index = 0; index < count - kLpLeadingDimensionCount; ++index) {
        trailingOutput[index] = Coordinate(trailing.Bits(index));
    }
}

}  // namespace

// The program asks for 5 coordinates, or 8 in module mode: those two counts take straight-line code,
// and only the other counts need the test against the table's width.
extern "C" void Qi(int32_t pointNumber, uint8_t count, float *output) {
    if (!HasLpPoint(pointNumber)) return;
    if (count == 5) {
        WriteFiveCoordinates(pointNumber, output);
    } else if (count == kLpLeadingDimensionCount) {
        WriteEightCoordinates(pointNumber, output);
    } else if (count <= kLpDimensionCount) {
        WriteAnyCount(pointNumber, count, output);
    }
}
