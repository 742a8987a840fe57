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

// Wheels 1 to WheelCount from the first tooth numbers toothNumber(0), toothNumber(1), ..., in reverse
// order when reversed is set: one statement per wheel, without the loop's counting and tests.
template <int WheelCount, class ToothNumberOf, size_t... K>
[[gnu::always_inline]] inline void SetToothNumbers(ToothNumberOf toothNumber, bool reversed,
                                                   TGearVariant &variant, std::index_sequence<K...>) {
    ((variant.Z[reversed ? WheelCount - static_cast<int>(K) : static_cast<int>(K) + 1] = toothNumber(K)),
     ...);
}

// The tooth numbers placed on the wheels as the mapping places them, and its nw.
template <class ToothNumberOf>
[[gnu::always_inline]] inline void PlaceToothNumbers(ToothNumberOf toothNumber,
                                                     const TVariantMapping &mapping, TGearVariant &variant) {
    const bool reversed = mapping.zSetModeNew;
    switch (std::min<int>(mapping.wheelCount, kMaxWheels)) {
        case 1:
            SetToothNumbers<1>(toothNumber, reversed, variant, std::make_index_sequence<1>());
            break;
        case 2:
            SetToothNumbers<2>(toothNumber, reversed, variant, std::make_index_sequence<2>());
            break;
        case 3:
            SetToothNumbers<3>(toothNumber, reversed, variant, std::make_index_sequence<3>());
            break;
        case 4:
            SetToothNumbers<4>(toothNumber, reversed, variant, std::make_index_sequence<4>());
            break;
        case 5:
            SetToothNumbers<5>(toothNumber, reversed, variant, std::make_index_sequence<5>());
            break;
        default:
            break;
    }
    variant.nw = mapping.nw;
}

// The tooth numbers of coordinates, or tooth numbers made of them beforehand (see TDrawnTeeth).
struct TFromCoordinates {
    const float *coordinates;
    int64_t span;
    [[gnu::always_inline]] int32_t operator()(size_t k) const { return ToothNumber(coordinates[k], span); }
};

struct TFromDrawn {
    const int16_t *teeth;
    [[gnu::always_inline]] int32_t operator()(size_t k) const { return teeth[k]; }
};

// Point i's coordinates, as many as the mapping asks Qi for. Qi writes nothing for a point number it
// has no point for: such a point maps to q = 0.
[[gnu::always_inline]] inline std::array<float, kCoordinatesInModuleMode> Coordinates(
    int32_t pointIndex, const TVariantMapping &mapping) {
    std::array<float, kCoordinatesInModuleMode> coordinates{};
    Qi(pointIndex, mapping.mdl ? kCoordinatesInModuleMode : kCoordinatesOtherwise, coordinates.data());
    return coordinates;
}

}  // namespace variant_building

[[gnu::always_inline]] inline void MakeVariant(int32_t pointIndex, const TVariantMapping &mapping,
                                               TGearVariant &variant) {
    using namespace variant_building;
    const std::array<float, kCoordinatesInModuleMode> coordinates = Coordinates(pointIndex, mapping);
    const int64_t span = int64_t{mapping.zmax} - kLowestToothNumber;
    PlaceToothNumbers(TFromCoordinates{coordinates.data(), span}, mapping, variant);
}

// The tooth numbers MakeVariant makes of point i's first five coordinates, whatever the wheel count,
// before it places them on the wheels.
[[gnu::always_inline]] inline std::array<int32_t, variant_building::kMaxWheels> DrawnToothNumbers(
    int32_t pointIndex, const TVariantMapping &mapping) {
    using namespace variant_building;
    const std::array<float, kCoordinatesInModuleMode> coordinates = Coordinates(pointIndex, mapping);
    const int64_t span = int64_t{mapping.zmax} - kLowestToothNumber;
    std::array<int32_t, kMaxWheels> teeth{};
    for (size_t k = 0; k < teeth.size(); ++k) teeth[k] = ToothNumber(coordinates[k], span);
    return teeth;
}

// The mapping inputs as the task holds them now.
TVariantMapping VariantMappingOf(const TTask &task);
