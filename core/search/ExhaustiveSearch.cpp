// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/search/ExhaustiveSearch.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "core/search/BatchSearch.h"
#include "core/search/RatioWindow.h"
#include "core/search/RunSettingsSnapshot.h"
#include "core/search/SearchState.h"
#include "core/system/WorkerThread.h"
#include "core/text/TrobixError.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kProgressInterval = std::chrono::milliseconds(100);
constexpr auto kWaitSlice = std::chrono::milliseconds(20);

// A suitable set as a run keeps it: the tooth numbers in TTooth, 16 bits where they fit (a record of
// 20 bytes), the ratio and its deviation from u.
template <class TTooth>
struct TKeptSet {
    std::array<TTooth, 5> z;
    float ratio;
    float deviation;

    static TKeptSet Of(const TSuitableSet &set, float deviation) {
        TKeptSet kept{{}, set.ratio, deviation};
        for (size_t k = 0; k < set.z.size(); ++k) {
            if (set.z[k] < std::numeric_limits<TTooth>::min() ||
                set.z[k] > std::numeric_limits<TTooth>::max())
                throw std::logic_error("a tooth number beyond the kept record's range");
            kept.z[k] = static_cast<TTooth>(set.z[k]);
        }
        return kept;
    }
};

template <class TTooth>
bool InToothOrder(const TKeptSet<TTooth> &a, const TKeptSet<TTooth> &b) {
    return a.z < b.z;
}

// Whether every tooth number the plan's candidates can have fits 16 bits: the free ones lie in its
// range, the completed one is the learnt linear form of them (unknown for the plain walk).
bool FitsSixteenBits(const TEnumerationPlan &plan) {
    constexpr int64_t kLargest = std::numeric_limits<int16_t>::max();
    const int64_t largestFree = std::max(std::abs(int64_t{plan.low}), std::abs(int64_t{plan.high}));
    if (largestFree > kLargest) return false;
    if (plan.dependent == 0) return true;
    if (!plan.pruned) return false;
    int64_t largestCompleted = std::abs(plan.constant);
    for (const int64_t coefficient : plan.coefficient)
        largestCompleted += std::abs(coefficient) * largestFree;
    return largestCompleted <= kLargest;
}

// The deviations of a run in a few thousand ranges of equal width, counted: once limit sets lie in
// the nearest ranges up to one, no set in a range beyond it can be among the nearest limit. The
// range of a deviation never falls as the deviation grows (the product rounds monotonically), so a
// set in a range beyond is farther than each of those limit sets, ties included.
class TDeviationRanges {
  public:
    static constexpr int kCount = 4096;

    TDeviationRanges(long double u, const TRunSettings &settings) {
        const float widest = std::max({Deviation(u, settings.RatioLow), Deviation(u, settings.RatioHigh),
                                       static_cast<float>(std::fabs(u))});
        if (widest > 0.0f && std::isfinite(widest)) perDeviation_ = static_cast<float>(kCount) / widest;
    }

    int Of(float deviation) const {
        const float scaled = deviation * perDeviation_;
        return scaled < static_cast<float>(kCount - 1) ? static_cast<int>(scaled) : kCount - 1;
    }

  private:
    float perDeviation_ = 0.0f;  // 0: every deviation in the first range
};

// The sets of a run, at most about limit of them held. Only sets that can still be among the nearest
// limit of those added are held: a set is left out when it lies in a deviation range beyond the one
// where limit sets are reached, or farther than the farthest of the nearest limit held at the last
// trim. The sets are held in one store, reserved at once, so that dropping some never leaves memory
// behind that the table's rows cannot use: each Z1 value's sets lie together in it in tooth order, the
// Z1 values in the order they were finished.
//
// Workers read the bounds without the lock to leave out what cannot be kept before it is stored;
// every other call holds it.
template <class TTooth>
class TKeptSets {
  public:
    using TRecord = TKeptSet<TTooth>;

    TKeptSets(int32_t limit, long double u, const TRunSettings &settings)
        : limit_(static_cast<size_t>(limit)), u_(u), ranges_(u, settings) {}

