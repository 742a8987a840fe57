// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/search/BatchSearch.h"
#include "core/search/RunSettingsSnapshot.h"
#include "core/text/NumberText.h"
#include "core/text/TrobixError.h"
#include "tests/core/search/BatchTestSupport.h"
#include "tests/reference/LiteralSearch.h"
#include "tests/support/WithoutNewThreads.h"

namespace {

// Checks the batch search by comparing runs with one another and with a separate literal search. A
// one-thread run is the yardstick: runs on other thread counts, and chunks evaluated backwards and
// then merged, must reproduce its rows, ratios and optimum exactly. Four-thread runs are also held
// against LiteralSearch row by row. The parameterised suites take named tasks; the other tests
// cover refused input, an empty result, progress reports, the thread limit and a process that
// cannot start threads. Table rows count from 1, so vector indexes are shifted by one against
// them.
void ExpectSameResult(const TBatchResult &expected, const TBatchResult &actual) {
    ASSERT_EQ(actual.suitableCount, expected.suitableCount);
    // The sizes are asserted before the loop, which indexes both tables by the expected row count.
    // A failed ASSERT leaves this helper, not the test that called it.
    ASSERT_EQ(actual.table.DataRowCount(), expected.table.DataRowCount());
    ASSERT_EQ(actual.table.ColCount(), expected.table.ColCount());
    for (int row = 1; row <= expected.table.DataRowCount(); ++row) {
        const TResultRow &a = actual.table.Row(row);
        const TResultRow &e = expected.table.Row(row);
        ASSERT_EQ(a.number, e.number) << row;
        ASSERT_EQ(a.z, e.z) << row;
        // No tolerance here: splitting the work must not change a ratio even in its last bit.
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
            // Reached when nothing was thrown. An exception of another type passes the handler
            // below and fails the test through GoogleTest.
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
    // With fewer than two rows the order loop below would compare nothing.
    ASSERT_GT(result.suitableCount, 1);
    EXPECT_EQ(result.table.DataRowCount(), result.suitableCount);
    EXPECT_EQ(result.table.ColCount(), 6);
    for (int row = 2; row <= result.table.DataRowCount(); ++row) {
        EXPECT_LT(result.table.Row(row - 1).number, result.table.Row(row).number);
    }
    ASSERT_GE(result.opt.Count, 1);
    // An empty run leaves a single 0 in Num, as the scheme 8 test shows, so a nonzero first entry
    // means that an optimum was found.
    EXPECT_NE(result.opt.Num[0], 0);
    for (int row = 1; row <= result.table.DataRowCount(); ++row) {
        const float ratio = result.table.Row(row).ratio;
        // The bounds lie 4 percent either side of u = 4: 4·0.96 = 3.84 and 4·1.04 = 4.16.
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

// GoogleTest finds this overload by the argument's type; without it a failing case would be
// printed as the raw bytes of the struct.
void PrintTo(const ThreadCase &threadCase, std::ostream *out) { *out << threadCase.name; }

class BatchSearchThreads : public testing::TestWithParam<ThreadCase> {};

TEST_P(BatchSearchThreads, EveryThreadCountGivesTheOneThreadResult) {
    const TBatchResult single = RunBatchSearch(GetParam().task, '.', 1);
    // Two empty results would compare equal and prove nothing.
    EXPECT_GT(single.suitableCount, 0);
    // The counts include ones that do not divide the points evenly: 65536 points, as at depth 16,
    // leave 1 over for 3 threads and 31 over for 33. For 0, BatchThreadCount gives one thread per
    // core.
    for (unsigned threads : {2u, 3u, 8u, 0u, 33u}) {
        SCOPED_TRACE(threads);
        ExpectSameResult(single, RunBatchSearch(GetParam().task, '.', threads));
    }
}

// The chunks of a run in parts, evaluated in reverse order and merged once: the run's own result,
// whether the points are counted or not.
TEST_P(BatchSearchThreads, PartsEvaluatedInAnyOrderMergeToTheRunsResult) {
    const TBatchResult single = RunBatchSearch(GetParam().task, '.', 1);
    for (const auto &[threads, counts] :
         {std::pair{1u, TPointCounts::ByCause}, std::pair{5u, TPointCounts::ByCause},
          std::pair{5u, TPointCounts::None}}) {
        SCOPED_TRACE(threads);
        SCOPED_TRACE(static_cast<int>(counts));
        TBatchSearchParts parts(GetParam().task, '.', threads, counts);
        // With a single chunk the reverse order would be the same as the forward one. This must
        // hold even when one thread is asked for.
        ASSERT_GT(parts.ChunkCount(), 1u);
        // What each chunk visits are, chunk after chunk, the tooth numbers of the merged rows.
        std::vector<std::vector<std::array<int32_t, 5>>> visited(parts.ChunkCount());
        // The test comes before the decrement, so the unsigned index stops after chunk 0: three
        // chunks are taken as 2, 1, 0.
        for (size_t chunk = parts.ChunkCount(); chunk-- > 0;) {
            parts.EvaluateChunk(chunk, [&](const std::array<int32_t, 5> &z) { visited[chunk].push_back(z); });
        }
        const TBatchResult merged = parts.Merge();
        ExpectSameResult(single, merged);
        EXPECT_EQ(merged.stats.points, counts == TPointCounts::None ? 0 : single.stats.points);
        std::vector<std::array<int32_t, 5>> rows;
        // Joined by chunk index, not in the order of evaluation, which is what brings the visits
        // back into row order.
        for (const auto &chunk : visited) rows.insert(rows.end(), chunk.begin(), chunk.end());
        ASSERT_EQ(rows.size(), static_cast<size_t>(merged.table.DataRowCount()));
        for (size_t k = 0; k < rows.size(); ++k)
            ASSERT_EQ(rows[k], merged.table.Row(static_cast<int>(k) + 1).z) << "row " << k + 1;
    }
}

// Both suites that use this task demand at least one row, so conditions or a di that leave nothing
// suitable would fail them.
TTask SchemeTwelveWide() {
    TTask task = WithConditionsOff(TaskOfScheme(12, "100", 15));
    task.di = 50;
    return task;
}

INSTANTIATE_TEST_SUITE_P(Tasks, BatchSearchThreads,
                         testing::Values(ThreadCase{"StartValues", TaskOfScheme(1, "4", 16)},
                                         ThreadCase{"Hardest", HardestTask(13)},
                                         ThreadCase{"Widest", WidestTask(16)},
                                         ThreadCase{"SchemeTwelve", SchemeTwelveWide()},
                                         ThreadCase{"NegativeRatios", TaskOfScheme(3, "-4", 14)}),
                         [](const testing::TestParamInfo<ThreadCase> &info) { return info.param.name; });

// The fields are filled by position, so their order must follow TLiteralTask. The ratio and the
// settings are read with the same '.' separator as the run under test. The cast of nw is needed
// because braces refuse a narrowing conversion.
TLiteralTask LiteralTaskOf(const TTask &task) {
    return TLiteralTask{task.scheme,
                        task.wheelCount,
                        PointCountOfDepth(task.depth),
                        task.zmax,
                        static_cast<uint8_t>(task.nw),
                        task.mdl,
                        task.zSetModeNew,
                        task.assTol,
                        TextToFloat(task.ratioText, '.'),
                        TakeRunSettings(task, '.')};
}

// Changes a copy. The two bool arguments are easy to swap: zSetModeNew comes first, then mdl.
TTask Modified(TTask task, int zmax, int nw, bool zSetModeNew, bool mdl) {
    task.zmax = zmax;
    task.nw = nw;
    task.zSetModeNew = zSetModeNew;
    task.mdl = mdl;
    return task;
}

// A fixture of its own keeps these tasks out of the thread tests, although both suites share the
// parameter type.
class BatchSearchLiteral : public testing::TestWithParam<ThreadCase> {};

TEST_P(BatchSearchLiteral, ListsWhatTheLiteralRunLists) {
    const TTask &task = GetParam().task;
    const TLiteralRun literal = LiteralSearch(LiteralTaskOf(task));
    const TBatchResult result = RunBatchSearch(task, '.', 4);
    EXPECT_FALSE(literal.rows.empty());
    ASSERT_EQ(result.table.DataRowCount(), static_cast<int>(literal.rows.size()));
    EXPECT_EQ(result.suitableCount, static_cast<int32_t>(literal.rows.size()));
    for (int row = 1; row <= result.table.DataRowCount(); ++row) {
        const TResultRow &actual = result.table.Row(row);
        const TLiteralRow &expected = literal.rows[static_cast<size_t>(row - 1)];
        ASSERT_EQ(actual.number, expected.number);
        // Wheels above the scheme's count are left out of the comparison; with wheelCount 3, k
        // runs from 0 to 2.
        for (int k = 0; k < task.wheelCount; ++k) ASSERT_EQ(actual.z[k], expected.z[k]) << row;
        ASSERT_EQ(actual.ratio, expected.ratio) << row;
        ASSERT_EQ(actual.deviationHundredths, static_cast<double>(expected.hundredths)) << row;
    }
    EXPECT_EQ(result.opt.Num, literal.optNumbers);
    EXPECT_EQ(result.optSuffix, literal.optSuffix);
}

// ZmaxBelow17 sets Zmax to 5, which turns the range of tooth numbers round: it then runs from 5 up
// to 17 instead of from 17 up to Zmax. The names become part of the test names, so they must be
// unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Tasks, BatchSearchLiteral,
    testing::Values(
        ThreadCase{"Scheme1", TaskOfScheme(1, "4", 12)},
        ThreadCase{"Scheme2", WithConditionsOff(TaskOfScheme(2, "1.14", 12))},
        ThreadCase{"Scheme3", WithConditionsOff(TaskOfScheme(3, "-4", 12))},
        ThreadCase{"Scheme4", TaskOfScheme(4, "10", 14)},
        ThreadCase{"Scheme4ReversedModules", Modified(TaskOfScheme(4, "10", 13), 150, 4, true, true)},
        ThreadCase{"Scheme6", TaskOfScheme(6, "15", 13)}, ThreadCase{"Scheme9", TaskOfScheme(9, "2.5", 13)},
        ThreadCase{"Scheme12", SchemeTwelveWide()},
        ThreadCase{"OneSatellite", Modified(TaskOfScheme(1, "4", 12), 100, 1, false, false)},
        ThreadCase{"ZmaxBelow17", Modified(WithConditionsOff(TaskOfScheme(1, "2", 10)), 5, 3, false, false)},
        ThreadCase{"Hardest", HardestTask(12)}, ThreadCase{"Widest", WidestTask(13)}),
    [](const testing::TestParamInfo<ThreadCase> &info) { return info.param.name; });

TEST(BatchSearch, ProgressComesFromTheCallingThread) {
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<int32_t> reports;
    // Once set, the flag stays set. It and the vector have no lock, which relies on the very rule
    // being tested, that reports come from the calling thread.
    bool otherThread = false;
    RunBatchSearch(WidestTask(16), '.', 4, [&](int32_t done, int32_t total) {
        otherThread = otherThread || std::this_thread::get_id() != caller;
        EXPECT_EQ(total, 65536);
        reports.push_back(done);
    });
    EXPECT_FALSE(otherThread);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), 65536);
    // Equal neighbours are allowed: a report may repeat the count before it, but not fall below
    // it.
    for (size_t k = 1; k < reports.size(); ++k) EXPECT_LE(reports[k - 1], reports[k]);
}

}  // namespace

