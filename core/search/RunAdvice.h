// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The run's figures told in plain Russian: which step removed most points, the nearest misses and
// what to change to get them, as the results page shows them after a run.
#include <string>
#include <vector>

#include "core/search/SearchStats.h"
#include "core/task/Task.h"

// What the panel lists under a nearest miss: the text and the variant a click opens (0: none).
struct TAdviceLine {
    std::string text;
    int32_t variantNumber = 0;
};

// A cause in plain Russian, as the panel names it.
const char *CauseText(TCause cause);

// The smallest tolerance di (in whole per cent, up to 100) whose window holds the ratio; 0 when
// even 100 does not.
int32_t ToleranceHolding(const TTask &task, float ratio, char decimalSeparator);

// The lines: the main first cause, then for the window and each switchable condition its nearest
// miss and the change that gives it.
std::vector<TAdviceLine> RunAdvice(const TSearchStats &stats, const TTask &task, char decimalSeparator);

// "Z = 33, 98, 32, i = 4,0918": the scheme's tooth numbers and the ratio to four decimals.
std::string VariantSummary(const TNearestMiss &miss, int wheelCount, char decimalSeparator);
