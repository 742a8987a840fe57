// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/search/ExhaustiveSearch.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "core/search/BatchSearch.h"
#include "core/search/RatioWindow.h"
#include "core/search/RunSettingsSnapshot.h"
#include "core/search/SearchState.h"
#include "core/text/TrobixError.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kProgressInterval = std::chrono::milliseconds(100);
constexpr auto kWaitSlice = std::chrono::milliseconds(20);

// A suitable set with its deviation, which decides which sets a full table keeps.
struct TKeptSet {
    TSuitableSet set;
    float deviation;
};

bool InToothOrder(const TKeptSet &a, const TKeptSet &b) { return a.set.z < b.set.z; }

// Nearer to u first; of equal deviation the earlier in tooth order.
bool Nearer(const TKeptSet &a, const TKeptSet &b) {
    if (a.deviation != b.deviation) return a.deviation < b.deviation;
    return a.set.z < b.set.z;
}

// The sets of a run, at most limit of them kept: once a quarter more are held, the nearest limit
// stay, so the memory stays within a quarter above the table whatever the number of suitable sets.
class TKeptSets {
  public:
    TKeptSets(int32_t limit, long double u) : limit_(static_cast<size_t>(limit)), u_(u) {}

    // A set farther than farthestNeeded is counted but not held: the run already holds limit sets
    // nearer than that, so it can never be among the nearest.
    void Add(const TSuitableSet &set, float farthestNeeded) {
        ++count_;
        const float deviation = Deviation(u_, set.ratio);
        if (deviation > farthestNeeded) return;
        sets_.push_back({set, deviation});
        if (sets_.size() >= TrimmedAt()) Trim();
    }

    // One at a time, so that the sets held never grow beyond the room reserved.
    void Append(TKeptSets &&later) {
        count_ += later.count_;
        for (const TKeptSet &entry : later.sets_) {
            if (entry.deviation > farthestNeeded_) continue;
            sets_.push_back(entry);
            if (sets_.size() >= TrimmedAt()) Trim();
        }
        // Assigning {} would keep the capacity: swap with an empty vector to give the memory back.
        std::vector<TKeptSet>().swap(later.sets_);
    }

    // The kept sets in tooth order.
    std::vector<TKeptSet> Finish() {
        if (sets_.size() > limit_) Trim();
        std::sort(sets_.begin(), sets_.end(), InToothOrder);
        return std::move(sets_);
    }

    int64_t Count() const { return count_; }

    // The deviation beyond which no set can be among the nearest limit: the farthest of the limit
    // sets kept at the last trim (infinite until the first).
    float FarthestNeeded() const { return farthestNeeded_; }

    // Room for every set held at once, so that growing never doubles it.
    void ReserveAll() { sets_.reserve(TrimmedAt()); }

  private:
    size_t TrimmedAt() const { return limit_ + limit_ / 4 + 1; }

    void Trim() {
        std::nth_element(sets_.begin(), sets_.begin() + static_cast<long>(limit_), sets_.end(), Nearer);
        sets_.resize(limit_);
        farthestNeeded_ =
            std::max_element(sets_.begin(), sets_.end(), [](const TKeptSet &a, const TKeptSet &b) {
                return a.deviation < b.deviation;
            })->deviation;
    }

    size_t limit_;
    long double u_;
    int64_t count_ = 0;
    float farthestNeeded_ = std::numeric_limits<float>::infinity();
    std::vector<TKeptSet> sets_;
};

struct TBlock {
    explicit TBlock(int32_t limit, long double u) : sets(limit, u) {}
    TKeptSets sets;
    TEnumerationCounts counts;
    bool done = false;  // guarded by the run's mutex
};

