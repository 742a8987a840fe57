// SPDX-License-Identifier: GPL-3.0-or-later
// The two-row schemes 4, 5, 6 and 7, 9, 10 and 12. Each evaluator runs the steps in their fixed
// order (completion, range check, limits, neighbourhood, ratio, assembly) and stops at the first
// rejection; a completed tooth number stays in the variant even when a later step rejects it.
#include <bit>
#include <cstdint>
#include <optional>

#include "core/models/AssemblyCondition.h"
#include "core/models/CommonConditions.h"
#include "core/models/Evaluators.h"
#include "core/models/SatelliteLayout.h"

namespace {

long double Extended(int64_t exact) { return static_cast<long double>(exact); }

// The completion of StoreRowCompletion with modules other than 1, kept out of line so that the
// evaluators need no registers for its x87 steps on their way through the common case.
[[gnu::noinline]] bool StoreFactoredRowCompletion(int32_t &tooth, uint8_t moduleMode, float moduleAbove,
                                                  int64_t bracket, float moduleBelow, int64_t addend) {
    const long double factorBelow = RowFactor(moduleMode, moduleBelow);
    if (factorBelow == 0.0L) {
        return false;
    }
    return StoreTruncatedTooth(
        tooth, RowFactor(moduleMode, moduleAbove) * Extended(bracket) / factorBelow + Extended(addend));
}

// Completes tooth as Trunc(F(above)*bracket/F(below) + addend), F being the row factor of a module,
// the whole expression in extended precision and truncated toward zero; false when F(below) is 0 or
// the result does not fit the field. Modules of 1, as every variant has them, make both factors
// exactly 1 in either module mode, and the expression is then bracket + addend exactly (both below
// 2^34, well inside the 64-bit significand): the integers give the same tooth without the x87 steps.
bool StoreRowCompletion(int32_t &tooth, uint8_t moduleMode, float moduleAbove, int64_t bracket,
                        float moduleBelow, int64_t addend) {
    // 1.0f has one bit pattern: comparing the bits needs none of the float comparison's steps for NaN.
    constexpr uint32_t kOne = std::bit_cast<uint32_t>(1.0f);
    if (std::bit_cast<uint32_t>(moduleAbove) == kOne && std::bit_cast<uint32_t>(moduleBelow) == kOne) {
        return StoreCompletedTooth(tooth, bracket + addend);
    }
    return StoreFactoredRowCompletion(tooth, moduleMode, moduleAbove, bracket, moduleBelow, addend);
}

bool InToothRange(int32_t tooth, int32_t zmax) { return tooth >= 1 && tooth <= zmax; }

// dividend/divisor in extended precision; empty for a zero divisor.
std::optional<long double> Quotient(int64_t dividend, int64_t divisor) {
    if (divisor == 0) {
        return std::nullopt;
    }
    return Extended(dividend) / Extended(divisor);
}

// The quotient q that must not be 1, rounded to a float before the ratio is formed from it.
std::optional<float> QuotientOtherThanOne(int64_t dividend, int64_t divisor) {
    const std::optional<long double> q = Quotient(dividend, divisor);
    if (!q) {
        return std::nullopt;
    }
    const float rounded = static_cast<float>(*q);
    if (rounded == 1.0f) {
        return std::nullopt;
    }
    return rounded;
}

float AfterAssembly(const TGearVariant &variant, const TRunSettings &settings, int assTol, float ratio,
                    TRejection *rejection) {
    if (settings.Assembly && !AssemblyTestTwoRow(variant, ratio, assTol)) {
        return Rejected(rejection, TRejection::Assembly);
    }
    return ratio;
}

// The steps of schemes 9 and 10 after their limits, which differ only in their layout: whether the
// satellites of a pair can mesh each other at all, the row and pair tests, the ratio 1 + Z2/Z1 and
// the assembly test. The first step is made with the neighbourhood off too (and with one satellite):
// switching off the clearance between neighbours does not make a pair that cannot mesh buildable.
float PairSchemeAfterLimits(int scheme, const TGearVariant &variant, const TRunSettings &settings, int assTol,
                            TRejection *rejection) {
    if (!PairCanMesh(*SatelliteLayoutOf(scheme, variant.Z), variant.Z)) {
        return Rejected(rejection, TRejection::PairCannotMesh);
    }
    if (settings.Nbh && !NeighbourhoodPasses(scheme, variant, settings.HalfGap)) {
        return Rejected(rejection, TRejection::Neighbourhood);
    }
    const std::optional<long double> quotient = Quotient(variant.Z[2], variant.Z[1]);
    if (!quotient) {
        return Rejected(rejection, TRejection::Ratio);
    }
    return AfterAssembly(variant, settings, assTol, static_cast<float>(1.0L + *quotient), rejection);
}

// The steps of schemes 4 and 5 after their internal-gearing limits, which differ only in the sign of
// the quotient q = Z2*Z3/(Z1*Z4): scheme 4's ratio is 1 + q, scheme 5's 1 - q (exactly 0 when
// Z2*Z3 = Z1*Z4, which the caller treats as rejected).
[[gnu::always_inline]] inline float Schemes4And5AfterLimits(int scheme, const TGearVariant &variant,
                                                            const TRunSettings &settings, int assTol,
                                                            TRejection *rejection) {
    const TToothNumbers &z = variant.Z;
    if (settings.Nbh && !NeighbourhoodPasses(scheme, variant, settings.HalfGap)) {
        return Rejected(rejection, TRejection::Neighbourhood);
    }
    const std::optional<long double> quotient = Quotient(int64_t{z[2]} * z[3], int64_t{z[1]} * z[4]);
    if (!quotient) {
        return Rejected(rejection, TRejection::Ratio);
    }
    const long double ratio = scheme == 4 ? 1.0L + *quotient : 1.0L - *quotient;
    return AfterAssembly(variant, settings, assTol, static_cast<float>(ratio), rejection);
}

// Few variants of scheme 4 pass its limits: its steps after them are out of line, so that the
// evaluator saves no registers for a variant rejected before them. Most variants of scheme 5, whose
// limits ask less, go on to them, and it keeps them inline.
[[gnu::noinline]] float Scheme4AfterLimits(const TGearVariant &variant, const TRunSettings &settings,
                                           int assTol, TRejection *rejection) {
    return Schemes4And5AfterLimits(4, variant, settings, assTol, rejection);
}

}  // namespace