    // Room for every set held at once.
    void Reserve() { store_.reserve(TrimmedAt()); }
    // The room each of the run's threads is given for the sets of one Z1 value: an eighth of the
    // table, or a share of what is held at most (a Z1 value with more sets grows its own).
    size_t FoundRoom(unsigned threads) const { return std::min(limit_ / 8, TrimmedAt() / threads) + 1; }

    // Whether a set of this deviation can still be among the nearest limit (without the lock).
    bool MayKeep(float deviation) const {
        return ranges_.Of(deviation) <= farthestRange_.load(std::memory_order_relaxed) &&
               deviation <= farthestDeviation_.load(std::memory_order_relaxed);
    }

    float DeviationOf(float ratio) const { return Deviation(u_, ratio); }

    // The sets found with this Z1 value (their count: suitable), in the walk's order.
    void AddBlock(int32_t z1, const std::vector<TRecord> &found, int64_t suitable) {
        std::lock_guard lock(mutex_);
        count_ += suitable;
        const auto mayKeep = [this](const TRecord &entry) { return MayKeep(entry.deviation); };
        const auto kept = static_cast<size_t>(std::count_if(found.begin(), found.end(), mayKeep));
        if (store_.size() + kept > TrimmedAt() && store_.size() > limit_) Trim();
        const size_t begin = store_.size();
        for (const TRecord &entry : found) {
            if (!MayKeep(entry.deviation)) continue;
            store_.push_back(entry);
            ++perRange_[static_cast<size_t>(ranges_.Of(entry.deviation))];
            ++added_;
        }
        const auto first = store_.begin() + static_cast<long>(begin);
        if (!std::is_sorted(first, store_.end(), InToothOrder<TTooth>))
            std::sort(first, store_.end(), InToothOrder<TTooth>);
        if (store_.size() > begin) AddSpan({z1, begin, store_.size() - begin});
        UpdateFarthestRange();
    }

    int64_t Count() const { return count_; }
    int64_t Limit() const { return static_cast<int64_t>(limit_); }

    // The nearest limit sets in tooth order; the store is given back afterwards.
    template <class Take>
    void TakeInToothOrder(Take take) {
        const TThreshold threshold = Threshold();
        std::vector<size_t> allowed = TiesAllowed(threshold);
        for (size_t span : toothOrder_) {
            const TSpan &run = spans_[span];
            for (size_t k = run.begin; k < run.begin + run.size; ++k) {
                if (Held(store_[k], threshold.deviation, allowed[span])) take(store_[k]);
            }
        }
        std::vector<TRecord>().swap(store_);
        spans_.clear();
        toothOrder_.clear();
    }

  private:
    // The sets of one Z1 value in the store.
    struct TSpan {
        int32_t z1;
        size_t begin;
        size_t size;
    };

    // The nearest limit sets held: those nearer than the deviation, and of those at it the first
    // `ties` in tooth order.
    struct TThreshold {
        float deviation = std::numeric_limits<float>::infinity();
        size_t ties = std::numeric_limits<size_t>::max();
    };

    // Found from the deviation ranges: the range where limit sets are reached, then the one deviation
    // among the sets in it (no copy of every deviation).
    TThreshold Threshold() const {
        if (store_.size() <= limit_) return {};
        std::array<size_t, TDeviationRanges::kCount> perRange{};
        for (const TRecord &entry : store_) ++perRange[static_cast<size_t>(ranges_.Of(entry.deviation))];
        size_t nearer = 0;
        int range = 0;
        while (nearer + perRange[static_cast<size_t>(range)] < limit_)
            nearer += perRange[static_cast<size_t>(range++)];
        std::vector<float> inRange;
        inRange.reserve(perRange[static_cast<size_t>(range)]);
        for (const TRecord &entry : store_) {
            if (ranges_.Of(entry.deviation) == range) inRange.push_back(entry.deviation);
        }
        const auto nth = inRange.begin() + static_cast<long>(limit_ - nearer - 1);
        std::nth_element(inRange.begin(), nth, inRange.end());
        const float farthest = *nth;
        nearer += static_cast<size_t>(
            std::count_if(inRange.begin(), inRange.end(), [farthest](float d) { return d < farthest; }));
        return {farthest, limit_ - nearer};
    }