class TExhaustiveRun {
  public:
    TExhaustiveRun(const TTask &task, char decimalSeparator, const TExhaustiveProgress &progress,
                   const std::atomic<bool> *stop, int32_t rowLimit)
        : task_(task),
          decimalSeparator_(decimalSeparator),
          settings_(TakeRunSettings(task, decimalSeparator)),
          u_(ParseRatio(task.ratioText, decimalSeparator)),
          plan_(MakeEnumerationPlan(task.scheme, task.wheelCount, static_cast<uint8_t>(task.nw), task.assTol,
                                    settings_)),
          progress_(progress),
          stop_(stop),
          rowLimit_(std::max<int32_t>(1, rowLimit)) {
        blocks_.reserve(static_cast<size_t>(plan_.ValuesPerWheel()));
        for (int64_t k = 0; k < plan_.ValuesPerWheel(); ++k) blocks_.emplace_back(rowLimit_, u_);
    }

    TExhaustiveResult Run(unsigned threads) {
        // The total is known at once, before the first Z1 value is done.
        if (progress_) progress_(0, plan_.CombinationCount());
        std::vector<std::jthread> workers;
        {
            struct TAbortOnExit {
                std::atomic<bool> &abort;
                ~TAbortOnExit() { abort = true; }
            } abortOnExit{abort_};
            threads = std::min<unsigned>(threads, static_cast<unsigned>(blocks_.size()));
            if (threads <= 1) {
                RunOnCallingThread();
                return Result();
            }
            blocksAhead_ = 2 * static_cast<size_t>(threads) + 1;
            for (unsigned k = 0; k < threads; ++k) {
                try {
                    workers.emplace_back([this] { Work(); });
                } catch (const std::system_error &) {
                    break;
                }
            }
            workerCount_ = std::max<size_t>(1, workers.size());
            kept_.ReserveAll();
            if (workers.empty()) Work();
            MergeUntilDone();
        }
        workers.clear();
        if (error_) std::rethrow_exception(error_);
        return Result();
    }

  private:
    bool Stopped() const { return stop_ != nullptr && stop_->load(std::memory_order_relaxed); }

    // One thread: each Z1 value merged as soon as it is done, so that no block waits in memory.
    // Without Stop the sets go straight into the run's own; with it each Z1 value's wait in their
    // block until it is finished, so that Stop keeps only finished ones.
    void RunOnCallingThread() {
        kept_.ReserveAll();
        for (size_t index = 0; index < blocks_.size() && !Stopped(); ++index) {
            TBlock &block = blocks_[index];
            const auto z1 = static_cast<int32_t>(plan_.low + static_cast<int64_t>(index));
            TKeptSets &into = stop_ == nullptr ? kept_ : block.sets;
            EnumerateBlock(
                plan_, z1, [this, &into](const TSuitableSet &set) { into.Add(set, kept_.FarthestNeeded()); },
                block.counts, stop_);
            if (Stopped()) break;
            if (stop_ != nullptr) kept_.Append(std::move(block.sets));
            counts_.Add(block.counts);
            merged_ = index + 1;
            ReportProgress(static_cast<int64_t>(merged_), false);
        }
        stopped_ = merged_ < blocks_.size();
    }

    void Work() noexcept {
        try {
            for (;;) {
                if (abort_ || Stopped()) break;
                const size_t index = nextBlock_++;
                if (index >= blocks_.size() || !WaitUntilNearTheMerge(index)) break;
                TBlock &block = blocks_[index];
                const auto z1 = static_cast<int32_t>(plan_.low + static_cast<int64_t>(index));
                EnumerateBlock(
                    plan_, z1,
                    [this, &block](const TSuitableSet &set) {
                        block.sets.Add(set, farthestNeeded_.load(std::memory_order_relaxed));
                    },
                    block.counts, stop_);
                std::lock_guard lock(mutex_);
                // A block cut short by Stop is not a finished one.
                block.done = !Stopped();
                if (block.done) ++blocksDone_;
                blockDone_.notify_all();
                if (!block.done) break;
            }
        } catch (...) {
            std::lock_guard lock(mutex_);
            if (!error_) error_ = std::current_exception();
            abort_ = true;
        }
        std::lock_guard lock(mutex_);
        ++workersEnded_;
        blockDone_.notify_all();
    }

