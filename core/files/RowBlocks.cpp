// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/RowBlocks.h"

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "core/system/WorkerThread.h"

namespace {

unsigned WriterThreads(unsigned requested) {
    if (requested != 0) return requested;
    return std::max(1u, std::thread::hardware_concurrency());
}

// The blocks of rows of one export: the writer threads take the next block as soon as they are done
// with one, as long as it is not too far ahead of the sink; the calling thread hands the blocks on
// in order and, while the next one is not ready, writes a block itself.
class TBlockPipeline {
  public:
    TBlockPipeline(int rowCount, TBlocks blocks, unsigned threads, const TBlockFormatter &formatBlock)
        : rowCount_(rowCount),
          rowsPerBlock_(blocks.rows),
          blockCount_((rowCount + blocks.rows - 1) / blocks.rows),
          formatBlock_(formatBlock),
          slots_(static_cast<size_t>(
              std::min(blocks.aheadPerThread * static_cast<int>(threads), std::max(1, blockCount_)))) {}

    int BlockCount() const { return blockCount_; }

    static void WorkOn(void *pipeline) { static_cast<TBlockPipeline *>(pipeline)->Work(); }

    // The writer threads' work: blocks until none is left or the export has ended.
    void Work() {
        std::unique_lock lock(mutex_);
        while (true) {
            writable_.wait(lock, [this] { return ended_ || nextToWrite_ >= blockCount_ || MayWriteNext(); });
            if (ended_ || nextToWrite_ >= blockCount_) return;
            WriteNextBlock(lock);
        }
    }

    // The block's text, written and ready to be handed on; the calling thread writes other blocks
    // while it waits. Throws the error its writing threw.
    std::string &Ready(int block) {
        TSlot &slot = SlotOf(block);
        std::unique_lock lock(mutex_);
        while (!slot.done) {
            if (MayWriteNext()) {
                WriteNextBlock(lock);
            } else {
                sinkable_.wait(lock);
            }
        }
        if (slot.error) std::rethrow_exception(slot.error);
        return slot.text;
    }

    // After the block has been handed on: its slot takes a later block.
    void Release(int block) {
        TSlot &slot = SlotOf(block);
        const std::lock_guard lock(mutex_);
        slot.text.clear();
        slot.done = false;
        ++nextToSink_;
        writable_.notify_one();
    }

    // The writer threads stop at their next block.
    void End() {
        const std::lock_guard lock(mutex_);
        ended_ = true;
        writable_.notify_all();
    }

  private:
    struct TSlot {
        std::string text;
        std::exception_ptr error;
        bool done = false;
    };

    TSlot &SlotOf(int block) { return slots_[static_cast<size_t>(block) % slots_.size()]; }

    bool MayWriteNext() const {
        return !ended_ && nextToWrite_ < blockCount_ &&
               nextToWrite_ < nextToSink_ + static_cast<int>(slots_.size());
    }

    // Called with the lock held; writes without it.
    void WriteNextBlock(std::unique_lock<std::mutex> &lock) {
        const int block = nextToWrite_++;
        TSlot &slot = SlotOf(block);
        lock.unlock();
        try {
            const int first = block * rowsPerBlock_ + 1;
            TBlockText text(slot.text);
            formatBlock_(text, first, std::min(rowCount_, first + rowsPerBlock_ - 1));
            text.Flush();
        } catch (...) {
            slot.error = std::current_exception();
        }
        lock.lock();
        slot.done = true;
        // Only the sink waits for a block, and only for the next one.
        if (block == nextToSink_) sinkable_.notify_one();
    }

    const int rowCount_;
    const int rowsPerBlock_;
    const int blockCount_;
    const TBlockFormatter &formatBlock_;
    std::vector<TSlot> slots_;
    std::mutex mutex_;
    // Waking only the thread that can go on: a block written wakes the sink, a block handed on one
    // writer; with a dozen threads, waking them all for every block costs more than the waiting.
    std::condition_variable writable_;
    std::condition_variable sinkable_;
    int nextToWrite_ = 0;  // guarded by mutex_, as are the slots' done
    int nextToSink_ = 0;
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

void FormatRowsInBlocks(const std::string &head, int rowCount, TBlocks blocks, unsigned threads,
                        const TBlockFormatter &formatBlock,
                        const std::function<void(std::string_view)> &sink) {
    if (!head.empty()) sink(head);
    const unsigned writers = WriterThreads(threads);
    TBlockPipeline pipeline(rowCount, blocks, writers, formatBlock);
    std::vector<std::unique_ptr<TWorkerThread>> helpers;
    // Declared after the threads, so that it ends the pipeline before they are joined, also when
    // the sink throws.
    const TEndOnExit ending(pipeline);
    const auto helperCount = std::min<int>(static_cast<int>(writers), pipeline.BlockCount()) - 1;
    StartHelpers(helpers, helperCount, pipeline);
    for (int block = 0; block < pipeline.BlockCount(); ++block) {
        sink(pipeline.Ready(block));
        pipeline.Release(block);
    }
}