float EvaluateScheme4(TGearVariant &variant, const TRunSettings &settings, int assTol,
                      TRejection *rejection) {
    TToothNumbers &z = variant.Z;
    if (settings.ComAx && !StoreRowCompletion(z[3], settings.ModuleMode, variant.Module2,
                                              int64_t{z[2]} - z[4], variant.Module1, -int64_t{z[1]})) {
        return Rejected(rejection, TRejection::Coaxiality);
    }
    if (!InToothRange(z[3], settings.Zmax)) {
        return Rejected(rejection, TRejection::Zmax);
    }
    if (settings.InZ && !(RingTeethAllowed(z[2]) && SatelliteTeethAllowed(z[3]) &&
                          SatelliteTeethAllowed(z[4]) && RingOverSatelliteAllowed(z[2], z[4]))) {
        return Rejected(rejection, TRejection::Limits);
    }
    return Scheme4AfterLimits(variant, settings, assTol, rejection);
}

float EvaluateScheme5(TGearVariant &variant, const TRunSettings &settings, int assTol,
                      TRejection *rejection) {
    TToothNumbers &z = variant.Z;
    if (settings.ComAx && !StoreRowCompletion(z[3], settings.ModuleMode, variant.Module2,
                                              int64_t{z[2]} + z[4], variant.Module1, -int64_t{z[1]})) {
        return Rejected(rejection, TRejection::Coaxiality);
    }
    if (!InToothRange(z[3], settings.Zmax)) {
        return Rejected(rejection, TRejection::Zmax);
    }
    if (settings.InZ && !(SatelliteTeethAllowed(z[3]) && SatelliteTeethAllowed(z[4]))) {
        return Rejected(rejection, TRejection::Limits);
    }
    return Schemes4And5AfterLimits(5, variant, settings, assTol, rejection);
}

