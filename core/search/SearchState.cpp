// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/search/SearchState.h"

#include "core/search/RatioWindow.h"
#include "core/search/RunSettingsSnapshot.h"
#include "core/text/NumberText.h"
#include "core/text/TrobixError.h"

// Starts a run on the shared state and then records its suitable variants one by one. BeginSearch
// must come first: it prepares the table for the task and resets the count and the optimum list,
// which ListSuitableVariant then advances together with the rows. ParseDeviationBase supplies the
// nonzero u that the listing divides by.
void BeginSearch(TSearchState &state, TResultsTable &table, const TTask &task, char decimalSeparator) {
    table.Prepare(task.wheelCount);
    table.SetComputedTask(task);
    // A point lists at most one row.
    table.ReserveRows(PointCountOfDepth(task.depth));
    // A ratio text that does not convert throws here, while the counts and optimum list of the
    // previous run are still in state.
    state.Settings = TakeRunSettings(task, decimalSeparator);
    state.StopRequested = false;
    state.SuitableCount = 0;
    state.PointIndex = 0;
    ResetOpt(state.Opt, state.OptSuffix);
    // The snapshot has just read the same text.
    state.Stats = StartStats(ParseRatio(task.ratioText, decimalSeparator), true);
}

long double ParseDeviationBase(const std::string &ratioText, char decimalSeparator) {
    const long double u = ParseRatio(ratioText, decimalSeparator);
    if (u == 0.0L) throw TrobixError(InvalidFloatText(ratioText));
    return u;
}

void ListSuitableVariant(TSearchState &state, TResultsTable &table, long double u, int32_t pointIndex,
                         const TGearVariant &variant, float ratio) {
    ++state.SuitableCount;
    const float deviation = Deviation(u, ratio);
    TResultRow row;
    row.number = pointIndex;
    // Z counts wheels from 1 and the row from 0, so wheel 5 lands in z[4].
    for (int wheel = 1; wheel <= 5; ++wheel) row.z[wheel - 1] = variant.Z[wheel];
    row.ratio = ratio;
    row.deviationHundredths = static_cast<double>(DeviationHundredths(deviation, u));
    table.AppendRow(row);
    UpdateOpt(state.Opt, state.OptSuffix, deviation, pointIndex);
}