    // A Z1 value's span, placed in tooth order among the others: the Z1 values are taken in rising
    // order, so a new one mostly goes to the end.
    void AddSpan(const TSpan &span) {
        spans_.push_back(span);
        const auto place =
            std::upper_bound(toothOrder_.begin(), toothOrder_.end(), span.z1,
                             [this](int32_t z1, size_t other) { return z1 < spans_[other].z1; });
        toothOrder_.insert(place, spans_.size() - 1);
    }

    // How many of the sets at the threshold's deviation each span keeps: the first in tooth order.
    std::vector<size_t> TiesAllowed(const TThreshold &threshold) const {
        std::vector<size_t> allowed(spans_.size(), 0);
        size_t tiesLeft = threshold.ties;
        for (size_t span : toothOrder_) {
            const TSpan &run = spans_[span];
            const auto ties = static_cast<size_t>(
                std::count_if(store_.begin() + static_cast<long>(run.begin),
                              store_.begin() + static_cast<long>(run.begin + run.size),
                              [&](const TRecord &entry) { return entry.deviation == threshold.deviation; }));
            allowed[span] = std::min(ties, tiesLeft);
            tiesLeft -= allowed[span];
        }
        return allowed;
    }

    // Whether a set is among the nearest limit; counts the ties its span still keeps.
    bool Held(const TRecord &entry, float farthest, size_t &tiesLeft) const {
        if (entry.deviation < farthest) return true;
        if (entry.deviation > farthest || tiesLeft == 0) return false;
        --tiesLeft;
        return true;
    }

    // Room for a quarter more than limit before the farthest are dropped.
    size_t TrimmedAt() const { return limit_ + limit_ / 4 + 1; }

    void UpdateFarthestRange() {
        if (added_ < limit_) return;
        size_t below = 0;
        for (int range = 0; range < TDeviationRanges::kCount; ++range) {
            below += perRange_[static_cast<size_t>(range)];
            if (below >= limit_) {
                if (range < farthestRange_.load(std::memory_order_relaxed))
                    farthestRange_.store(range, std::memory_order_relaxed);
                return;
            }
        }
    }

    // Keeps the nearest limit sets held, in place.
    void Trim() {
        const TThreshold threshold = Threshold();
        std::vector<size_t> allowed = TiesAllowed(threshold);
        // A span left empty keeps its place, so that the tooth order of the spans still holds.
        size_t held = 0;
        for (size_t span = 0; span < spans_.size(); ++span) {
            TSpan &run = spans_[span];
            const size_t begin = held;
            for (size_t k = run.begin; k < run.begin + run.size; ++k) {
                if (Held(store_[k], threshold.deviation, allowed[span])) store_[held++] = store_[k];
            }
            run.begin = begin;
            run.size = held - begin;
        }
        store_.resize(held);
        // Later sets only bring the limit-th nearest closer.
        farthestDeviation_.store(threshold.deviation, std::memory_order_relaxed);
    }

    const size_t limit_;
    const long double u_;
    const TDeviationRanges ranges_;
    std::mutex mutex_;
    std::vector<TRecord> store_;
    std::vector<TSpan> spans_;                                 // in the order of the store
    std::vector<size_t> toothOrder_;                           // of spans_, by Z1
    std::array<size_t, TDeviationRanges::kCount> perRange_{};  // of every set added
    size_t added_ = 0;
    int64_t count_ = 0;
    std::atomic<int> farthestRange_{TDeviationRanges::kCount};
    std::atomic<float> farthestDeviation_{std::numeric_limits<float>::infinity()};
};

template <class TTooth>
class TExhaustiveRun {
  public:
    TExhaustiveRun(const TTask &task, char decimalSeparator, const TEnumerationPlan &plan,
                   const TExhaustiveProgress &progress, const std::atomic<bool> *stop, int32_t rowLimit)
        : task_(task),
          decimalSeparator_(decimalSeparator),
          settings_(plan.settings),
          u_(ParseRatio(task.ratioText, decimalSeparator)),
          plan_(plan),
          progress_(progress),
          stop_(stop),
          blockCount_(static_cast<size_t>(plan_.ValuesPerWheel())),
          kept_(std::max<int32_t>(1, rowLimit), u_, settings_) {
        kept_.Reserve();
    }

