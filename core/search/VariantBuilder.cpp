// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/search/VariantBuilder.h"

#include <algorithm>
#include <array>

#include "lpgen/lpgen.h"

namespace {

constexpr uint8_t kCoordinatesInModuleMode = 8;
constexpr uint8_t kCoordinatesOtherwise = 5;
constexpr int kMaxWheels = 5;
constexpr int32_t kLowestToothNumber = 17;
constexpr int kFractionBits = 21;  // Qi's coordinates are multiples of 2^-21
constexpr int64_t kFractionScale = int64_t{1} << kFractionBits;

// The whole n of a coordinate n * 2^-21: Qi gives exact multiples of 2^-21 in [0, 1) (its tests
// compare every point of the deepest run in the eight dimensions a run asks for with the digit-by-digit
// definition), so scaling by the power of two and converting are both exact.
int64_t Numerator(float coordinate) {
    return static_cast<int64_t>(coordinate * static_cast<float>(kFractionScale));
}

// round-half-even((Zmax - 17) * q + 17) in extended precision, computed in integers: with
// q = n / 2^21 the value is the exact fraction (span * n + 17 * 2^21) / 2^21, span = Zmax - 17, which
// the extended precision holds exactly too (Zmax of 32 bits, n of 21). Adding half a unit less one,
// plus one more when the whole part is odd, and dropping the fraction rounds to nearest with a half
// going to the even neighbour, without a branch on the random digits.
int32_t ToothNumber(float coordinate, int64_t span) {
    const int64_t scaled = span * Numerator(coordinate) + kLowestToothNumber * kFractionScale;
    const int64_t wholeIsOdd = (scaled >> kFractionBits) & 1;
    return static_cast<int32_t>((scaled + kFractionScale / 2 - 1 + wholeIsOdd) >> kFractionBits);
}

}  // namespace

void MakeVariant(int32_t pointIndex, const TVariantMapping &mapping, TGearVariant &variant) {
    // Qi writes nothing for a point number it has no point for: such a point maps to q = 0.
    std::array<float, kCoordinatesInModuleMode> coordinates{};
    Qi(pointIndex, mapping.mdl ? kCoordinatesInModuleMode : kCoordinatesOtherwise, coordinates.data());
    // Read once: the stores into the variant could otherwise alias the mapping for the compiler.
    const int wheelCount = std::min<int>(mapping.wheelCount, kMaxWheels);
    const int64_t span = int64_t{mapping.zmax} - kLowestToothNumber;
    const bool reversed = mapping.zSetModeNew;
    for (int k = 1; k <= wheelCount; ++k) {
        const int wheel = reversed ? wheelCount - k + 1 : k;
        variant.Z[wheel] = ToothNumber(coordinates[k - 1], span);
    }
    variant.nw = mapping.nw;
}

TVariantMapping VariantMappingOf(const TTask &task) {
    TVariantMapping mapping;
    mapping.wheelCount = task.wheelCount;
    mapping.zmax = task.zmax;
    mapping.nw = static_cast<uint8_t>(task.nw);
    mapping.mdl = task.mdl;
    mapping.zSetModeNew = task.zSetModeNew;
    return mapping;
}
