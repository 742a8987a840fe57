// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/system/WorkerThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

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
