#include "run/VariantBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "lpgen/lpgen.h"

namespace {

constexpr uint8_t kCoordinatesInModuleMode = 8;
constexpr uint8_t kCoordinatesOtherwise = 5;
constexpr int kMaxWheels = 5;
constexpr long double kLowestToothNumber = 17.0L;

// (Zmax - 17) * q + 17 is exact in a 64-bit significand; only the final rounding matters, and
// nearbyintl in the default rounding mode sends halves to the even integer.
int32_t ToothNumber(float coordinate, int32_t zmax) {
    const long double value =
        static_cast<long double>(zmax - 17) * static_cast<long double>(coordinate) + kLowestToothNumber;
    return static_cast<int32_t>(std::nearbyintl(value));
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
