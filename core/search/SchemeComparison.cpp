// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/search/SchemeComparison.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>

#include "core/models/Evaluators.h"
#include "core/models/SchemeCatalogue.h"
#include "core/results/ParetoFront.h"
#include "core/results/StatusLine.h"
#include "core/search/BatchSearch.h"
#include "core/search/DrawnTeeth.h"
#include "core/search/ExhaustiveSearch.h"
#include "core/search/VariantBuilder.h"
#include "core/system/WorkerThread.h"
#include "core/task/TaskControls.h"
#include "core/task/TaskFigures.h"
#include "core/text/NumberText.h"

namespace {

std::string Trimmed(const std::string &text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// A train chosen by one of its figures: that figure and its tooth numbers.
struct TChosenTrain {
    long double figure;
    TToothNumbers z;
};

void KeepLarger(std::optional<TChosenTrain> &kept, const std::optional<TChosenTrain> &later) {
    if (later && (!kept || later->figure > kept->figure)) kept = later;
}

void KeepSmaller(std::optional<TChosenTrain> &kept, const std::optional<TChosenTrain> &later) {
    if (later && (!kept || later->figure < kept->figure)) kept = later;
}

// The most efficient and the smallest train of some of a table's rows; of two alike, the earlier.
// Only the figures they are chosen by are kept: the texts are made of the two chosen trains alone.
struct TBestFigures {
    std::optional<TChosenTrain> mostEfficient;
    std::optional<TChosenTrain> smallest;

    // Keeps the better of these and a later row.
    void Keep(const TTaskFigures &figures, const std::array<int32_t, 5> &teeth) {
        TToothNumbers z;
        for (int wheel = 1; wheel <= 5; ++wheel) z[wheel] = teeth[static_cast<size_t>(wheel - 1)];
        const std::optional<TChoiceFigures> later = figures.ChoiceFiguresOf(z);
        if (!later) return;
        KeepLarger(mostEfficient, TChosenTrain{later->efficiency, z});
        KeepSmaller(smallest, TChosenTrain{later->diameterModules, z});
    }

    // The same with the best of later rows.
    void Keep(const TBestFigures &later) {
        KeepLarger(mostEfficient, later.mostEfficient);
        KeepSmaller(smallest, later.smallest);
    }
};

// Of every row of the table.
TBestFigures BestFiguresOf(const TTaskFigures &figures, const TResultsTable &table) {
    TBestFigures best;
    for (int k = 1; k <= table.DataRowCount(); ++k) best.Keep(figures, table.Row(k).z);
    return best;
}

// The best efficiency and the smallest diameter of all the table's trains, each with the text of
// its cell as the table computes it for that train.
void AddBestFigures(TSchemeComparisonRow &row, const TResultsTable &table, const TBestFigures &best,
                    const TTaskFigures &figures, char decimalSeparator) {
    const TFigureColumn *efficiencyColumn = table.FigureColumnOf(TFigure::Efficiency);
    const TFigureColumn *diameterColumn = table.FigureColumnOf(TFigure::DiameterModules);
    if (!efficiencyColumn || !diameterColumn || !best.mostEfficient) return;
    row.bestEfficiency = best.mostEfficient->figure;
    row.bestEfficiencyText =
        FigureText(figures.Of(best.mostEfficient->z), *efficiencyColumn, decimalSeparator);
    row.smallestDiameterModules = best.smallest->figure;
    row.smallestDiameterText = FigureText(figures.Of(best.smallest->z), *diameterColumn, decimalSeparator);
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

// One scheme's part of the comparison: a batch search in chunks, or an exhaustive search as one job.
// Each chunk's job also finds the best figures of the rows it adds, so that the merge only picks
// the best of the chunks, in their order.
struct TSchemeWork {
    TTask task;
    std::optional<TTaskFigures> figures;
    std::unique_ptr<TBatchSearchParts> parts;
    std::atomic<size_t> chunksLeft{0};
    std::vector<TBestFigures> chunkBest;
};

// The jobs of every scheme in one list, taken in turn by the threads of the pool: all chunks of the
// first scheme, then of the second, and so on, so that each run is done, merged and released early.
struct TJob {
    size_t scheme;  // index into the works
    size_t chunk;
};

class TComparisonPool {
  public:
    TComparisonPool(std::vector<TSchemeWork> &works, std::vector<TSchemeComparisonRow> &rows,
                    char decimalSeparator)
        : works_(works), rows_(rows), decimalSeparator_(decimalSeparator) {
        for (size_t k = 0; k < works_.size(); ++k) {
            const size_t chunks = works_[k].parts ? works_[k].parts->ChunkCount() : 1;
            works_[k].chunksLeft = chunks;
            works_[k].chunkBest.resize(chunks);
            for (size_t chunk = 0; chunk < chunks; ++chunk) jobs_.push_back({k, chunk});
        }
    }

    // The calling thread works too: threads in all.
    void Run(unsigned threads) {
        RunOnHelpers(std::min<size_t>(threads, jobs_.size()) - 1, [this](size_t) { Work(); });
    }

    // The first error of each run, in the order of the schemes.
    void RethrowFirstError() const {
        for (const std::exception_ptr &error : errors_) {
            if (error) std::rethrow_exception(error);
        }
    }

  private:
    void Work() {
        for (size_t next = nextJob_++; next < jobs_.size(); next = nextJob_++) Do(jobs_[next]);
    }

    void Do(const TJob &job) {
        TSchemeWork &work = works_[job.scheme];
        try {
            if (!work.parts) {
                rows_[job.scheme] = ExhaustiveRow(work.task);
                return;
            }
            TBestFigures &best = work.chunkBest[job.chunk];
            work.parts->EvaluateChunk(job.chunk, [&best, &work](const std::array<int32_t, 5> &teeth) {
                best.Keep(*work.figures, teeth);
            });
            // The thread that evaluated the last chunk of a run merges it.
            if (--work.chunksLeft == 0) MergeRun(work, rows_[job.scheme]);
        } catch (...) {
            const std::lock_guard lock(errorMutex_);
            std::exception_ptr &error = errors_[job.scheme];
            if (!error) error = std::current_exception();
        }
    }

    void MergeRun(TSchemeWork &work, TSchemeComparisonRow &row) const {
        const TBatchResult result = work.parts->Merge();
        work.parts.reset();
        row = RowOfRun(work.task.scheme, result.table, result.suitableCount, result.opt, result.optSuffix,
                       result.suitableCount, decimalSeparator_);
        TBestFigures best;
        for (const TBestFigures &chunkBest : work.chunkBest) best.Keep(chunkBest);
        if (row.best) AddBestFigures(row, result.table, best, *work.figures, decimalSeparator_);
    }

    TSchemeComparisonRow ExhaustiveRow(const TTask &task) const {
        const TExhaustiveResult result = RunExhaustiveSearch(task, decimalSeparator_, 1);
        TSchemeComparisonRow row = RowOfRun(task.scheme, result.table, result.rowCount, result.opt,
                                            result.optSuffix, result.suitableSets, decimalSeparator_);
        const TTaskFigures figures(task, TFigureSet::BalanceAndDiameter);
        if (row.best)
            AddBestFigures(row, result.table, BestFiguresOf(figures, result.table), figures,
                           decimalSeparator_);
        return row;
    }

    std::vector<TSchemeWork> &works_;
    std::vector<TSchemeComparisonRow> &rows_;
    const char decimalSeparator_;
    std::vector<TJob> jobs_;
    std::atomic<size_t> nextJob_{0};
    std::mutex errorMutex_;
    std::vector<std::exception_ptr> errors_ = std::vector<std::exception_ptr>(works_.size());
};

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
    const unsigned poolThreads = BatchThreadCount(threads);
    std::vector<TSchemeWork> works(schemes.size());
    for (size_t k = 0; k < schemes.size(); ++k) works[k].task = TaskWithScheme(project, schemes[k]);
    // The schemes' searches draw the same points: Qi is asked once for each.
    std::optional<TDrawnTeeth> drawn;
    if (!works.empty() && !works.front().task.exhaustive) {
        const TTask &task = works.front().task;
        drawn.emplace(VariantMappingOf(task), PointCountOfDepth(task.depth), poolThreads);
    }
    for (TSchemeWork &work : works) {
        if (work.task.exhaustive) continue;
        work.figures.emplace(work.task, TFigureSet::BalanceAndDiameter);
        // The comparison shows no counts of the points.
        work.parts = std::make_unique<TBatchSearchParts>(work.task, decimalSeparator, poolThreads,
                                                         TPointCounts::None, drawn ? &*drawn : nullptr);
    }
    std::vector<TSchemeComparisonRow> rows(schemes.size());
    TComparisonPool pool(works, rows, decimalSeparator);
    pool.Run(poolThreads);
    pool.RethrowFirstError();
    return rows;
}

std::string ComparisonText(const std::vector<TSchemeComparisonRow> &rows) {
    std::string text =
        "scheme\tfound\tnumber\tteeth\tI\tDI,%\tlargest\tbest_efficiency\tsmallest_diameter_modules\n";
    for (const TSchemeComparisonRow &row : rows) {
        text += IntToText(row.scheme) + "\t" + IntToText(row.suitableCount) + "\t";
        if (row.best) {
            std::string teeth;
            for (int k = 0; k < row.wheelCount; ++k) {
                teeth += (k == 0 ? "" : ",") + IntToText(row.best->z[static_cast<size_t>(k)]);
            }
            text += IntToText(row.best->number) + "\t" + teeth + "\t" + row.ratioText + "\t" +
                    row.deviationText + "\t" + IntToText(row.largestToothNumber) + "\t" +
                    row.bestEfficiencyText + "\t" + row.smallestDiameterText;
        } else {
            text += "\t\t\t\t\t\t";
        }
        text += "\n";
    }
    return text;
}