    // A worker stays at most a few blocks ahead of the merge, so that finished blocks cannot pile up
    // waiting for a slow one before them: their sets would otherwise fill memory many tables deep.
    // The block being merged next was handed out before this one, so its worker never waits here.
    bool WaitUntilNearTheMerge(size_t index) {
        std::unique_lock lock(mutex_);
        while (index >= merged_ + blocksAhead_) {
            if (abort_ || Stopped()) return false;
            mergedChanged_.wait_for(lock, kWaitSlice);
        }
        return true;
    }

    // Merges the finished blocks in Z1 order while the workers run, until every block is merged or
    // every worker has ended (Stop, or a failure).
    void MergeUntilDone() {
        std::unique_lock lock(mutex_);
        for (;;) {
            while (merged_ < blocks_.size() && blocks_[merged_].done) {
                TBlock &block = blocks_[merged_++];
                lock.unlock();
                kept_.Append(std::move(block.sets));
                counts_.Add(block.counts);
                farthestNeeded_.store(kept_.FarthestNeeded(), std::memory_order_relaxed);
                lock.lock();
                mergedChanged_.notify_all();
            }
            if (merged_ == blocks_.size() || error_ || workersEnded_ == workerCount_) break;
            blockDone_.wait_for(lock, kWaitSlice);
            const auto done = static_cast<int64_t>(blocksDone_);
            lock.unlock();
            ReportProgress(done, false);
            lock.lock();
        }
        stopped_ = merged_ < blocks_.size() && !error_;
    }

    void ReportProgress(int64_t blocksDone, bool final) {
        if (!progress_) return;
        const auto now = Clock::now();
        if (!final && now - lastProgress_ < kProgressInterval) return;
        lastProgress_ = now;
        progress_(blocksDone * plan_.CombinationsPerBlock(), plan_.CombinationCount());
    }

    TExhaustiveResult Result() {
        ReportProgress(static_cast<int64_t>(merged_), true);
        TExhaustiveResult result;
        result.suitableSets = kept_.Count();
        result.combinations = plan_.CombinationCount();
        result.combinationsDone = static_cast<int64_t>(merged_) * plan_.CombinationsPerBlock();
        result.freeWheels = plan_.freeCount;
        result.counts = counts_;
        result.stopped = stopped_;
        TSearchState state;
        BeginSearch(state, result.table, task_, decimalSeparator_);
        state.Settings = settings_;
        TGearVariant variant;
        int32_t ordinal = 0;
        const std::vector<TKeptSet> kept = kept_.Finish();
        result.table.ReserveRows(static_cast<int>(kept.size()));
        for (const TKeptSet &entry : kept) {
            for (int wheel = 1; wheel <= 5; ++wheel)
                variant.Z[wheel] = entry.set.z[static_cast<size_t>(wheel - 1)];
            ListSuitableVariant(state, result.table, u_, ++ordinal, variant, entry.set.ratio);
        }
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
    const int32_t rowLimit_;
    std::vector<TBlock> blocks_;
    TKeptSets kept_{rowLimit_, u_};
    TEnumerationCounts counts_;
    size_t merged_ = 0;
    size_t blocksDone_ = 0;
    size_t workerCount_ = 0;
    size_t blocksAhead_ = 1;  // set before the workers start, read only afterwards
    size_t workersEnded_ = 0;
    bool stopped_ = false;
    Clock::time_point lastProgress_ = Clock::now();
    std::atomic<size_t> nextBlock_{0};
    std::atomic<bool> abort_{false};
    // What the merged sets already make too far to keep; the workers leave such sets out of their blocks.
    std::atomic<float> farthestNeeded_{std::numeric_limits<float>::infinity()};
    std::mutex mutex_;
    std::condition_variable blockDone_;
    std::condition_variable mergedChanged_;
    std::exception_ptr error_;
};

}  // namespace

TExhaustiveResult RunExhaustiveSearch(const TTask &task, char decimalSeparator, unsigned threads,
                                      const TExhaustiveProgress &progress, const std::atomic<bool> *stop,
                                      int32_t rowLimit) {
    if (task.scheme < 1) throw TrobixError(kChooseSchemeText);
    TExhaustiveRun run(task, decimalSeparator, progress, stop, rowLimit);
    return run.Run(BatchThreadCount(threads));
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