float EvaluateSchemes6And7(TGearVariant &variant, const TRunSettings &settings, int assTol,
                           TRejection *rejection) {
    TToothNumbers &z = variant.Z;
    if (settings.ComAx && !StoreRowCompletion(z[2], settings.ModuleMode, variant.Module1,
                                              int64_t{z[1]} - z[4], variant.Module2, z[3])) {
        return Rejected(rejection, TRejection::Coaxiality);
    }
    // No upper bound here: a completed Z2 above Zmax stands.
    if (z[2] < 1) {
        return Rejected(rejection, TRejection::Zmax);
    }
    // The completion makes both rows reach one axle, but only ring gears larger than their
    // satellites leave the axle room: Z1 > Z4 (and so Z2 > Z3). Without the internal-gearing limits
    // and the neighbourhood tests nothing else asks for it.
    if (settings.ComAx && FirstRowThatCannotMesh(*SatelliteLayoutOf(6, z), z)) {
        return Rejected(rejection, TRejection::RowNotCoaxial);
    }
    if (settings.InZ && !(RingTeethAllowed(z[2]) && RingTeethAllowed(z[1]) && SatelliteTeethAllowed(z[3]) &&
                          SatelliteTeethAllowed(z[4]) && RingOverSatelliteAllowed(z[2], z[3]) &&
                          RingOverSatelliteAllowed(z[1], z[4]))) {
        return Rejected(rejection, TRejection::Limits);
    }
    if (settings.Nbh && !NeighbourhoodPasses(6, variant, settings.HalfGap)) {
        return Rejected(rejection, TRejection::Neighbourhood);
    }
    const std::optional<float> q = QuotientOtherThanOne(int64_t{z[1]} * z[3], int64_t{z[2]} * z[4]);
    if (!q) {
        return Rejected(rejection, TRejection::Ratio);
    }
    return AfterAssembly(variant, settings, assTol, static_cast<float>(1.0L / (1.0L - *q)), rejection);
}

float EvaluateScheme9(TGearVariant &variant, const TRunSettings &settings, int assTol,
                      TRejection *rejection) {
    const TToothNumbers &z = variant.Z;
    if (settings.InZ && !(SatelliteTeethAllowed(z[3]) && SatelliteTeethAllowed(z[4]))) {
        return Rejected(rejection, TRejection::Limits);
    }
    return PairSchemeAfterLimits(9, variant, settings, assTol, rejection);
}

float EvaluateScheme10(TGearVariant &variant, const TRunSettings &settings, int assTol,
                       TRejection *rejection) {
    const TToothNumbers &z = variant.Z;
    if (settings.InZ && !(RingTeethAllowed(z[2]) && RingTeethAllowed(z[1]) && SatelliteTeethAllowed(z[3]) &&
                          SatelliteTeethAllowed(z[4]))) {
        return Rejected(rejection, TRejection::Limits);
    }
    return PairSchemeAfterLimits(10, variant, settings, assTol, rejection);
}

float EvaluateScheme12(TGearVariant &variant, const TRunSettings &settings, int assTol,
                       TRejection *rejection) {
    TToothNumbers &z = variant.Z;
    if (settings.ComAx &&
        !StoreRowCompletion(z[2], settings.ModuleMode, variant.Module1,
                            2 * int64_t{z[3]} - z[1] - 3 * int64_t{z[4]}, variant.Module2, z[5])) {
        return Rejected(rejection, TRejection::Coaxiality);
    }
    if (!InToothRange(z[2], settings.Zmax)) {
        return Rejected(rejection, TRejection::Zmax);
    }
    // The completion of Z2 takes the first row as coaxial, so with coaxiality asked for it must be:
    // satellite 4 meshes sun gear 1 and ring gear 3 from one axle only when Z3 = Z1 + 2*Z4. The three
    // wheels share one module, so this holds in module mode too.
    if (settings.ComAx && FirstRowThatCannotMesh(*SatelliteLayoutOf(12, z), z)) {
        return Rejected(rejection, TRejection::RowNotCoaxial);
    }
    if (settings.InZ && !(RingTeethAllowed(z[2]) && RingTeethAllowed(z[3]) && SatelliteTeethAllowed(z[4]) &&
                          SatelliteTeethAllowed(z[5]))) {
        return Rejected(rejection, TRejection::Limits);
    }
    if (settings.Nbh && !NeighbourhoodPasses(12, variant, settings.HalfGap)) {
        return Rejected(rejection, TRejection::Neighbourhood);
    }
    const std::optional<float> q = QuotientOtherThanOne(int64_t{z[3]} * z[5], int64_t{z[2]} * z[4]);
    const std::optional<long double> sunQuotient = Quotient(z[3], z[1]);
    if (!q || !sunQuotient) {
        return Rejected(rejection, TRejection::Ratio);
    }
    // p = -Z3/Z1 is stored as a float before it enters the ratio, like q.
    const float p = static_cast<float>(-*sunQuotient);
    return AfterAssembly(variant, settings, assTol, static_cast<float>((1.0L - p) / (1.0L - *q)), rejection);
}
