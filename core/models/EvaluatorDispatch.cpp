// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/Evaluators.h"
#include "core/models/SchemeCatalogue.h"

SchemeEvaluator EvaluatorOfScheme(int scheme) {
    return IsSchemeNumber(scheme) ? SchemeInfo(scheme).evaluator : nullptr;
}

float EvaluateVariant(int scheme, TGearVariant &variant, const TRunSettings &settings, int assTol,
                      TRejection *rejection) {
    float ratio = 0.0f;
    if (const SchemeEvaluator evaluator = EvaluatorOfScheme(scheme)) {
        ratio = evaluator(variant, settings, assTol, rejection);
    }
    return ratio;
}
