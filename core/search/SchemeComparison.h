// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// All schemes compared: the task of a project run for every scheme with an evaluator, each as the
// batch search of the same project with only its scheme number changed. The runs share one pool of
// threads: their chunks of points are the pool's jobs, each run merged by the thread that finishes its
// last chunk.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/files/ProjectFile.h"
#include "core/results/ResultsTable.h"
#include "core/task/Task.h"

struct TSchemeComparisonRow {
    int scheme = 0;
    int64_t suitableCount = 0;  // of a search over every combination: every suitable set
    // The variant the status line names after the run, as its table row holds it.
    std::optional<TResultRow> best;
    int32_t largestToothNumber = 0;
    int wheelCount = 0;
    std::string ratioText;  // I and DI,% as the table shows them; empty when nothing was found
    std::string deviationText;
    // Among all the scheme's suitable trains: the best efficiency and the smallest overall diameter
    // (in modules), as their table cells show them; empty when nothing was found.
    std::optional<long double> bestEfficiency;
    std::optional<long double> smallestDiameterModules;
    std::string bestEfficiencyText;
    std::string smallestDiameterText;
};

// The schemes that have an evaluator, in scheme order.
std::vector<int> EvaluatedSchemes();

// The task that loading the project with the scheme number changed gives.
TTask TaskWithScheme(const TProjectValues &project, int scheme);

// One row per evaluated scheme, each run in the project's search mode. threads as for
// BatchThreadCount (0: one per core), shared among the runs; a search over every combination is one
// job of the pool.
// Throws the first run's error (the conversion error of the ratio text, say).
std::vector<TSchemeComparisonRow> CompareSchemes(const TProjectValues &project, char decimalSeparator,
                                                 unsigned threads);

// The comparison as trobix-cli prints it: a header line, then per scheme the tab-separated scheme,
// variants found, best number, its tooth numbers joined by ",", ratio, DI,%, largest tooth number,
// then the best efficiency and the smallest diameter in modules of all its trains (empty fields where
// nothing was found).
std::string ComparisonText(const std::vector<TSchemeComparisonRow> &rows);
