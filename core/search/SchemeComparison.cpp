// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/search/SchemeComparison.h"

#include <algorithm>
#include <exception>
#include <thread>

#include "core/models/Evaluators.h"
#include "core/models/SchemeCatalogue.h"
#include "core/results/ParetoFront.h"
#include "core/results/StatusLine.h"
#include "core/search/BatchSearch.h"
#include "core/search/ExhaustiveSearch.h"
#include "core/task/TaskControls.h"
#include "core/text/NumberText.h"

namespace {

std::string Trimmed(const std::string &text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// The variant the status line names first after a run: the first entry of the optimum list. found
// counts every suitable set of a search over every combination, also those its table could not hold.
TSchemeComparisonRow RowOfRun(int scheme, const TResultsTable &table, int32_t rowCount, const TOpt &opt,
                              const std::string &optSuffix, int64_t found, char decimalSeparator) {
    TSchemeComparisonRow row;
    row.scheme = scheme;
    row.suitableCount = found;
    row.wheelCount = table.WheelCount();
    int32_t optIndex = -1;
    const TStatusStep step = StepStatusLine(table, rowCount, opt, optSuffix, optIndex);
    if (step.currentRow < 1) return row;
    const TResultRow &best = table.Row(step.currentRow);
    row.best = best;
    row.largestToothNumber = LargestToothNumber(best, row.wheelCount);
    row.ratioText = Trimmed(table.CellText(row.wheelCount + 1, step.currentRow, decimalSeparator));
    row.deviationText = Trimmed(table.CellText(row.wheelCount + 2, step.currentRow, decimalSeparator));
    return row;
}

// The project's run of one scheme, in the project's search mode.
TSchemeComparisonRow CompareRun(const TProjectValues &project, int scheme, char decimalSeparator,
                                unsigned threads) {
    const TTask task = TaskWithScheme(project, scheme);
    if (task.exhaustive) {
        const TExhaustiveResult result = RunExhaustiveSearch(task, decimalSeparator, threads);
        return RowOfRun(scheme, result.table, result.rowCount, result.opt, result.optSuffix,
                        result.suitableSets, decimalSeparator);
    }
    const TBatchResult result = RunBatchSearch(task, decimalSeparator, threads);
    return RowOfRun(scheme, result.table, result.suitableCount, result.opt, result.optSuffix,
                    result.suitableCount, decimalSeparator);
}

unsigned ThreadsOfEachRun(unsigned threads, size_t runs) {
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    return std::max(1u, threads / static_cast<unsigned>(runs));
}

}  // namespace

std::vector<int> EvaluatedSchemes() {
    std::vector<int> schemes;
    for (int scheme = 1; scheme <= kSchemeCount; ++scheme) {
        if (EvaluatorOfScheme(scheme) != nullptr) schemes.push_back(scheme);
    }
    return schemes;
}

TTask TaskWithScheme(const TProjectValues &project, int scheme) {
    TProjectValues values = project;
    values.scheme = scheme;
    TTaskControls controls;
    ApplyProject(TProjectLines::FromBytes(FormatProject(values)), controls);
    return controls.Task();
}

std::vector<TSchemeComparisonRow> CompareSchemes(const TProjectValues &project, char decimalSeparator,
                                                 unsigned threads) {
    const std::vector<int> schemes = EvaluatedSchemes();
    std::vector<TSchemeComparisonRow> rows(schemes.size());
    std::vector<std::exception_ptr> errors(schemes.size());
    const unsigned threadsOfEach = ThreadsOfEachRun(threads, schemes.size());
    {
        std::vector<std::jthread> runs;
        runs.reserve(schemes.size());
        for (size_t k = 0; k < schemes.size(); ++k) {
            runs.emplace_back([&, k] {
                try {
                    rows[k] = CompareRun(project, schemes[k], decimalSeparator, threadsOfEach);
                } catch (...) {
                    errors[k] = std::current_exception();
                }
            });
        }
    }
    for (const std::exception_ptr &error : errors) {
        if (error) std::rethrow_exception(error);
    }
    return rows;
}

std::string ComparisonText(const std::vector<TSchemeComparisonRow> &rows) {
    std::string text = "scheme\tfound\tnumber\tteeth\tI\tDI,%\tlargest\n";
    for (const TSchemeComparisonRow &row : rows) {
        text += IntToText(row.scheme) + "\t" + IntToText(row.suitableCount) + "\t";
        if (row.best) {
            std::string teeth;
            for (int k = 0; k < row.wheelCount; ++k) {
                teeth += (k == 0 ? "" : ",") + IntToText(row.best->z[static_cast<size_t>(k)]);
            }
            text += IntToText(row.best->number) + "\t" + teeth + "\t" + row.ratioText + "\t" +
                    row.deviationText + "\t" + IntToText(row.largestToothNumber);
        } else {
            text += "\t\t\t\t";
        }
        text += "\n";
    }
    return text;
}