    TExhaustiveResult Run(unsigned threads) {
        // The total is known at once, before the first Z1 value is done.
        if (progress_) progress_(0, plan_.CombinationCount());
        threads = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(blockCount_)));
        ReserveFound(threads);
        if (threads == 1) {
            Work(found_[0], true);
        } else {
            RunOnWorkers(threads);
        }
        std::vector<std::vector<TKeptSet<TTooth>>>().swap(found_);
        if (error_) std::rethrow_exception(error_);
        return Result();
    }

  private:
    // The Z1 values go to the workers, and the calling thread reports the progress while they run: a
    // Z1 value of a large task takes seconds, so a calling thread that took them too would report
    // seldom. A system that cannot start them all (a process limit) runs on those it started, or on
    // the calling thread when it started none: the sets kept stay the same.
    void RunOnWorkers(unsigned threads) {
        std::vector<std::unique_ptr<TWorkerThread>> workers;
        // Workers stop taking Z1 values when the report fails; the threads are joined either way.
        struct TAbortOnExit {
            std::atomic<bool> &abort;
            ~TAbortOnExit() { abort = true; }
        } abortOnExit{abort_};
        workers = StartWorkerThreads(threads, &TExhaustiveRun::WorkOn, this);
        if (workers.empty()) {
            Work(found_[0], true);
        } else {
            ReportUntilDone(workers.size());
        }
    }

    // Each worker takes a room of its own for the sets of its Z1 value.
    static void WorkOn(void *run) {
        auto *self = static_cast<TExhaustiveRun *>(run);
        self->Work(self->found_[self->nextFound_++], false);
    }

    bool Stopped() const { return stop_ != nullptr && stop_->load(std::memory_order_relaxed); }

    // Each worker's room for the sets of its Z1 value, taken here on the calling thread, so that the
    // memory goes back when the run ends (a worker's own would stay with its thread's heap).
    void ReserveFound(unsigned threads) {
        found_.resize(threads);
        for (std::vector<TKeptSet<TTooth>> &found : found_) found.reserve(kept_.FoundRoom(threads));
    }

    // Takes Z1 values until none is left. The sets of each are collected apart and handed to the run's
    // once the Z1 value is finished, so that Stop keeps only finished ones; any Z1 value may finish
    // first, since the sets kept do not depend on the order they come in.
    void Work(std::vector<TKeptSet<TTooth>> &found, bool reportsProgress) noexcept {
        try {
            for (;;) {
                if (abort_ || Stopped()) break;
                const size_t index = nextBlock_++;
                if (index >= blockCount_) break;
                const auto z1 = static_cast<int32_t>(plan_.low + static_cast<int64_t>(index));
                found.clear();
                int64_t suitable = 0;
                TEnumerationCounts counts;
                EnumerateBlock(
                    plan_, z1,
                    [this, &found, &suitable](const TSuitableSet &set) {
                        ++suitable;
                        const float deviation = kept_.DeviationOf(set.ratio);
                        if (kept_.MayKeep(deviation)) found.push_back(TKeptSet<TTooth>::Of(set, deviation));
                    },
                    counts, stop_);
                // A block cut short by Stop is not a finished one.
                if (Stopped()) break;
                kept_.AddBlock(z1, found, suitable);
                BlockDone(counts);
                if (reportsProgress) ReportProgress(false);
            }
        } catch (...) {
            std::lock_guard lock(mutex_);
            if (!error_) error_ = std::current_exception();
            abort_ = true;
        }
        std::lock_guard lock(mutex_);
        ++workersEnded_;
        workerEnded_.notify_all();
    }

    void BlockDone(const TEnumerationCounts &counts) {
        std::lock_guard lock(mutex_);
        counts_.Add(counts);
        ++blocksDone_;
    }

    // Reports the progress now and then until every worker has ended.
    void ReportUntilDone(size_t workerCount) {
        std::unique_lock lock(mutex_);
        while (workersEnded_ < workerCount) {
            workerEnded_.wait_for(lock, kWaitSlice);
            lock.unlock();
            ReportProgress(false);
            lock.lock();
        }
    }

    void ReportProgress(bool final) {
        if (!progress_) return;
        const auto now = Clock::now();
        if (!final && now - lastProgress_ < kProgressInterval) return;
        lastProgress_ = now;
        progress_(BlocksDone() * plan_.CombinationsPerBlock(), plan_.CombinationCount());
    }

    int64_t BlocksDone() {
        std::lock_guard lock(mutex_);
        return static_cast<int64_t>(blocksDone_);
    }

    TExhaustiveResult Result() {
        ReportProgress(true);
        TExhaustiveResult result;
        result.suitableSets = kept_.Count();
        result.combinations = plan_.CombinationCount();
        result.combinationsDone = BlocksDone() * plan_.CombinationsPerBlock();
        result.freeWheels = plan_.freeCount;
        result.counts = counts_;
        result.stopped = BlocksDone() < static_cast<int64_t>(blockCount_);
        TSearchState state;
        BeginSearch(state, result.table, task_, decimalSeparator_);
        state.Settings = settings_;
        result.table.ReserveRows(static_cast<int>(std::min<int64_t>(result.suitableSets, kept_.Limit())));
        TGearVariant variant;
        int32_t ordinal = 0;
        kept_.TakeInToothOrder([&](const TKeptSet<TTooth> &set) {
            for (int wheel = 1; wheel <= 5; ++wheel) variant.Z[wheel] = set.z[static_cast<size_t>(wheel - 1)];
            ListSuitableVariant(state, result.table, u_, ++ordinal, variant, set.ratio);
        });
        result.rowCount = state.SuitableCount;
        result.opt = std::move(state.Opt);
        result.optSuffix = std::move(state.OptSuffix);
        return result;
    }

    const TTask &task_;
    const char decimalSeparator_;
    const TRunSettings settings_;
    const long double u_;
    const TEnumerationPlan plan_;
    const TExhaustiveProgress &progress_;
    const std::atomic<bool> *stop_;
    const size_t blockCount_;
    TKeptSets<TTooth> kept_;
    std::vector<std::vector<TKeptSet<TTooth>>> found_;
    std::mutex mutex_;  // guards what follows, to error_
    TEnumerationCounts counts_;
    size_t blocksDone_ = 0;
    size_t workersEnded_ = 0;
    std::condition_variable workerEnded_;
    std::exception_ptr error_;
    Clock::time_point lastProgress_ = Clock::now();
    std::atomic<size_t> nextBlock_{0};
    std::atomic<size_t> nextFound_{0};
    std::atomic<bool> abort_{false};
};

}  // namespace

