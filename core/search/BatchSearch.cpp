// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/search/BatchSearch.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "core/search/DrawnTeeth.h"
#include "core/search/RunSettingsSnapshot.h"
#include "core/search/SearchLoop.h"
#include "core/search/SearchState.h"
#include "core/search/VariantBuilder.h"
#include "core/system/WorkerThread.h"
#include "core/text/TrobixError.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kProgressInterval = std::chrono::milliseconds(100);
constexpr int32_t kSmallestChunk = 256;
constexpr int32_t kLargestChunk = 8192;
constexpr unsigned kSharesPerThread = 4;

// What a worker keeps of a suitable variant until the rows are listed in point order.
struct TFoundVariant {
    int32_t point;
    std::array<int32_t, 5> z;
    float ratio;
};

// The batch host: nothing changes during the run, nobody stops or cancels it. The inputs read at
// every point are copies on the worker's own stack, away from the lines the merge writes. Without
// Counted it has no figures to count into, and the loop makes no step for them; with Drawn it takes
// the points' tooth numbers from those drawn beforehand.
template <bool Counted, bool Drawn>
class TCollectingHost {
  public:
    TCollectingHost(const TTask &task, const TVariantMapping &mapping, const TRunSettings &settings,
                    const TDrawnTeeth *drawn, std::vector<TFoundVariant> &found, TSearchStats &stats)
        : scheme_(task.scheme),
          assTol_(task.assTol),
          mapping_(mapping),
          settings_(settings),
          cheapSettings_(CheapStepsSettings(settings)),
          drawn_(drawn),
          found_(found),
          stats_(stats) {}

    void DispatchPendingEvents() {}
    const TVariantMapping &Mapping() const { return mapping_; }
    bool CancelRequested() const { return false; }
    int Scheme() const { return scheme_; }
    const TRunSettings &Settings() const { return settings_; }
    const TRunSettings &CheapSettings() const { return cheapSettings_; }
    int AssTol() const { return assTol_; }
    void PointDone(int32_t) {}
    bool StopRequested() const { return false; }
    TSearchStats *Stats() requires Counted { return &stats_; }
    void DrawVariant(int32_t point, TGearVariant &variant) const requires Drawn {
        drawn_->Place(point, mapping_, variant);
    }

    void Suitable(int32_t point, const TGearVariant &variant, float ratio) {
        TFoundVariant entry{point, {}, ratio};
        for (int wheel = 1; wheel <= 5; ++wheel) entry.z[wheel - 1] = variant.Z[wheel];
        found_.push_back(entry);
    }

  private:
    int scheme_;
    int assTol_;
    TVariantMapping mapping_;
    TRunSettings settings_;
    TRunSettings cheapSettings_;
    const TDrawnTeeth *drawn_;
    std::vector<TFoundVariant> &found_;
    TSearchStats &stats_;
};

// What the evaluation of a chunk's points gives.
struct TChunkWork {
    std::vector<TFoundVariant> found;
    TSearchStats stats;
};

// A chunk's work is kept by the first evaluation to end (kKeeping while it is stored), then read by
// the merge (kDone).
enum TChunkState : int { kOpen, kKeeping, kDone };

struct TChunk {
    int32_t first = 0;
    int32_t last = 0;
    TChunkWork work;
    std::atomic<int> state{kOpen};
};

struct TPointRange {
    int32_t first;
    int32_t last;
};

// Each chunk takes a share of the points still left: the first chunks are large (few claims and
// merges), the last ones small, so that the threads run out of work nearly together.
std::vector<TChunk> SplitIntoChunks(int32_t pointCount, unsigned threads) {
    const auto shares = static_cast<int32_t>(threads * kSharesPerThread);
    std::vector<TPointRange> ranges;
    for (int32_t first = 1; first <= pointCount;) {
        const int32_t size =
            std::clamp<int32_t>((pointCount - first + 1) / shares, kSmallestChunk, kLargestChunk);
        ranges.push_back({first, std::min(pointCount, first + size - 1)});
        first = ranges.back().last + 1;
    }
    std::vector<TChunk> chunks(ranges.size());
    for (size_t k = 0; k < ranges.size(); ++k) {
        chunks[k].first = ranges[k].first;
        chunks[k].last = ranges[k].last;
    }
    return chunks;
}

}  // namespace

