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
#include <thread>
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
// in order and writes a block itself only where nobody has taken it, or where its writer has not
// come back with it for a while (on a busy machine that thread may wait milliseconds for a core, and
// the sink would wait with it). The first text of a block to be done is kept; both are the same.
// Each thread writes into a text of its own and trades it for the slot's emptied one: the memory of
// the blocks goes round and is never made again. The sink's path takes no lock: a writer that holds
// one may be waiting for a core, and the sink would wait with it.
class TBlockPipeline {
  public:
    TBlockPipeline(int rowCount, TBlocks blocks, unsigned threads, const TBlockFormatter &formatBlock)
        : rowCount_(rowCount),
          rowsPerBlock_(blocks.rows),
          blockCount_((rowCount + blocks.rows - 1) / blocks.rows),
          formatBlock_(formatBlock),
          slots_(static_cast<size_t>(
              std::min(blocks.aheadPerThread * static_cast<int>(threads), std::max(1, blockCount_)))) {
        for (size_t k = 0; k < slots_.size(); ++k) slots_[k].state.store(StateOf(static_cast<int>(k), kOpen));
    }

    int BlockCount() const { return blockCount_; }

    static void WorkOn(void *pipeline) { static_cast<TBlockPipeline *>(pipeline)->Work(); }

    // The writer threads' work: blocks until none is left or the export has ended.
    void Work() {
        TBlockText own;
        for (;;) {
            const int block = TakeNext();
            if (block < 0) return;
            Write(block, own);
        }
    }

    // The block's text, written and ready to be handed on. Throws the error its writing threw.
    std::string_view Ready(int block) {
        TSlot &slot = SlotOf(block);
        while (slot.state.load() != StateOf(block, kDone)) {
            int expected = block;
            if (nextToWrite_.compare_exchange_strong(expected, block + 1)) {
                Write(block, sinkOwn_);
            } else if (!WaitForTheWriterOf(block)) {
                Write(block, sinkOwn_);
            }
        }
        if (slot.error) std::rethrow_exception(slot.error);
        return slot.text.View();
    }

    // After the block has been handed on: its slot takes a later block.
    void Release(int block) {
        TSlot &slot = SlotOf(block);
        slot.text.Clear();
        slot.error = nullptr;
        slot.state.store(StateOf(block + static_cast<int>(slots_.size()), kOpen));
        nextToSink_.store(block + 1);
    }

    // The writer threads stop at their next block.
    void End() {
        {
            const std::lock_guard lock(writersMutex_);
            ended_.store(true);
        }
        slotFreed_.notify_all();
    }

  private:
    // A slot's state: the block it holds or waits for, and how far its text is.
    enum TProgress : int { kOpen, kPublishing, kDone };
    static int StateOf(int block, TProgress progress) { return block * 4 + progress; }

    struct TSlot {
        std::atomic<int> state{0};
        TBlockText text;  // the block's, once it is done; the writer's who publishes it until then
        std::exception_ptr error;
    };

    TSlot &SlotOf(int block) { return slots_[static_cast<size_t>(block) % slots_.size()]; }

    // The slots free for a block not taken yet.
    int FreeSlots() const {
        return std::min(blockCount_, nextToSink_.load() + static_cast<int>(slots_.size())) -
               nextToWrite_.load();
    }

    // The next block nobody has taken, once a slot is free for it; -1 when none is left or the
    // export has ended. A writer that finds no slot free looks again a little later instead of
    // being woken by the sink: a wake-up would cost the sink a system call, and on a busy machine
    // the woken thread may take the sink's processor.
    int TakeNext() {
        constexpr std::chrono::microseconds kLookAgain{500};
        for (;;) {
            int next = nextToWrite_.load();
            if (ended_.load() || next >= blockCount_) return -1;
            if (next < nextToSink_.load() + static_cast<int>(slots_.size())) {
                if (nextToWrite_.compare_exchange_weak(next, next + 1)) return next;
                continue;
            }
            std::unique_lock lock(writersMutex_);
            slotFreed_.wait_for(lock, kLookAgain, [this] {
                return ended_.load() ||
                       nextToWrite_.load() < nextToSink_.load() + static_cast<int>(slots_.size());
            });
        }
    }

    // Whether the block's writer has written it within a few blocks' time. The writer tells the
    // sink through the mutex, the sink's one lock, which only a waiting sink takes.
    bool WaitForTheWriterOf(int block) {
        constexpr std::chrono::milliseconds kPatience{3};
        // A block is most often done within microseconds of the sink's asking for it: being put to
        // sleep and woken would cost more than the wait.
        constexpr std::chrono::microseconds kSpin{100};
        const auto spinEnd = std::chrono::steady_clock::now() + kSpin;
        while (std::chrono::steady_clock::now() < spinEnd) {
            if (SlotOf(block).state.load() == StateOf(block, kDone)) return true;
            std::this_thread::yield();
        }
        std::unique_lock lock(sinkMutex_);
        sinkWaitsFor_.store(block);
        const bool written = blockDone_.wait_for(
            lock, kPatience, [&] { return SlotOf(block).state.load() == StateOf(block, kDone); });
        sinkWaitsFor_.store(-1);
        return written;
    }

    // Writes the block into own. The text goes to the slot unless another thread has done the block
    // or it has been handed on already; own then holds the slot's emptied memory.
    void Write(int block, TBlockText &own) {
        own.Clear();
        std::exception_ptr error;
        try {
            const int first = block * rowsPerBlock_ + 1;
            formatBlock_(own, first, std::min(rowCount_, first + rowsPerBlock_ - 1));
        } catch (...) {
            error = std::current_exception();
        }
        TSlot &slot = SlotOf(block);
        int open = StateOf(block, kOpen);
        if (!slot.state.compare_exchange_strong(open, StateOf(block, kPublishing))) return;
        std::swap(slot.text, own);
        slot.error = error;
        slot.state.store(StateOf(block, kDone));
        if (sinkWaitsFor_.load() == block) {
            { const std::lock_guard lock(sinkMutex_); }
            blockDone_.notify_one();
        }
    }

    const int rowCount_;
    const int rowsPerBlock_;
    const int blockCount_;
    const TBlockFormatter &formatBlock_;
    std::vector<TSlot> slots_;
    std::atomic<int> nextToWrite_{0};
    std::atomic<int> nextToSink_{0};
    std::atomic<bool> ended_{false};
    std::mutex writersMutex_;            // only for the writers' wait for a slot and End
    std::condition_variable slotFreed_;  // told only at the end
    std::mutex sinkMutex_;
    std::condition_variable blockDone_;  // for the sink, waiting for sinkWaitsFor_
    std::atomic<int> sinkWaitsFor_{-1};
    TBlockText sinkOwn_;  // what the sink's thread writes into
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
    // A system out of threads (a process limit) writes on fewer: the calling thread writes every block
    // nobody else has taken.
    helpers = StartWorkerThreads(static_cast<size_t>(helperCount), &TBlockPipeline::WorkOn, &pipeline);
    for (int block = 0; block < pipeline.BlockCount(); ++block) {
        sink(pipeline.Ready(block));
        pipeline.Release(block);
    }
}
