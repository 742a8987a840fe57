// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/results/StatusLine.h"

#include <algorithm>
#include <vector>

#include "core/text/NumberText.h"

namespace {

// Builds the two panel texts of the status line and steps through the optimum list, one entry a
// call. The caller holds the position, optIndex, between calls: StepStatusLine advances it,
// NamedOptimum looks up the entry without moving it. The table is only read; the row to select
// goes back in the result.
const char *const kRowClosing = ")";

// "Полный перебор", with the rows kept when the table holds fewer than every suitable set.
std::string ExhaustiveOpening(int32_t rows, int64_t suitableSets) {
    std::string text = kExhaustiveText;
    if (suitableSets > rows) text += kKeptOpening + IntToText(rows) + kKeptClosing;
    return text;
}

}  // namespace

int32_t NamedOptimum(const TOpt &opt, int32_t optIndex) {
    const std::vector<int32_t> optima = OptimumNumbers(opt);
    if (optIndex < 0 || optIndex >= static_cast<int32_t>(optima.size())) return 0;
    return optima[static_cast<size_t>(optIndex)];
}

TStatusStep StepStatusLine(const TResultsTable &table, int32_t suitableCount, const TOpt &opt,
                           const std::string &optSuffix, int32_t &optIndex, int64_t suitableSets) {
    TStatusStep step;
    const bool exhaustive = table.FromExhaustiveSearch();
    // Needed before the texts: once -1 becomes the row count, ExhaustiveOpening adds no kept
    // count.
    if (suitableSets < 0) suitableSets = suitableCount;
    if (suitableCount < 1) {
        step.panel0 = kNoSuitableText;
        if (exhaustive) step.panel1 = std::string(kExhaustiveText);
        return step;
    }
    step.panel0 = kSuitableCountText + IntToText(exhaustive ? suitableSets : suitableCount);
    const int32_t entryCount = std::min<int32_t>(opt.Count, static_cast<int32_t>(opt.Num.size()));
    // An empty list leaves optIndex and panel 1 as they were.
    if (entryCount < 1) return step;
    ++optIndex;
    // With 3 entries, 2 steps to 3 and wraps to 0; -1 steps to 0, the first entry.
    if (optIndex < 0 || optIndex > entryCount - 1) optIndex = 0;
    const int32_t number = opt.Num[static_cast<size_t>(optIndex)];
    // Looked up each time, so the row follows the variant through sorting and row moves.
    const int row = table.RowOfVariant(number);
    step.panel1 = kOptimumText + IntToText(number) + kRowOpening + IntToText(row) + kRowClosing + optSuffix;
    if (exhaustive)
        step.panel1 = ExhaustiveOpening(suitableCount, suitableSets) + kExhaustiveOpening + *step.panel1;
    step.currentRow = row;
    return step;
}
