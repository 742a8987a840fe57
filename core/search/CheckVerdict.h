// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why a variant gets the ratio it gets: the step that rejected it and by how much, in plain Russian,
// as the check windows show it beside the 0 and trobix-cli check --why prints it. The ratio itself
// is the one the check gives: the explanation only looks on.
#include <string>

#include "core/models/Evaluators.h"
#include "core/models/GearVariant.h"
#include "core/models/RunSettings.h"

struct TCheckVerdict {
    float ratio = 0.0f;
    TRejection rejection = TRejection::None;  // None with ratio 0: the ratio came out exactly 0
    TGearVariant variant;                     // after the evaluation: a completed tooth number filled in
    std::string text;                         // one or more lines, each ended by a line feed
};

// Evaluates a copy of the variant as drawn or typed and explains the result. u and the settings'
// window tell a passing variant whether it is suitable.
TCheckVerdict ExplainVariant(int scheme, const TGearVariant &variant, const TRunSettings &settings,
                             int assTol, long double u, char decimalSeparator);

// A number with the given count of decimals and the locale's separator.
std::string FixedText(long double value, int decimals, char decimalSeparator);