class TBatchRun {
  public:
    TBatchRun(const TTask &task, char decimalSeparator, const std::function<void(int32_t, int32_t)> &progress,
              TPointCounts counts, const TDrawnTeeth *drawn = nullptr)
        : task_(task),
          mapping_(VariantMappingOf(task)),
          progress_(progress),
          counted_(counts != TPointCounts::None) {
        state_.PointCount = PointCountOfDepth(task.depth);
        if (drawn != nullptr && drawn->Serves(mapping_, state_.PointCount)) drawn_ = drawn;
        BeginSearch(state_, table_, task, decimalSeparator);
        // The same text the snapshot was taken from: it cannot change during a batch run.
        u_ = ParseRatio(task.ratioText, decimalSeparator);
        stats_ = StartStats(u_, counts == TPointCounts::ByCauseAndMisses);
    }

    TBatchResult Run(unsigned threads) {
        chunks_ = SplitIntoChunks(state_.PointCount, threads);
        threads = std::min<unsigned>(threads, static_cast<unsigned>(chunks_.size()));
        RunWithHelpers(threads - 1);
        ReportProgress(true);
        return Result();
    }

    // The run in parts (TBatchSearchParts): chunks sized for a pool of `threads`, evaluated by
    // whoever takes them, merged once all are done.
    void SplitFor(unsigned threads) { chunks_ = SplitIntoChunks(state_.PointCount, threads); }
    size_t ChunkCount() const { return chunks_.size(); }
    void EvaluateChunk(size_t index, const std::function<void(const std::array<int32_t, 5> &)> &visit) {
        TChunk &chunk = chunks_[index];
        chunk.work = *Evaluate(chunk, [] { return true; });
        if (visit) {
            for (const TFoundVariant &entry : chunk.work.found) visit(entry.z);
        }
    }
    TBatchResult MergeAll() {
        for (TChunk &chunk : chunks_) Merge(chunk);
        return Result();
    }

  private:
    TBatchResult Result() {
        return TBatchResult{std::move(table_), state_.SuitableCount, std::move(state_.Opt),
                            std::move(state_.OptSuffix), stats_};
    }

    // Collects into a vector of its own, so that workers on neighbouring chunks do not share a cache
    // line while they append. between() runs after each slice of points; when it returns false the
    // evaluation gives up and gives nothing.
    template <class Between>
    std::optional<TChunkWork> Evaluate(const TChunk &chunk, Between between) const {
        if (drawn_ != nullptr)
            return counted_ ? Evaluate<true, true>(chunk, between) : Evaluate<false, true>(chunk, between);
        return counted_ ? Evaluate<true, false>(chunk, between) : Evaluate<false, false>(chunk, between);
    }

    template <bool Counted, bool Drawn, class Between>
    std::optional<TChunkWork> Evaluate(const TChunk &chunk, Between between) const {
        TChunkWork work{{}, StartStats(stats_.u, stats_.missesCounted)};
        TCollectingHost<Counted, Drawn> host(task_, mapping_, state_.Settings, drawn_, work.found,
                                             work.stats);
        for (int32_t first = chunk.first; first <= chunk.last; first += kSmallestChunk) {
            RunPoints(host, first, std::min(chunk.last, first + kSmallestChunk - 1));
            if (!between()) return std::nullopt;
        }
        return work;
    }

    // The first evaluation of a chunk to end is kept; the same points give the same work.
    static void Keep(TChunk &chunk, TChunkWork &&work) {
        int open = kOpen;
        if (!chunk.state.compare_exchange_strong(open, kKeeping, std::memory_order_acquire)) return;
        chunk.work = std::move(work);
        chunk.state.store(kDone, std::memory_order_release);
    }

