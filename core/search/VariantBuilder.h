// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// MakeVariant: the tooth numbers of point i of the LPτ sequence. The first wheelCount coordinates
// become tooth numbers round-half-even((Zmax - 17) * q + 17) in extended precision, assigned in
// reverse wheel order when zSetModeNew is set. Wheels above wheelCount and the module factors are
// left as they are. A point number that Qi has no point for (below 1, above 2^20) maps every
// coordinate to 0.
//
// Defined here, and always inlined, so that the search loop builds each point's variant without a call
// of its own in every build type (a size-optimised build would otherwise call the helpers per wheel).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "core/models/GearVariant.h"
#include "core/task/Task.h"
#include "lpgen/lpgen.h"

struct TVariantMapping {
    uint8_t wheelCount = 0;
    int32_t zmax = 100;
    uint8_t nw = 3;
    bool mdl = false;  // asks Qi for 8 coordinates instead of 5
    bool zSetModeNew = false;
};

namespace variant_building {

inline constexpr uint8_t kCoordinatesInModuleMode = 8;
inline constexpr uint8_t kCoordinatesOtherwise = 5;
inline constexpr int kMaxWheels = 5;
inline constexpr int32_t kLowestToothNumber = 17;
inline constexpr int kFractionBits = 21;  // Qi's coordinates are multiples of 2^-21
inline constexpr int64_t kFractionScale = int64_t{1} << kFractionBits;

// The whole n of a coordinate n * 2^-21: Qi gives exact multiples of 2^-21 in [0, 1) (its tests
// compare every point of the deepest run in the eight dimensions a run asks for with the digit-by-digit
// definition), so scaling by the power of two and converting are both exact.
[[gnu::always_inline]] inline int64_t Numerator(float coordinate) {
    return static_cast<int64_t>(coordinate * static_cast<float>(kFractionScale));
}

// round-half-even((Zmax - 17) * q + 17) in extended precision, computed in integers: with
// q = n / 2^21 the value is the exact fraction (span * n + 17 * 2^21) / 2^21, span = Zmax - 17, which
// the extended precision holds exactly too (Zmax of 32 bits, n of 21). Adding half a unit less one,
// plus one more when the whole part is odd, and dropping the fraction rounds to nearest with a half
// going to the even neighbour, without a branch on the random digits.
[[gnu::always_inline]] inline int32_t ToothNumber(float coordinate, int64_t span) {
    const int64_t scaled = span * Numerator(coordinate) + kLowestToothNumber * kFractionScale;
    const int64_t wholeIsOdd = (scaled >> kFractionBits) & 1;
    return static_cast<int32_t>((scaled + kFractionScale / 2 - 1 + wholeIsOdd) >> kFractionBits);
}

// Wheels 1 to WheelCount from the first coordinates, in reverse order when reversed is set: one
// statement per wheel, without the loop's counting and tests.
template <int WheelCount, size_t... K>
[[gnu::always_inline]] inline void SetToothNumbers(const float *coordinates, int64_t span, bool reversed,
                                                   TGearVariant &variant, std::index_sequence<K...>) {
    ((variant.Z[reversed ? WheelCount - static_cast<int>(K) : static_cast<int>(K) + 1] =
          ToothNumber(coordinates[K], span)),
     ...);
}

template <int WheelCount>
[[gnu::always_inline]] inline void SetToothNumbers(const float *coordinates, int64_t span, bool reversed,
                                                   TGearVariant &variant) {
    SetToothNumbers<WheelCount>(coordinates, span, reversed, variant, std::make_index_sequence<WheelCount>());
}

}  // namespace variant_building

[[gnu::always_inline]] inline void MakeVariant(int32_t pointIndex, const TVariantMapping &mapping,
                                               TGearVariant &variant) {
    using namespace variant_building;
    // Qi writes nothing for a point number it has no point for: such a point maps to q = 0.
    std::array<float, kCoordinatesInModuleMode> coordinates{};
    Qi(pointIndex, mapping.mdl ? kCoordinatesInModuleMode : kCoordinatesOtherwise, coordinates.data());
    const int64_t span = int64_t{mapping.zmax} - kLowestToothNumber;
    const bool reversed = mapping.zSetModeNew;
    switch (std::min<int>(mapping.wheelCount, kMaxWheels)) {
        case 1:
            SetToothNumbers<1>(coordinates.data(), span, reversed, variant);
            break;
        case 2:
            SetToothNumbers<2>(coordinates.data(), span, reversed, variant);
            break;
        case 3:
            SetToothNumbers<3>(coordinates.data(), span, reversed, variant);
            break;
        case 4:
            SetToothNumbers<4>(coordinates.data(), span, reversed, variant);
            break;
        case 5:
            SetToothNumbers<5>(coordinates.data(), span, reversed, variant);
            break;
        default:
            break;
    }
    variant.nw = mapping.nw;
}

// The mapping inputs as the task holds them now.
TVariantMapping VariantMappingOf(const TTask &task);
