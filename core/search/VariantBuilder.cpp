// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/search/VariantBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "lpgen/lpgen.h"

namespace {

constexpr uint8_t kCoordinatesInModuleMode = 8;
constexpr uint8_t kCoordinatesOtherwise = 5;
constexpr int kMaxWheels = 5;
constexpr int32_t kLowestToothNumber = 17;
constexpr int kFractionBits = 21;  // Qi's coordinates are multiples of 2^-21
constexpr int64_t kFractionScale = int64_t{1} << kFractionBits;

// (Zmax - 17) * q + 17, exact in a 64-bit significand, rounded to the nearest integer with halves
// going to the even one.
int32_t ToothNumberExtended(float coordinate, int32_t zmax) {
    const long double value =
        static_cast<long double>(zmax - kLowestToothNumber) * coordinate + kLowestToothNumber;
    return static_cast<int32_t>(std::nearbyintl(value));
}

// The same value as an exact fraction n / 2^21, rounded in integers: nearbyintl is slow, and a run
// maps up to five million coordinates.
int32_t ToothNumber(float coordinate, int32_t zmax) {
    const float scaled = coordinate * static_cast<float>(kFractionScale);  // exact: a power of two
    const auto units = static_cast<int64_t>(scaled);
    if (static_cast<float>(units) != scaled) return ToothNumberExtended(coordinate, zmax);
    const int64_t numerator =
        (int64_t{zmax} - kLowestToothNumber) * units + kLowestToothNumber * kFractionScale;
    const int64_t floor = numerator >> kFractionBits;
    const int64_t remainder = numerator - (floor << kFractionBits);
    const int64_t half = kFractionScale / 2;
    const bool up = remainder > half || (remainder == half && (floor & 1) != 0);
    return static_cast<int32_t>(up ? floor + 1 : floor);
}

}  // namespace

void MakeVariant(int32_t pointIndex, const TVariantMapping &mapping, TGearVariant &variant) {
    // Qi writes nothing for a point number it has no point for: such a point maps to q = 0.
    std::array<float, kCoordinatesInModuleMode> coordinates{};
    Qi(pointIndex, mapping.mdl ? kCoordinatesInModuleMode : kCoordinatesOtherwise, coordinates.data());
    const int wheelCount = std::min<int>(mapping.wheelCount, kMaxWheels);
    for (int k = 1; k <= wheelCount; ++k) {
        const int wheel = mapping.zSetModeNew ? wheelCount - k + 1 : k;
        variant.Z[wheel] = ToothNumber(coordinates[k - 1], mapping.zmax);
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
