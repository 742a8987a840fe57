// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/Evaluators.h"

#include <array>
#include <cstddef>

#include "core/models/AssemblyCondition.h"
#include "core/models/SatelliteLayout.h"
#include "core/models/SchemeCatalogue.h"

namespace {

// Builds, at compile time, the array that turns a scheme number into its evaluator, and runs the
// neighbourhood and assembly tests apart from the evaluators. The array is indexed by scheme
// number, not by table row, so place 0 and the places past the last scheme stay nullptr.
constexpr std::array<SchemeEvaluator, kEvaluatorPlaces> EvaluatorsOfTheSchemes() {
    std::array<SchemeEvaluator, kEvaluatorPlaces> evaluators{};
    for (const TSchemeInfo &scheme : scheme_table::kSchemes) {
        evaluators[static_cast<size_t>(scheme.number)] = scheme.evaluator;
    }
    return evaluators;
}

}  // namespace

// Strictly less, because numbering starts at 1: 13 schemes use indices 1 to 13 and need at least
// 14 places.
static_assert(kSchemeCount < kEvaluatorPlaces, "every scheme number has a place among the evaluators");
constinit const std::array<SchemeEvaluator, kEvaluatorPlaces> kSchemeEvaluators = EvaluatorsOfTheSchemes();

float CostlyTests(int scheme, const TGearVariant &variant, const TRunSettings &settings, int assTol,
                  float ratio, TRejection *rejection) {
    // Must come first: SchemeInfo below throws for a number outside the table, whereas this
    // returns 0.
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
