// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The state of a search run, as the main window keeps it between runs, and the two steps that every
// host of the search loop shares: starting a run and listing a suitable variant. The window and the
// batch search both go through them, so the rows and the optimum list come out the same.
#include <cstdint>
#include <string>

#include "core/models/GearVariant.h"
#include "core/models/RunSettings.h"
#include "core/results/OptimumList.h"
#include "core/results/ResultsTable.h"
#include "core/search/SearchStats.h"
#include "core/task/Task.h"

struct TSearchState {
    int32_t PointCount =
        int32_t{1} << kDepthInput.startValue;  // 2^Depth; follows the depth input, not reset by a run
    int32_t PointIndex = 0;                    // the point being processed
    int32_t SuitableCount = 0;
    bool StopRequested = false;
    TRunSettings Settings;  // the shared snapshot: the check windows may refresh it during a run
    TOpt Opt;
    std::string OptSuffix;
    TSearchStats Stats;  // every figure of the run, the nearest misses included
};

// The run's first steps: prepares the table for the task's WheelCount and records the task in it,
// takes the settings snapshot (throws the conversion error of the ratio text, with the table already
// prepared), clears Stop, the count, the optimum list and the figures. PointCount is left alone.
void BeginSearch(TSearchState &state, TResultsTable &table, const TTask &task, char decimalSeparator);

// The text of u read again for the deviation of a suitable variant: the conversion error when it is
// not a number, does not fit in a float, or is 0 (the percentage divides by it).
long double ParseDeviationBase(const std::string &ratioText, char decimalSeparator);

// A suitable variant: counts it, computes D and DI from u (not 0), appends its row and updates the
// optimum list.
void ListSuitableVariant(TSearchState &state, TResultsTable &table, long double u, int32_t pointIndex,
                         const TGearVariant &variant, float ratio);
