// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/CommonConditions.h"

#include <algorithm>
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

namespace {

// cos and sin of the angle between neighbouring pairs, 2*pi/nw, in double precision.
struct TPairAngle {
    double cosine;
    double sine;
};

const std::array<TPairAngle, 256> &PairAngles() {
    static const std::array<TPairAngle, 256> angles = [] {
        std::array<TPairAngle, 256> table{};
        for (size_t nw = 1; nw < table.size(); ++nw) {
            const double angle = 2.0 * static_cast<double>(kPi) / static_cast<double>(nw);
            table[nw] = {std::cos(angle), std::sin(angle)};
        }
        return table;
    }();
    return angles;
}

// The verdict of the pair test where double precision settles it beyond doubt, empty near the tie.
// The test compares d^2 = a^2 + b^2 - 2ab*cos(2*pi/nw - gamma) with (c + max(halfGap, 4))^2. Its only
// coarse step is gamma rounded to a float, at most 2^-23 from acos(cos(gamma)) for gamma in [0, pi]
// (the extended sine, cosine and square root add some 1e-19); so d^2 lies within 2ab*1.2e-7 of the
// value taken here with the angle unrounded, cos(2*pi/nw)*cos(gamma) + sin(2*pi/nw)*sin(gamma), whose
// own error in double is some 1e-15 of the squares. The slack is twice that. cos(gamma) is the
// float of PairCosGamma itself, so the triangle step is the same.
std::optional<bool> QuickPairVerdict(int64_t a, int64_t b, int64_t c, uint8_t nw, float halfGap) {
    constexpr int64_t kReach = int64_t{1} << 20;  // lengths, half gap and squares exact in double
    constexpr double kGammaSlack = 2.4e-7;
    constexpr double kRoundingSlack = 1e-12;
    if (nw == 0 || a <= 0 || b <= 0 || c <= 0 || a >= kReach || b >= kReach || c >= kReach ||
        !(halfGap < static_cast<float>(kReach))) {
        return std::nullopt;
    }
    const std::optional<float> cosGamma = PairCosGamma(a, b, c);
    if (!cosGamma) return false;
    const double cg = *cosGamma;
    const double sg = std::sqrt(std::max(0.0, 1.0 - cg * cg));
    const TPairAngle &angle = PairAngles()[nw];
    const double sideA = static_cast<double>(a);
    const double sideB = static_cast<double>(b);
    const double twoAB = 2.0 * sideA * sideB;
    const double squared = sideA * sideA + sideB * sideB - twoAB * (angle.cosine * cg + angle.sine * sg);
    // Both inequalities: the gap and the two tip radii (c + 2*kTipAddendum < d).
    const double clearance = static_cast<double>(c) +
                             std::max(static_cast<double>(halfGap), static_cast<double>(2.0L * kTipAddendum));
    const double margin = squared - clearance * clearance;
    const double sumAB = sideA + sideB;
    const double slack = twoAB * kGammaSlack + kRoundingSlack * (sumAB * sumAB + clearance * clearance);
    if (margin > slack) return true;
    if (margin < -slack) return false;
    return std::nullopt;
}

}  // namespace

bool PairNeighbourTest(int64_t a, int64_t b, int64_t c, uint8_t nw, float halfGap) {
    if (const std::optional<bool> verdict = QuickPairVerdict(a, b, c, nw, halfGap)) return *verdict;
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

bool StoreTruncatedTooth(int32_t &tooth, long double completion) {
    const long double truncated = TowardZero(completion);
    if (!(truncated >= static_cast<long double>(kToothMin) &&
          truncated <= static_cast<long double>(kToothMax))) {
        return false;
    }
    tooth = static_cast<int32_t>(truncated);
    return true;
}
