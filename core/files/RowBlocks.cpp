// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/RowBlocks.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <vector>

#include "core/system/WorkerThread.h"

void TBlockText::Grow(size_t count) {
    // Doubled, so that a block's text is copied a few times while its first rows are written and
    // never again once its memory has been made.
    const size_t capacity = std::max({capacity_ * 2, size_ + count, size_t{4096}});
    auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ > 0) std::memcpy(bytes.get(), bytes_.get(), size_);
    bytes_ = std::move(bytes);
    capacity_ = capacity;
}

namespace {

// The blocks of rows of one export: the writer threads take the next block as soon as they are done
// with one, as long as it is not too far ahead of the sink; the calling thread hands the blocks on
// in order and, while the next one is not ready, writes a block itself: a later one while there is
// one to take, else the one it waits for, beside its writer (on a busy machine that thread may wait
// milliseconds for a core, and the sink would wait with it). The first text of a block to be done
// is kept; both are the same. Each thread writes into a text of its own and trades it for the slot's
// emptied one: the memory of the blocks goes round and is never made again.
class TBlockPipeline {
  public:
    TBlockPipeline(int rowCount, TBlocks blocks, unsigned threads, const TBlockFormatter &formatBlock)
        : rowCount_(rowCount),
          rowsPerBlock_(blocks.rows),
          blockCount_((rowCount + blocks.rows - 1) / blocks.rows),
          formatBlock_(formatBlock),
          slots_(static_cast<size_t>(
              std::min(blocks.aheadPerThread * static_cast<int>(threads), std::max(1, blockCount_)))) {
        for (size_t k = 0; k < slots_.size(); ++k) slots_[k].block = static_cast<int>(k);
    }

    int BlockCount() const { return blockCount_; }

    static void WorkOn(void *pipeline) { static_cast<TBlockPipeline *>(pipeline)->Work(); }

    // The writer threads' work: blocks until none is left or the export has ended.
    void Work() {
        TBlockText own;
        std::unique_lock lock(mutex_);
        while (true) {
            if (ended_ || nextToWrite_ >= blockCount_) return;
            if (MayWriteNext()) {
                Write(nextToWrite_++, own, lock);
            } else {
                WaitForASlot(lock);
            }
        }
    }

    // The block's text, written and ready to be handed on. Throws the error its writing threw.
    std::string_view Ready(int block) {
        TSlot &slot = SlotOf(block);
        std::unique_lock lock(mutex_);
        while (!slot.done) {
            if (nextToWrite_ == block) {
                Write(nextToWrite_++, sinkOwn_, lock);
            } else if (!WaitForTheWriterOf(block, lock)) {
                Write(block, sinkOwn_, lock);
            }
        }
        if (slot.error) std::rethrow_exception(slot.error);
        return slot.text.View();
    }

    // After the block has been handed on: its slot takes a later block. The waiting writers are
    // woken together once there is a slot for each: a wake-up costs the sink a system call and
    // the woken thread's processor an interrupt, and the sink would pay for one with every block.
    void Release(int block) {
        TSlot &slot = SlotOf(block);
        bool wake = false;
        {
            const std::lock_guard lock(mutex_);
            slot.text.Clear();
            slot.error = nullptr;
            slot.done = false;
            slot.block += static_cast<int>(slots_.size());
            ++nextToSink_;
            wake = waiting_ > 0 && FreeSlots() >= waiting_;
        }
        if (wake) {
            slotsFreed_.fetch_add(1);
            slotsFreed_.notify_all();
        }
    }

    // The writer threads stop at their next block.
    void End() {
        {
            const std::lock_guard lock(mutex_);
            ended_ = true;
        }
        slotsFreed_.fetch_add(1);
        slotsFreed_.notify_all();
    }

  private:
    struct TSlot {
        int block = 0;  // the block the slot holds or waits for
        TBlockText text;
        std::exception_ptr error;
        bool done = false;
    };

    TSlot &SlotOf(int block) { return slots_[static_cast<size_t>(block) % slots_.size()]; }

    // Whether the block's writer has written it within a few blocks' time; on a busy machine that
    // thread may wait milliseconds for a core, and the sink would wait with it, but the sink must
    // not take a later block either, or the file waits for it.
    bool WaitForTheWriterOf(int block, std::unique_lock<std::mutex> &lock) {
        constexpr std::chrono::milliseconds kPatience{3};
        sinkWaitsFor_ = block;
        const bool written = blockDone_.wait_for(lock, kPatience, [&] { return SlotOf(block).done; });
        sinkWaitsFor_ = -1;
        return written;
    }

