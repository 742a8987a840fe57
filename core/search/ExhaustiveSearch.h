// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The search over every combination of the free tooth numbers (ExhaustiveEnumeration.h), as the
// second search mode beside the LPτ run: each suitable tooth set once, the rows in lexicographic
// order of the tooth numbers and numbered 1, 2, ... in that order. The table holds at most rowLimit
// rows; when more sets suit, it keeps the rowLimit nearest to u (of equal deviation the earlier in
// that order) and the count of all of them is kept beside it.
//
// The Z1 values are shared out over the threads; the sets of each are handed to the run when it is
// finished. Which sets a full table keeps does not depend on the order they come in, so the result is
// the same for every thread count.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "core/results/OptimumList.h"
#include "core/results/ResultsTable.h"
#include "core/search/ExhaustiveEnumeration.h"
#include "core/task/Task.h"

inline constexpr int32_t kExhaustiveRowLimit = 1048576;

struct TExhaustiveResult {
    TResultsTable table;   // prepared for the task's WheelCount
    int32_t rowCount = 0;  // the table's rows (SuitableCount)
    TOpt opt;              // numbers are the rows' ordinals
    std::string optSuffix;
    int64_t suitableSets = 0;  // every suitable set, also those beyond the table's limit
    int64_t combinations = 0;  // every combination of the free tooth numbers
    int64_t combinationsDone = 0;
    int freeWheels = 0;
    TEnumerationCounts counts;
    bool stopped = false;

    bool Capped() const { return suitableSets > rowCount; }
};

// Combinations done and all of them, from the calling thread now and then.
using TExhaustiveProgress = std::function<void(int64_t done, int64_t total)>;

// Throws TrobixError("Выберите схему!") when no scheme is chosen and the conversion error of the
// ratio text, as the LPτ run does. threads as for BatchThreadCount. When stop becomes true the run
// ends within a few milliseconds with the Z1 values finished by then (stopped set).
TExhaustiveResult RunExhaustiveSearch(const TTask &task, char decimalSeparator, unsigned threads,
                                      const TExhaustiveProgress &progress = {},
                                      const std::atomic<bool> *stop = nullptr,
                                      int32_t rowLimit = kExhaustiveRowLimit);

// The run's figures, one name=value line each: combinations (every combination of the free tooth
// numbers), evaluated (those tested by every condition), probed (evaluations made only to find the
// ranges), suitable (every suitable set), rows (the table's), and stopped=1 after Stop.
std::string ExhaustiveFigureLines(const TExhaustiveResult &result);

// The number of combinations the task's exhaustive search walks (its progress total).
int64_t ExhaustiveCombinationCount(const TTask &task, char decimalSeparator);
