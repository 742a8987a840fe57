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
#include "core/models/GearVariant.h"
#include "core/models/RunSettings.h"

using SchemeEvaluator = float (*)(TGearVariant &variant, const TRunSettings &settings, int assTol);

float EvaluateScheme1(TGearVariant &variant, const TRunSettings &settings, int assTol);
float EvaluateScheme2(TGearVariant &variant, const TRunSettings &settings, int assTol);
float EvaluateScheme3(TGearVariant &variant, const TRunSettings &settings, int assTol);
float EvaluateScheme4(TGearVariant &variant, const TRunSettings &settings, int assTol);
float EvaluateScheme5(TGearVariant &variant, const TRunSettings &settings, int assTol);
float EvaluateSchemes6And7(TGearVariant &variant, const TRunSettings &settings, int assTol);
float EvaluateScheme9(TGearVariant &variant, const TRunSettings &settings, int assTol);
float EvaluateScheme10(TGearVariant &variant, const TRunSettings &settings, int assTol);
float EvaluateScheme12(TGearVariant &variant, const TRunSettings &settings, int assTol);

// The evaluator of a scheme number from the table of schemes; nullptr for a scheme without one and
// for any number that is not a scheme.
SchemeEvaluator EvaluatorOfScheme(int scheme);

// Ratio of the variant under the scheme; 0 for a scheme without an evaluator.
float EvaluateVariant(int scheme, TGearVariant &variant, const TRunSettings &settings, int assTol);