    // Lists the rows of a chunk in point order, exactly as the one-thread run lists them.
    void Merge(TChunk &chunk) {
        TGearVariant variant;
        for (const TFoundVariant &entry : chunk.work.found) {
            for (int wheel = 1; wheel <= 5; ++wheel) variant.Z[wheel] = entry.z[wheel - 1];
            ListSuitableVariant(state_, table_, u_, entry.point, variant, entry.ratio);
        }
        stats_.Merge(chunk.work.stats);
        pointsMerged_ = chunk.last;
        // Released, not only emptied (= {} would assign an empty list and keep the capacity): the
        // merged chunks would otherwise hold the whole run's variants a second time.
        std::vector<TFoundVariant>().swap(chunk.work.found);
    }

    // The calling thread merges the chunks in point order and, while the next one is not done,
    // evaluates a chunk nobody has taken yet instead of waiting. It merges between the slices of its
    // own chunk too: should it share a core with a worker, the merge still keeps up. Once every chunk
    // is taken it evaluates the next one to merge itself, beside its worker: on a busy machine the
    // worker may wait milliseconds for a core, and the run would wait with it.
    void RunWithHelpers(unsigned helpers) {
        std::vector<std::unique_ptr<TWorkerThread>> workers;
        helpers_ = helpers;
        {
            // Workers stop taking chunks when the merge fails; the threads are joined either way.
            struct TAbandonOnExit {
                TBatchRun &run;
                ~TAbandonOnExit() { run.Abandon(); }
            } abandonOnExit{*this};
            // A system out of threads (a process limit) gets a run on fewer: the chunks go to whoever
            // is there, the calling thread included, and the rows stay the same.
            workers = StartWorkerThreads(helpers, &TBatchRun::WorkOn, this);
            while (merged_.load(std::memory_order_relaxed) < chunks_.size()) {
                if (!EvaluateNextChunk([this] { return MergeDone(), true; }))
                    EvaluateBeside(chunks_[merged_.load(std::memory_order_relaxed)]);
                MergeDone();
            }
        }
    }

    static void WorkOn(void *run) { static_cast<TBatchRun *>(run)->Work(); }

    void Work() noexcept {
        try {
            // Once the run is over (its merge may have done a worker's last chunk beside it) the
            // worker leaves at the next slice: the run waits for its threads.
            while (EvaluateNextChunk([this] { return !abort_; }, true)) {
            }
        } catch (...) {
            {
                std::lock_guard lock(mutex_);
                if (!error_) error_ = std::current_exception();
            }
            failed_ = true;
            Abandon();
        }
    }

    void Abandon() {
        abort_ = true;
        WakeTheWaitingWorkers();
    }

    // The workers wait on a counter of the merge's steps, not on a condition variable: a broadcast
    // there waits for the earlier waiters to have woken, and on a busy machine the merge would wait
    // for cores it does not need.
    void WakeTheWaitingWorkers() {
        mergeSteps_.fetch_add(1);
        mergeSteps_.notify_all();
    }

    // A worker evaluates no chunk further than this many ahead of the merge: the variants of the
    // chunks done but not yet merged would otherwise pile up while the merge, which also evaluates,
    // falls behind (a run listing nearly every point held a third of its table a second time).
    size_t ChunksAheadOfMerge() const { return size_t{kSharesPerThread} * helpers_ + 1; }

    // False when the chunk need not be evaluated any more: the run is abandoned or the chunk done.
    bool WaitUntilNearTheMerge(size_t index) {
        for (;;) {
            const uint32_t steps = mergeSteps_.load();
            if (abort_ || index < merged_.load() + ChunksAheadOfMerge()) break;
            mergeSteps_.wait(steps);
        }
        return !abort_ && chunks_[index].state.load(std::memory_order_relaxed) == kOpen;
    }

    // False when every chunk has been taken or the run is abandoned. A worker (nearMerge) waits until
    // its chunk is near the merge.
    template <class Between>
    bool EvaluateNextChunk(Between between, bool nearMerge = false) {
        if (abort_) return false;
        const size_t index = nextChunk_++;
        if (index >= chunks_.size()) return false;
        if (nearMerge) {
            if (!WaitUntilNearTheMerge(index)) return !abort_;
        }
        if (std::optional<TChunkWork> work = Evaluate(chunks_[index], between))
            Keep(chunks_[index], std::move(*work));
        return true;
    }