TEST(BatchSearch, UsesOneThreadPerCoreByDefaultAndAFewPerCoreAtMost) {
    // The standard lets hardware_concurrency return 0 when the number is unknown; one core is then
    // assumed.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    EXPECT_EQ(BatchThreadCount(0), cores);
    EXPECT_EQ(BatchThreadCount(1), 1u);
    EXPECT_EQ(BatchThreadCount(cores * kBatchThreadsPerCore), cores * kBatchThreadsPerCore);
    EXPECT_EQ(BatchThreadCount(4096 * cores), cores * kBatchThreadsPerCore);
    // The largest unsigned value must be cut to the limit too, without wrapping round on the way.
    EXPECT_EQ(BatchThreadCount(UINT_MAX), cores * kBatchThreadsPerCore);
}

// A process that may start no more threads still runs the search, on the calling thread, with the
// same result.
TEST(BatchSearch, RunsOnFewerThreadsWhenNoneCanBeStarted) {
    const TTask task = TaskOfScheme(1, "4", 12);
    const TBatchResult expected = RunBatchSearch(task, '.', 1);
    // The body returns a bool instead of using EXPECT because just the exit status is compared
    // here; 0 is expected when the results agree. The one-thread result is computed beforehand,
    // outside the restriction.
    EXPECT_EQ(ExitStatusWithoutNewThreads([&] {
                  const TBatchResult result = RunBatchSearch(task, '.', 8);
                  return result.suitableCount == expected.suitableCount &&
                         result.opt.Num == expected.opt.Num &&
                         result.table.DataRowCount() == expected.table.DataRowCount();
              }),
              0);
}
