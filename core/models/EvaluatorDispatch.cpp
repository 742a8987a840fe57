// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>
#include <cstddef>

#include "core/models/Evaluators.h"

namespace {

// Indexed by scheme number 0 to 13; schemes 0, 8, 11 and 13 have no evaluator.
constexpr std::array<SchemeEvaluator, 14> kEvaluators = {
    nullptr,          EvaluateScheme1, EvaluateScheme2,      EvaluateScheme3,
    EvaluateScheme4,  EvaluateScheme5, EvaluateSchemes6And7, EvaluateSchemes6And7,
    nullptr,          EvaluateScheme9, EvaluateScheme10,     nullptr,
    EvaluateScheme12, nullptr,
};

}  // namespace

SchemeEvaluator EvaluatorOfScheme(int scheme) {
    if (scheme < 0 || scheme >= static_cast<int>(kEvaluators.size())) {
        return nullptr;
    }
    return kEvaluators[static_cast<std::size_t>(scheme)];
}

float EvaluateVariant(int scheme, TGearVariant &variant, const TRunSettings &settings, int assTol) {
    float ratio = 0.0f;
    if (const SchemeEvaluator evaluator = EvaluatorOfScheme(scheme)) {
        ratio = evaluator(variant, settings, assTol);
    }
    return ratio;
}