    // The slots free for a block not taken yet.
    int FreeSlots() const {
        return std::min(blockCount_, nextToSink_ + static_cast<int>(slots_.size())) - nextToWrite_;
    }

    bool MayWriteNext() const { return !ended_ && FreeSlots() > 0; }

    // The writers wait on a counter of freed slots, not on a condition variable: its broadcast waits
    // for the earlier waiters to have woken, and the sink would wait for cores it does not need.
    void WaitForASlot(std::unique_lock<std::mutex> &lock) {
        const uint32_t freed = slotsFreed_.load();
        ++waiting_;
        lock.unlock();
        slotsFreed_.wait(freed);
        lock.lock();
        --waiting_;
    }

    // Called with the lock held; writes into own without it. The text goes to the slot unless the
    // block is done or handed on already; own then holds the slot's emptied memory.
    void Write(int block, TBlockText &own, std::unique_lock<std::mutex> &lock) {
        lock.unlock();
        own.Clear();
        std::exception_ptr error;
        try {
            const int first = block * rowsPerBlock_ + 1;
            formatBlock_(own, first, std::min(rowCount_, first + rowsPerBlock_ - 1));
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        TSlot &slot = SlotOf(block);
        if (slot.block != block || slot.done) return;
        std::swap(slot.text, own);
        slot.error = error;
        slot.done = true;
        if (block == sinkWaitsFor_) blockDone_.notify_one();
    }

    const int rowCount_;
    const int rowsPerBlock_;
    const int blockCount_;
    const TBlockFormatter &formatBlock_;
    std::vector<TSlot> slots_;
    std::mutex mutex_;
    std::atomic<uint32_t> slotsFreed_{0};
    std::condition_variable blockDone_;  // for the sink, waiting for sinkWaitsFor_
    TBlockText sinkOwn_;                 // what the sink's thread writes into
    int sinkWaitsFor_ = -1;
    int nextToWrite_ = 0;  // guarded by mutex_, as are the slots
    int nextToSink_ = 0;
    int waiting_ = 0;  // writers waiting for a slot
    bool ended_ = false;
};

class TEndOnExit {
  public:
    explicit TEndOnExit(TBlockPipeline &pipeline) : pipeline_(pipeline) {}
    TEndOnExit(const TEndOnExit &) = delete;
    TEndOnExit &operator=(const TEndOnExit &) = delete;
    ~TEndOnExit() { pipeline_.End(); }

  private:
    TBlockPipeline &pipeline_;
};

// A system out of threads (a process limit) writes on fewer: the calling thread writes every block
// nobody else has taken.
void StartHelpers(std::vector<std::unique_ptr<TWorkerThread>> &helpers, int count, TBlockPipeline &pipeline) {
    helpers.reserve(static_cast<size_t>(std::max(0, count)));
    for (int k = 0; k < count; ++k) {
        try {
            helpers.push_back(std::make_unique<TWorkerThread>(&TBlockPipeline::WorkOn, &pipeline));
        } catch (const std::system_error &) {
            break;
        }
    }
}

}  // namespace

void FormatRowsInBlocks(std::string_view head, int rowCount, TBlocks blocks, unsigned threads,
                        const TBlockFormatter &formatBlock,
                        const std::function<void(std::string_view)> &sink) {
    if (!head.empty()) sink(head);
    const unsigned writers = BatchThreadCount(threads);
    TBlockPipeline pipeline(rowCount, blocks, writers, formatBlock);
    std::vector<std::unique_ptr<TWorkerThread>> helpers;
    // Declared after the threads, so that it ends the pipeline before they are joined, also when
    // the sink throws.
    const TEndOnExit ending(pipeline);
    // The calling thread hands the blocks on and writes only those nobody else has taken: on more
    // than one thread, all the writers are helpers.
    const int helperCount = writers > 1 ? std::min<int>(static_cast<int>(writers), pipeline.BlockCount()) : 0;
    StartHelpers(helpers, helperCount, pipeline);
    for (int block = 0; block < pipeline.BlockCount(); ++block) {
        sink(pipeline.Ready(block));
        pipeline.Release(block);
    }
}
