// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The evaluators of the schemes and the dispatch from scheme number to evaluator.
//
// Each evaluator may complete one dependent tooth number in the variant (coaxiality), tests the
// switched-on conditions in a fixed order and returns the ratio rounded to a float, or 0 when the
// variant is rejected. Rejection is never an error. assTol is the assembly precision in decimal
// places (2 to 16), read by the caller for every evaluation.
//
// A completed tooth number is written into the variant before any test, so it stays there when a
// later step rejects the variant. Tooth numbers typed by the user are unrestricted, so the
// evaluators also reject (never wrap or divide by zero) when a completion does not fit the 32-bit
// field (the field then keeps its value), when a ratio or completion divisor is zero, and when the
// neighbourhood or assembly test meets nw = 0.
//
// An evaluator given a TRejection also writes there the step that rejected the variant (and leaves
// it alone when the variant passes); without one it does exactly the same work and no more.
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/models/GearVariant.h"
#include "core/models/RunSettings.h"

// The steps that can reject a variant, in the order the evaluators make them.
enum class TRejection : uint8_t {
    None,            // not rejected
    Coaxiality,      // the completed tooth number does not fit, or its divisor is zero
    Zmax,            // the completed tooth number lies outside 1..Zmax (the schemes that bound it)
    RowNotCoaxial,   // with coaxiality on, a row's satellite cannot mesh its central wheels from one axle
    Limits,          // the internal-gearing limits
    PairCannotMesh,  // the satellites of a pair cannot mesh each other (whether or not Nbh is on)
    Neighbourhood,   // a neighbourhood test
    Ratio,           // the ratio is undefined (a zero divisor, a quotient of exactly 1) or exactly 0
    Assembly,        // the assembly test
};

using SchemeEvaluator = float (*)(TGearVariant &variant, const TRunSettings &settings, int assTol,
                                  TRejection *rejection);

float EvaluateScheme1(TGearVariant &variant, const TRunSettings &settings, int assTol,
                      TRejection *rejection = nullptr);
float EvaluateScheme2(TGearVariant &variant, const TRunSettings &settings, int assTol,
                      TRejection *rejection = nullptr);
float EvaluateScheme3(TGearVariant &variant, const TRunSettings &settings, int assTol,
                      TRejection *rejection = nullptr);
float EvaluateScheme4(TGearVariant &variant, const TRunSettings &settings, int assTol,
                      TRejection *rejection = nullptr);
float EvaluateScheme5(TGearVariant &variant, const TRunSettings &settings, int assTol,
                      TRejection *rejection = nullptr);
float EvaluateSchemes6And7(TGearVariant &variant, const TRunSettings &settings, int assTol,
                           TRejection *rejection = nullptr);
float EvaluateScheme9(TGearVariant &variant, const TRunSettings &settings, int assTol,
                      TRejection *rejection = nullptr);
float EvaluateScheme10(TGearVariant &variant, const TRunSettings &settings, int assTol,
                       TRejection *rejection = nullptr);
float EvaluateScheme12(TGearVariant &variant, const TRunSettings &settings, int assTol,
                       TRejection *rejection = nullptr);

// Scheme numbers below this have a place in kSchemeEvaluators (the table of schemes checks that
// every scheme has one).
inline constexpr int kEvaluatorPlaces = 16;

// The evaluator of every scheme number below kEvaluatorPlaces, taken from the table of schemes:
// nullptr for a scheme without one and for a number that is not a scheme. Readable here, so that
// the dispatch at every point of a search costs no call of its own (its functions below are always
// inlined, in a size-optimised build too).
extern const std::array<SchemeEvaluator, kEvaluatorPlaces> kSchemeEvaluators;

// The evaluator of a scheme number from the table of schemes; nullptr for a scheme without one and
// for any number that is not a scheme.
[[gnu::always_inline]] inline SchemeEvaluator EvaluatorOfScheme(int scheme) {
    return scheme >= 0 && scheme < kEvaluatorPlaces ? kSchemeEvaluators[static_cast<size_t>(scheme)]
                                                    : nullptr;
}

// Ratio of the variant under the scheme; 0 for a scheme without an evaluator.
[[gnu::always_inline]] inline float EvaluateVariant(int scheme, TGearVariant &variant,
                                                    const TRunSettings &settings, int assTol,
                                                    TRejection *rejection = nullptr) {
    const SchemeEvaluator evaluator = EvaluatorOfScheme(scheme);
    return evaluator != nullptr ? evaluator(variant, settings, assTol, rejection) : 0.0f;
}

// The neighbourhood and assembly tests of a scheme's evaluator alone, for a variant that its other
// steps passed (as they completed it) with this ratio: the ratio when both pass, else 0 with the
// step, the neighbourhood first. Neither test changes the variant or the ratio, so the evaluation
// with the two tests on gives exactly what the evaluation with them off followed by these gives: the
// search tests its window in between and evaluates each point once. 0 for a scheme without an
// evaluator.
float CostlyTests(int scheme, const TGearVariant &variant, const TRunSettings &settings, int assTol,
                  float ratio, TRejection *rejection = nullptr);

// The settings of the cheap steps: these with the neighbourhood and assembly tests off, the steps that
// every point of a search goes through before its window is tested (CostlyTests makes the other two).
inline TRunSettings CheapStepsSettings(const TRunSettings &settings) {
    TRunSettings cheap = settings;
    cheap.Nbh = false;
    cheap.Assembly = false;
    return cheap;
}

// The evaluation under CheapStepsSettings(settings).
[[gnu::always_inline]] inline float EvaluateCheapSteps(int scheme, TGearVariant &variant,
                                                       const TRunSettings &settings, int assTol,
                                                       TRejection *rejection = nullptr) {
    if (!settings.Nbh && !settings.Assembly)
        return EvaluateVariant(scheme, variant, settings, assTol, rejection);
    return EvaluateVariant(scheme, variant, CheapStepsSettings(settings), assTol, rejection);
}

// Writes the step into rejection when there is one and returns the ratio of a rejected variant, 0.
inline float Rejected(TRejection *rejection, TRejection step) {
    if (rejection != nullptr) *rejection = step;
    return 0.0f;
}
