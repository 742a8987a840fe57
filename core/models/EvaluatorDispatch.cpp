// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/Evaluators.h"

#include "core/models/AssemblyCondition.h"
#include "core/models/SatelliteLayout.h"
#include "core/models/SchemeCatalogue.h"

// Read from the table itself rather than through SchemeInfo, which checks again and may throw: the
// search dispatches at every point.
SchemeEvaluator EvaluatorOfScheme(int scheme) {
    return IsSchemeNumber(scheme) ? scheme_table::kSchemes[static_cast<size_t>(scheme - 1)].evaluator
                                  : nullptr;
}

float EvaluateVariant(int scheme, TGearVariant &variant, const TRunSettings &settings, int assTol,
                      TRejection *rejection) {
    float ratio = 0.0f;
    if (const SchemeEvaluator evaluator = EvaluatorOfScheme(scheme)) {
        ratio = evaluator(variant, settings, assTol, rejection);
    }
    return ratio;
}

float CostlyTests(int scheme, const TGearVariant &variant, const TRunSettings &settings, int assTol,
                  float ratio, TRejection *rejection) {
    if (EvaluatorOfScheme(scheme) == nullptr) return 0.0f;
    if (settings.Nbh && !NeighbourhoodPasses(scheme, variant, settings.HalfGap)) {
        return Rejected(rejection, TRejection::Neighbourhood);
    }
    // The single-row schemes (three wheels) assemble by their tooth sum, the two-row ones by the ratio.
    const bool singleRow = SchemeInfo(scheme).wheelCount == 3;
    if (settings.Assembly &&
        !(singleRow ? AssemblyTestSingleRow(variant, assTol) : AssemblyTestTwoRow(variant, ratio, assTol))) {
        return Rejected(rejection, TRejection::Assembly);
    }
    return ratio;
}
