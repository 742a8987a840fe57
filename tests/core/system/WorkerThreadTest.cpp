// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/system/WorkerThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/WithoutNewThreads.h"

// Every share runs once, the calling thread's own among them, and all have ended on return.
TEST(RunOnHelpers, RunsEveryShareOnceAndReturnsWhenAllHaveEnded) {
    for (const size_t helpers : {size_t{0}, size_t{1}, size_t{3}, size_t{16}}) {
        std::vector<std::atomic<int>> runs(helpers + 1);
        std::atomic<int> onCaller{0};
        const std::thread::id caller = std::this_thread::get_id();
        RunOnHelpers(helpers, [&](size_t share) {
            ++runs[share];
            if (std::this_thread::get_id() == caller) ++onCaller;
        });
        for (size_t share = 0; share <= helpers; ++share) EXPECT_EQ(runs[share].load(), 1) << share;
        EXPECT_GE(onCaller.load(), 1) << helpers;
    }
}

// An error of the calling thread's share reaches the caller once the helpers have ended.
TEST(RunOnHelpers, TheCallersErrorReachesItAfterTheHelpersEnded) {
    std::atomic<int> ended{0};
    EXPECT_THROW(RunOnHelpers(4,
                              [&](size_t share) {
                                  if (share == 0) throw std::runtime_error("share 0");
                                  ++ended;
                              }),
                 std::runtime_error);
    EXPECT_EQ(ended.load(), 4);
}

// Every thread started runs the body once and has ended when the list is gone; a process that may
// start no threads gets none, and no error.
TEST(StartWorkerThreads, StartsAsManyAsTheSystemAllows) {
    std::atomic<int> runs{0};
    const auto run = [](void *count) { ++*static_cast<std::atomic<int> *>(count); };
    for (const size_t count : {size_t{0}, size_t{1}, size_t{5}}) {
        runs = 0;
        EXPECT_EQ(StartWorkerThreads(count, run, &runs).size(), count);
        EXPECT_EQ(runs.load(), static_cast<int>(count));
    }
    EXPECT_EQ(ExitStatusWithoutNewThreads([&] { return StartWorkerThreads(4, run, &runs).empty(); }), 0);
}

namespace {

// Fills most of the thread's stack (a few kilobytes of it are the C library's thread block), so that
// a stack smaller than promised or overlapping another one is overwritten or hits its guard page.
constexpr size_t kUsedStackBytes = size_t{192} << 10;

// Whether the marks written all over the frame read back; the frame's place goes to frameAt.
bool UseMostOfTheStack(unsigned char mark, uintptr_t &frameAt) {
    volatile unsigned char frame[kUsedStackBytes];
    frameAt = reinterpret_cast<uintptr_t>(&frame[0]);
    for (size_t k = 0; k < kUsedStackBytes; k += 512) frame[k] = mark;
    for (size_t k = 0; k < kUsedStackBytes; k += 512) {
        if (frame[k] != mark) return false;
    }
    return true;
}

}  // namespace

// Threads that run at the same time have stacks of their own, each as deep as the work may need,
// also when they run on the stacks that earlier threads ended on.
TEST(RunOnHelpers, HelpersAtOnceRunOnWholeStacksOfTheirOwn) {
    for (int round = 0; round < 3; ++round) {
        constexpr size_t kHelpers = 6;
        std::vector<uintptr_t> frames(kHelpers + 1);
        std::vector<char> whole(kHelpers + 1, 0);
        std::atomic<size_t> waiting{kHelpers + 1};
        std::atomic<bool> allRan{true};
        RunOnHelpers(kHelpers, [&](size_t share) {
            // Every share holds its stack until all are running, so that none can reuse another's. A
            // share whose thread did not start runs after the caller's: the wait has an end then.
            --waiting;
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (waiting.load() > 0 && std::chrono::steady_clock::now() < end) std::this_thread::yield();
            if (waiting.load() > 0) allRan = false;
            whole[share] = UseMostOfTheStack(static_cast<unsigned char>(share + 1), frames[share]);
        });
        ASSERT_TRUE(allRan.load()) << "the helpers did not all start";
        for (size_t share = 0; share <= kHelpers; ++share) {
            ASSERT_TRUE(whole[share]) << "share " << share << " found another's bytes on its stack";
            for (size_t other = 0; other < share; ++other) {
                const uintptr_t distance = frames[share] > frames[other] ? frames[share] - frames[other]
                                                                         : frames[other] - frames[share];
                EXPECT_GE(distance, kUsedStackBytes) << "shares " << other << " and " << share;
            }
        }
    }
}
