// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The design conditions that all schemes share: the row factor of the coaxiality completions, the
// neighbourhood inequalities, the internal-gearing limits and the checks that keep typed tooth
// numbers from overflowing or dividing by zero.
//
// Sums, differences and products of tooth numbers are taken as exact 64-bit integers (the 32-bit
// fields of a typed variant can be large enough to overflow a 32-bit product). Everything the
// conditions compute in between is long double (the 80-bit x87 format); HalfGap stays a float, as
// it is stored.
#include <cstdint>
#include <limits>
#include <optional>

#include "core/models/GearVariant.h"

// pi and 2*pi rounded to extended precision (the same values as the x87 constant).
inline constexpr long double kPi = 3.14159265358979323846L;
inline constexpr long double kTwoPi = 6.28318530717958647692L;

// Internal-gearing limits: each rejects only below its bound.
inline constexpr int64_t kMinRingTeeth = 85;
inline constexpr int64_t kMinSatelliteTeeth = 20;
inline constexpr int64_t kMinRingOverSatellite = 8;

inline bool RingTeethAllowed(int64_t ring) { return ring >= kMinRingTeeth; }
inline bool SatelliteTeethAllowed(int64_t satellite) { return satellite >= kMinSatelliteTeeth; }
inline bool RingOverSatelliteAllowed(int64_t ring, int64_t satellite) {
    return ring - satellite >= kMinRingOverSatellite;
}

// The coaxiality factor of a gear row, moduleMode*(module - 1) + 1 in extended precision: exactly 1
// with module mode off (for a finite module), the module factor itself with it on.
long double RowFactor(uint8_t moduleMode, float module);

// Distances are in tooth numbers, one unit being half a module, so that a wheel of Z teeth has the
// pitch radius Z and the tip radius Z + kTipAddendum.
inline constexpr long double kTipAddendum = 2.0L;

// Half the distance between the centres of adjacent satellites whose centres lie centreDistance from
// the central axis: centreDistance*sin(pi/nw). nw > 0. The neighbourhood test and the sketch both
// measure with it.
long double HalfSatelliteSpacing(int64_t centreDistance, uint8_t nw);

// cos(gamma) of a meshing pair whose satellites' centres lie a and b from the axis and c apart, as
// the pair test takes it: the lengths stored as floats, the quotient rounded to a float. Empty when
// the two satellites cannot mesh each other at all: a or b is 0 or less (a satellite on or beyond
// the axis), or |cos(gamma)| > 1 (the three lengths form no triangle; |cos(gamma)| = 1, the three
// centres on one line, passes). This needs no neighbour, so it holds for one satellite as for five.
std::optional<float> PairCosGamma(int64_t a, int64_t b, int64_t c);

// The verdict of PairCosGamma without its value, as the evaluators ask for it at every point. While
// a*b < 2^22 and |c| < 2^24 the integers decide, (a - b)^2 <= c^2 <= (a + b)^2: the lengths are then
// exact as floats, an exact cosine within [-1, 1] cannot round past it, and one beyond lies at least
// 1/(2ab) > 2^-23 beyond, farther than any rounding to a float reaches. Longer lengths take the
// float steps.
bool PairTriangleHolds(int64_t a, int64_t b, int64_t c);

// Where satellite 4 of a meshing pair lies against satellite 3: gamma, the angle at the axis between
// the two centres (a and b from the axis, c apart), and d, the distance from satellite 3 to satellite
// 4 of the neighbouring pair, 2*pi/nw - gamma further round. Computed as the pair test computes them
// (the lengths and cos(gamma) stored as floats); empty when PairCosGamma is or nw is 0.
struct TPairGeometry {
    long double gamma;
    long double d;
};
std::optional<TPairGeometry> PairGeometry(int64_t a, int64_t b, int64_t c, uint8_t nw);

// True when adjacent satellites with satelliteTeeth teeth, whose centres lie centreDistance from
// the central axis and so 2*centreDistance*sin(pi/nw) apart, keep the gap,
//   satelliteTeeth + halfGap < 2*centreDistance*sin(pi/nw),
// and their tip circles do not touch,
//   satelliteTeeth + 2 < centreDistance*sin(pi/nw).
// Equality fails either test, and so does nw = 0 (no angle between satellites is defined).
bool NeighbourTest(int64_t satelliteTeeth, int64_t centreDistance, uint8_t nw, float halfGap);

// True when satellite 3 of one meshing pair stays clear of satellite 4 of the neighbouring pair,
// whose centres lie d apart: it keeps the gap, c + halfGap < d, and the tip circles do not touch,
// c + 4 < d. a and b are the centre distances of satellites 3 and 4 from the axis, c = Z3 + Z4 the
// distance between the centres of one pair. Fails when PairCosGamma is empty and when nw is 0.
bool PairNeighbourTest(int64_t a, int64_t b, int64_t c, uint8_t nw, float halfGap);

// Stores a completed tooth number when it fits the 32-bit field; false (the variant is rejected)
// when it does not, and then the field keeps its previous value. Inline: the completions of the
// search's every point need no call for it.
[[gnu::always_inline]] inline bool StoreCompletedTooth(int32_t &tooth, int64_t completed) {
    if (completed < std::numeric_limits<int32_t>::min() || completed > std::numeric_limits<int32_t>::max()) {
        return false;
    }
    tooth = static_cast<int32_t>(completed);
    return true;
}

// The same for a real completion: truncated toward zero first. NaN and infinities do not fit.
bool StoreTruncatedTooth(int32_t &tooth, long double completion);
