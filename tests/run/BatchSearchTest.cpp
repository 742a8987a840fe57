/*
 * Tests RunBatchSearch from its refusals to its results and progress reports. Bad tasks must throw
 * TrobixError, a good one must list rows in rising number order with an optimum, and a scheme that
 * yields nothing must still return a well-formed table. The parameterised suite takes the
 * one-thread run as reference and holds runs with other thread counts to it, field by field. The
 * last test watches the progress callback.
 */
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/TrobixError.h"
#include "run/BatchSearch.h"
#include "tests/run/BatchTestSupport.h"

namespace {

// Values are compared exactly, floats included, with no tolerance. The row counts are asserted
// before the loop, so the row numbers taken from expected also exist in actual. A failed ASSERT
// leaves only this helper, and the calling test goes on.
void ExpectSameResult(const TBatchResult &expected, const TBatchResult &actual) {
    ASSERT_EQ(actual.suitableCount, expected.suitableCount);
    ASSERT_EQ(actual.table.DataRowCount(), expected.table.DataRowCount());
    ASSERT_EQ(actual.table.ColCount(), expected.table.ColCount());
    for (int row = 1; row <= expected.table.DataRowCount(); ++row) {
        const TResultRow &a = actual.table.Row(row);
        const TResultRow &e = expected.table.Row(row);
        ASSERT_EQ(a.number, e.number) << row;
        ASSERT_EQ(a.z, e.z) << row;
        ASSERT_EQ(a.ratio, e.ratio) << row;
        ASSERT_EQ(a.deviationHundredths, e.deviationHundredths) << row;
    }
    EXPECT_EQ(actual.opt.Num, expected.opt.Num);
    EXPECT_EQ(actual.opt.Dev, expected.opt.Dev);
    EXPECT_EQ(actual.opt.Count, expected.opt.Count);
    EXPECT_EQ(actual.optSuffix, expected.optSuffix);
}

TEST(BatchSearch, RefusesToRunWithoutAScheme) {
    for (int32_t scheme : {0, -1}) {
        TTask task;
        task.scheme = scheme;
        try {
            RunBatchSearch(task, '.', 1);
            // Reached only when nothing was thrown; the streamed value tells which of the two
            // schemes was accepted.
            ADD_FAILURE() << scheme;
        } catch (const TrobixError &error) {
            EXPECT_EQ(std::string(error.what()), "Выберите схему!");
        }
    }
}

TEST(BatchSearch, ReportsABadRatioText) {
    TTask task = TaskOfScheme(1, "4..0");
    EXPECT_THROW(RunBatchSearch(task, '.', 2), TrobixError);
}

TEST(BatchSearch, ListsRowsInPointOrderWithTheirOptimum) {
    const TBatchResult result = RunBatchSearch(TaskOfScheme(1, "4", 12), '.', 1);
    // At least two rows are needed, or the order check below would pass without comparing
    // anything.
    ASSERT_GT(result.suitableCount, 1);
    EXPECT_EQ(result.table.DataRowCount(), result.suitableCount);
    EXPECT_EQ(result.table.ColCount(), 6);
    for (int row = 2; row <= result.table.DataRowCount(); ++row) {
        // Strictly less, so a repeated number fails as well as a wrong order.
        EXPECT_LT(result.table.Row(row - 1).number, result.table.Row(row).number);
    }
    ASSERT_GE(result.opt.Count, 1);
    EXPECT_NE(result.opt.Num[0], 0);
    for (int row = 1; row <= result.table.DataRowCount(); ++row) {
        const float ratio = result.table.Row(row).ratio;
        // The band is 4 ± 0.16, that is 4 % either side of the requested ratio.
        EXPECT_GE(ratio, 3.84f);
        EXPECT_LE(ratio, 4.16f);
    }
}

TEST(BatchSearch, SchemeWithoutEvaluatorListsNothing) {
    const TBatchResult result = RunBatchSearch(TaskOfScheme(8, "4"), '.', 4);
    EXPECT_EQ(result.suitableCount, 0);
    EXPECT_EQ(result.table.RowCount(), 2);
    EXPECT_EQ(result.table.ColCount(), 7);
    EXPECT_EQ(result.table.CellText(0, 1, '.'), "");
    EXPECT_EQ(result.opt.Num, (std::vector<int32_t>{0}));
}

struct ThreadCase {
    const char *name;
    TTask task;
};

class BatchSearchThreads : public testing::TestWithParam<ThreadCase> {};

TEST_P(BatchSearchThreads, EveryThreadCountGivesTheOneThreadResult) {
    const TBatchResult single = RunBatchSearch(GetParam().task, '.', 1);
    // Two empty results would compare equal and prove nothing.
    EXPECT_GT(single.suitableCount, 0);
    for (unsigned threads : {2u, 3u, 8u, 0u}) {
        // Adds the thread count to failures reported inside the helper.
        SCOPED_TRACE(threads);
        ExpectSameResult(single, RunBatchSearch(GetParam().task, '.', threads));
    }
}

TTask SchemeTwelveWithTies() {
    TTask task = WithConditionsOff(TaskOfScheme(12, "100", 15));
    task.di = 50;
    return task;
}

// The lambda turns each name into part of the test's name, so names must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(Tasks, BatchSearchThreads,
                         testing::Values(ThreadCase{"StartValues", TaskOfScheme(1, "4", 16)},
                                         ThreadCase{"Hardest", HardestTask(13)},
                                         ThreadCase{"Widest", WidestTask(16)},
                                         ThreadCase{"SchemeTwelve", SchemeTwelveWithTies()},
                                         ThreadCase{"NegativeRatios", TaskOfScheme(3, "-4", 14)}),
                         [](const testing::TestParamInfo<ThreadCase> &info) { return info.param.name; });

TEST(BatchSearch, ProgressComesFromTheCallingThread) {
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<int32_t> reports;
    bool otherThread = false;
    RunBatchSearch(WidestTask(16), '.', 4, [&](int32_t done, int32_t total) {
        // Once set, the flag stays set, so one call from another thread is enough to fail.
        otherThread = otherThread || std::this_thread::get_id() != caller;
        EXPECT_EQ(total, 65536);
        reports.push_back(done);
    });
    EXPECT_FALSE(otherThread);
    // Stops here when there were no reports, since back() needs a non-empty vector.
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), 65536);
    // Equal neighbours are allowed; only a step backwards fails.
    for (size_t k = 1; k < reports.size(); ++k) EXPECT_LE(reports[k - 1], reports[k]);
}

}  // namespace