TExhaustiveResult RunExhaustiveSearch(const TTask &task, char decimalSeparator, unsigned threads,
                                      const TExhaustiveProgress &progress, const std::atomic<bool> *stop,
                                      int32_t rowLimit) {
    if (task.scheme < 1) throw TrobixError(kChooseSchemeText);
    const TRunSettings settings = TakeRunSettings(task, decimalSeparator);
    const TEnumerationPlan plan = MakeEnumerationPlan(task.scheme, task.wheelCount,
                                                      static_cast<uint8_t>(task.nw), task.assTol, settings);
    if (FitsSixteenBits(plan)) {
        return TExhaustiveRun<int16_t>(task, decimalSeparator, plan, progress, stop, rowLimit)
            .Run(BatchThreadCount(threads));
    }
    return TExhaustiveRun<int32_t>(task, decimalSeparator, plan, progress, stop, rowLimit)
        .Run(BatchThreadCount(threads));
}

std::string ExhaustiveFigureLines(const TExhaustiveResult &result) {
    std::string lines = "combinations=" + std::to_string(result.combinations) + "\n";
    lines += "evaluated=" + std::to_string(result.counts.evaluated) + "\n";
    lines += "probed=" + std::to_string(result.counts.probes) + "\n";
    lines += "suitable=" + std::to_string(result.suitableSets) + "\n";
    lines += "rows=" + std::to_string(result.rowCount) + "\n";
    if (result.stopped) lines += "stopped=1\n";
    return lines;
}

int64_t ExhaustiveCombinationCount(const TTask &task, char decimalSeparator) {
    const TRunSettings settings = TakeRunSettings(task, decimalSeparator);
    return MakeEnumerationPlan(task.scheme, task.wheelCount, static_cast<uint8_t>(task.nw), task.assTol,
                               settings)
        .CombinationCount();
}
