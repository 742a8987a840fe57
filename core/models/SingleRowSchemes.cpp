// SPDX-License-Identifier: GPL-3.0-or-later
// Schemes 1 to 3: sun gear 1, ring gear 2 and satellite 3 in one row. With coaxiality on the ring
// gear is completed as Z2 = Z1 + 2*Z3.
#include <cstdint>
#include <optional>

#include "core/models/AssemblyCondition.h"
#include "core/models/CommonConditions.h"
#include "core/models/Evaluators.h"
#include "core/models/SatelliteLayout.h"

namespace {

// Ratio formula of one scheme in extended precision; empty when its divisor is zero.
using SingleRowRatio = std::optional<long double> (*)(const TToothNumbers &z);

// The steps after the internal-gearing limits, which few variants reach.
[[gnu::noinline]] float SingleRowAfterLimits(TGearVariant &variant, const TRunSettings &settings, int assTol,
                                             TRejection *rejection, SingleRowRatio ratioOf) {
    const TToothNumbers &z = variant.Z;
    // The three schemes share one layout: that of scheme 1.
    if (settings.Nbh && !NeighbourhoodPasses(1, variant, settings.HalfGap)) {
        return Rejected(rejection, TRejection::Neighbourhood);
    }
    const std::optional<long double> exactRatio = ratioOf(z);
    if (!exactRatio) {
        return Rejected(rejection, TRejection::Ratio);
    }
    const float ratio = static_cast<float>(*exactRatio);
    if (settings.Assembly && !AssemblyTestSingleRow(variant, assTol)) {
        return Rejected(rejection, TRejection::Assembly);
    }
    return ratio;
}

// The steps shared by the three schemes, in their fixed order; only the ratio formula differs. The
// steps that reject most variants come first, in a function of their own, so that a variant they
// reject costs no saving and restoring of the registers the later steps need.
[[gnu::always_inline]] inline float EvaluateSingleRow(TGearVariant &variant, const TRunSettings &settings,
                                                      int assTol, TRejection *rejection,
                                                      SingleRowRatio ratioOf) {
    TToothNumbers &z = variant.Z;
    if (settings.ComAx && !StoreCompletedTooth(z[2], int64_t{z[1]} + 2 * int64_t{z[3]})) {
        return Rejected(rejection, TRejection::Coaxiality);
    }
    if (z[2] > settings.Zmax) {
        return Rejected(rejection, TRejection::Zmax);
    }
    if (settings.InZ &&
        !(RingTeethAllowed(z[2]) && SatelliteTeethAllowed(z[3]) && RingOverSatelliteAllowed(z[2], z[3]))) {
        return Rejected(rejection, TRejection::Limits);
    }
    return SingleRowAfterLimits(variant, settings, assTol, rejection, ratioOf);
}

// w1/wh = Z2/Z1 + 1, ring gear held.
std::optional<long double> RatioScheme1(const TToothNumbers &z) {
    if (z[1] == 0) {
        return std::nullopt;
    }
    return static_cast<long double>(z[2]) / static_cast<long double>(z[1]) + 1.0L;
}

// w2/wh = Z1/Z2 + 1, sun gear held.
std::optional<long double> RatioScheme2(const TToothNumbers &z) {
    if (z[2] == 0) {
        return std::nullopt;
    }
    return static_cast<long double>(z[1]) / static_cast<long double>(z[2]) + 1.0L;
}

// w1/w2 = -Z2/Z1, carrier held: the ring gear turns against the sun gear.
std::optional<long double> RatioScheme3(const TToothNumbers &z) {
    if (z[1] == 0) {
        return std::nullopt;
    }
    return -(static_cast<long double>(z[2]) / static_cast<long double>(z[1]));
}

}  // namespace

float EvaluateScheme1(TGearVariant &variant, const TRunSettings &settings, int assTol,
                      TRejection *rejection) {
    return EvaluateSingleRow(variant, settings, assTol, rejection, RatioScheme1);
}

float EvaluateScheme2(TGearVariant &variant, const TRunSettings &settings, int assTol,
                      TRejection *rejection) {
    return EvaluateSingleRow(variant, settings, assTol, rejection, RatioScheme2);
}

float EvaluateScheme3(TGearVariant &variant, const TRunSettings &settings, int assTol,
                      TRejection *rejection) {
    return EvaluateSingleRow(variant, settings, assTol, rejection, RatioScheme3);
}
