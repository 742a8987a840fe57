// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A whole search run without a window, as Start runs it with the progress window on: one settings
// snapshot, nothing changes during the run. The points are evaluated on several threads by the same
// loop the window uses; the rows and the optimum list come out exactly as one thread gives them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/results/OptimumList.h"
#include "core/results/ResultsTable.h"
#include "core/search/SearchStats.h"
#include "core/system/WorkerThread.h"
#include "core/task/Task.h"

struct TBatchResult {
    TResultsTable table;  // prepared for the task's WheelCount, rows in the order found
    int32_t suitableCount = 0;
    TOpt opt;
    std::string optSuffix;
    TSearchStats stats;
};

// Throws TrobixError("Выберите схему!") when no scheme is chosen (task.scheme < 1), and the
// conversion error of the ratio text. threads as for BatchThreadCount; the result is the same for
// every count. progress, when set, is called from the calling thread now and then with the number of
// points done. Every run counts its points by first cause; missesCounted adds the alone counts and
// the nearest misses.
TBatchResult RunBatchSearch(const TTask &task, char decimalSeparator, unsigned threads,
                            const std::function<void(int32_t done, int32_t total)> &progress = {},
                            bool missesCounted = false);

class TBatchRun;
class TDrawnTeeth;

// What a run in parts counts of its points beside its rows: nothing (its stats stay empty), every
// point by first cause, or that and the alone counts and the nearest misses.
enum class TPointCounts : uint8_t { None, ByCause, ByCauseAndMisses };

// The same search in parts, for a caller that shares its threads among several runs: the chunks of
// points may be evaluated on any threads, in any order, each once; Merge, after the last, lists the
// rows in point order, so the result is RunBatchSearch's. threads sizes the chunks for a pool of that
// many threads. Throws as RunBatchSearch does, from the constructor.
class TBatchSearchParts {
  public:
    // drawn, when given and when it serves the task's points, gives the variants in place of Qi; it
    // must outlive the parts.
    TBatchSearchParts(const TTask &task, char decimalSeparator, unsigned threads,
                      TPointCounts counts = TPointCounts::ByCause, const TDrawnTeeth *drawn = nullptr);
    TBatchSearchParts(const TBatchSearchParts &) = delete;
    TBatchSearchParts &operator=(const TBatchSearchParts &) = delete;
    ~TBatchSearchParts();

    size_t ChunkCount() const;
    // Safe to call for different chunks at once. visit, when given, is then called with the tooth
    // numbers (Z1..Z5) of each suitable variant of the chunk, in point order: the rows the chunk
    // adds to the table.
    void EvaluateChunk(size_t index, const std::function<void(const std::array<int32_t, 5> &z)> &visit = {});
    TBatchResult Merge();

  private:
    TTask task_;
    std::function<void(int32_t, int32_t)> noProgress_;
    std::unique_ptr<TBatchRun> run_;
};

inline constexpr const char *kChooseSchemeText = "Выберите схему!";