    // The chunk's points evaluated by the merging thread too, until either evaluation ends. A
    // worker's error ends it as well (IsDone throws it).
    void EvaluateBeside(TChunk &chunk) {
        const auto workerBusy = [&] {
            ReportProgress(false);
            return !IsDone(chunk);
        };
        if (!workerBusy()) return;
        if (std::optional<TChunkWork> work = Evaluate(chunk, workerBusy)) Keep(chunk, std::move(*work));
    }

    // Lists the rows of the chunks done so far that follow the merged ones.
    void MergeDone() {
        // Only this thread writes merged_.
        const size_t before = merged_.load(std::memory_order_relaxed);
        size_t merged = before;
        while (merged < chunks_.size() && IsDone(chunks_[merged])) Merge(chunks_[merged++]);
        if (merged != before) {
            merged_ = merged;
            WakeTheWaitingWorkers();
        }
        ReportProgress(false);
    }

    bool IsDone(const TChunk &chunk) {
        if (failed_) {
            std::lock_guard lock(mutex_);
            std::rethrow_exception(error_);
        }
        return chunk.state.load(std::memory_order_acquire) == kDone;
    }

    void ReportProgress(bool final) {
        if (!progress_) return;
        const auto now = Clock::now();
        if (!final && now - lastProgress_ < kProgressInterval) return;
        lastProgress_ = now;
        progress_(final ? state_.PointCount : pointsMerged_, state_.PointCount);
    }

    const TTask &task_;
    const TVariantMapping mapping_;
    const std::function<void(int32_t, int32_t)> &progress_;
    const bool counted_;
    const TDrawnTeeth *drawn_ = nullptr;  // when it serves the run
    TSearchState state_;
    TResultsTable table_;
    long double u_ = 0;
    TSearchStats stats_;
    std::vector<TChunk> chunks_;
    std::atomic<size_t> merged_{0};  // the chunks merged, read by the workers too
    size_t helpers_ = 0;
    std::atomic<uint32_t> mergeSteps_{0};
    int32_t pointsMerged_ = 0;
    Clock::time_point lastProgress_ = Clock::now();
    std::atomic<size_t> nextChunk_{0};
    std::atomic<bool> abort_{false};
    std::atomic<bool> failed_{false};  // a worker threw; error_ holds it
    std::mutex mutex_;
    std::exception_ptr error_;
};

TBatchResult RunBatchSearch(const TTask &task, char decimalSeparator, unsigned threads,
                            const std::function<void(int32_t done, int32_t total)> &progress,
                            bool missesCounted) {
    if (task.scheme < 1) throw TrobixError(kChooseSchemeText);
    TBatchRun run(task, decimalSeparator, progress,
                  missesCounted ? TPointCounts::ByCauseAndMisses : TPointCounts::ByCause);
    return run.Run(BatchThreadCount(threads));
}

TBatchSearchParts::TBatchSearchParts(const TTask &task, char decimalSeparator, unsigned threads,
                                     TPointCounts counts, const TDrawnTeeth *drawn)
    : task_(task) {
    if (task_.scheme < 1) throw TrobixError(kChooseSchemeText);
    run_ = std::make_unique<TBatchRun>(task_, decimalSeparator, noProgress_, counts, drawn);
    run_->SplitFor(BatchThreadCount(threads));
}

TBatchSearchParts::~TBatchSearchParts() = default;

size_t TBatchSearchParts::ChunkCount() const { return run_->ChunkCount(); }

void TBatchSearchParts::EvaluateChunk(size_t index,
                                      const std::function<void(const std::array<int32_t, 5> &)> &visit) {
    run_->EvaluateChunk(index, visit);
}

TBatchResult TBatchSearchParts::Merge() { return run_->MergeAll(); }
