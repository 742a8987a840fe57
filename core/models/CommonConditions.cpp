// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/CommonConditions.h"

#include <array>
#include <cmath>
#include <limits>

#include "core/models/TowardZero.h"

namespace {

constexpr int64_t kToothMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kToothMax = std::numeric_limits<int32_t>::max();

long double Square(long double x) { return x * x; }

// sin(pi / nw) for every nw: the exports take it for each of a million rows, and the long double
// sine's argument reduction costs more than the rest of a row's geometry.
const std::array<long double, 256> &SpacingSines() {
    static const std::array<long double, 256> sines = [] {
        std::array<long double, 256> table{};
        for (size_t nw = 0; nw < table.size(); ++nw) table[nw] = sinl(kPi / static_cast<long double>(nw));
        return table;
    }();
    return sines;
}

}  // namespace

long double RowFactor(uint8_t moduleMode, float module) {
    return static_cast<long double>(moduleMode) * (static_cast<long double>(module) - 1.0L) + 1.0L;
}

long double HalfSatelliteSpacing(int64_t centreDistance, uint8_t nw) {
    return static_cast<long double>(centreDistance) * SpacingSines()[nw];
}

bool NeighbourTest(int64_t satelliteTeeth, int64_t centreDistance, uint8_t nw, float halfGap) {
    if (nw == 0) {
        return false;
    }
    const long double teeth = static_cast<long double>(satelliteTeeth);
    const long double halfSpacing = HalfSatelliteSpacing(centreDistance, nw);
    const bool gapKept = teeth + static_cast<long double>(halfGap) < 2.0L * halfSpacing;
    // Half the centre spacing against one tip radius: the tip circles of the two satellites stay apart.
    const bool tipsClear = teeth + kTipAddendum < halfSpacing;
    return gapKept && tipsClear;
}

std::optional<float> PairCosGamma(int64_t a, int64_t b, int64_t c) {
    if (a <= 0 || b <= 0) {
        return std::nullopt;
    }
    // The lengths are stored as floats first; the arithmetic on them is extended.
    const long double sideA = static_cast<float>(a);
    const long double sideB = static_cast<float>(b);
    const long double sideC = static_cast<float>(c);
    const float cosGamma =
        static_cast<float>((Square(sideA) + Square(sideB) - Square(sideC)) / (2.0L * sideA * sideB));
    if (!(std::fabs(cosGamma) <= 1.0f)) {
        return std::nullopt;
    }
    return cosGamma;
}

bool PairTriangleHolds(int64_t a, int64_t b, int64_t c) {
    constexpr int64_t kExactProduct = int64_t{1} << 22;
    constexpr int64_t kExactLength = int64_t{1} << 24;
    if (a <= 0 || b <= 0) {
        return false;
    }
    if (a < kExactLength && b < kExactLength && a * b < kExactProduct && c > -kExactLength &&
        c < kExactLength) {
        const int64_t cc = c * c;
        return (a - b) * (a - b) <= cc && cc <= (a + b) * (a + b);
    }
    return PairCosGamma(a, b, c).has_value();
}

std::optional<TPairGeometry> PairGeometry(int64_t a, int64_t b, int64_t c, uint8_t nw) {
    const std::optional<float> cosGamma = PairCosGamma(a, b, c);
    if (nw == 0 || !cosGamma) {
        return std::nullopt;
    }
    const long double sideA = static_cast<float>(a);
    const long double sideB = static_cast<float>(b);
    const long double twoAB = 2.0L * sideA * sideB;
    const float gamma = static_cast<float>(acosl(*cosGamma));
    const long double angle = kTwoPi / static_cast<long double>(nw) - static_cast<long double>(gamma);
    return TPairGeometry{gamma, sqrtl(Square(sideA) + Square(sideB) - twoAB * cosl(angle))};
}

bool PairNeighbourTest(int64_t a, int64_t b, int64_t c, uint8_t nw, float halfGap) {
    const std::optional<TPairGeometry> geometry = PairGeometry(a, b, c, nw);
    if (!geometry) {
        return false;
    }
    const long double sideC = static_cast<float>(c);
    const long double d = geometry->d;
    // Written as "passes when less", so that a NaN distance rejects. The tip radii of satellites 3 and
    // 4 add up to c + 2*kTipAddendum.
    const bool gapKept = sideC + static_cast<long double>(halfGap) < d;
    const bool tipsClear = sideC + 2.0L * kTipAddendum < d;
    return gapKept && tipsClear;
}

bool StoreCompletedTooth(int32_t &tooth, int64_t completed) {
    if (completed < kToothMin || completed > kToothMax) {
        return false;
    }
    tooth = static_cast<int32_t>(completed);
    return true;
}

bool StoreTruncatedTooth(int32_t &tooth, long double completion) {
    const long double truncated = TowardZero(completion);
    if (!(truncated >= static_cast<long double>(kToothMin) &&
          truncated <= static_cast<long double>(kToothMax))) {
        return false;
    }
    tooth = static_cast<int32_t>(truncated);
    return true;
}
