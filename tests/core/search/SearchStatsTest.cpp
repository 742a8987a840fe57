// SPDX-License-Identifier: GPL-3.0-or-later
// The run's figures against separate runs and a point-by-point count made from the plain evaluators.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/search/BatchSearch.h"
#include "core/search/RatioWindow.h"
#include "core/search/RunAdvice.h"
#include "core/search/RunSettingsSnapshot.h"
#include "core/search/SearchLoop.h"
#include "core/search/VariantBuilder.h"
#include "tests/core/search/BatchTestSupport.h"

namespace {

// The name goes into the failure messages, since the loops run many tasks through the same checks.
struct TStatsCase {
    const char *name;
    TTask task;
};

// The task is taken by value, here and in the helpers below, so calls can be nested and the
// caller's task stays as it was.
TTask WithNw(TTask task, int32_t nw) {
    task.nw = nw;
    return task;
}

TTask WithZaz(TTask task, int32_t zaz) {
    task.zaz = zaz;
    return task;
}

TTask WithTolerance(TTask task, int32_t di) {
    task.di = di;
    return task;
}

// The member pointer selects which switch to turn off, so one helper serves the limits, the
// neighbourhood, the assembly and the coaxiality.
TTask Without(TTask task, bool TTask::*condition) {
    task.*condition = false;
    return task;
}

// The mix covers positive and negative ratios, one to five satellites, single conditions switched
// off and a run that finds nothing. The last case matters because its suitable count is 0 and all
// its points must be explained by other causes.
std::vector<TStatsCase> Cases() {
    return {
        {"scheme 1 start values", TaskOfScheme(1, "4", 11)},
        {"scheme 1 five satellites", WithZaz(WithNw(TaskOfScheme(1, "3", 11), 5), 20)},
        {"scheme 4", TaskOfScheme(4, "10", 11)},
        {"scheme 5 negative", WithTolerance(TaskOfScheme(5, "-3", 11), 30)},
        {"scheme 6", WithTolerance(TaskOfScheme(6, "20", 11), 50)},
        {"scheme 9 four satellites", WithTolerance(WithNw(TaskOfScheme(9, "4", 11), 4), 20)},
        {"scheme 10", WithTolerance(TaskOfScheme(10, "5", 11), 60)},
        {"scheme 10 neighbourhood off", WithTolerance(Without(TaskOfScheme(10, "3.5", 11), &TTask::nbh), 60)},
        {"scheme 9 one satellite", WithTolerance(WithNw(TaskOfScheme(9, "2.5", 11), 1), 20)},
        {"scheme 12", WithTolerance(TaskOfScheme(12, "10", 11), 40)},
        {"scheme 12 coaxiality off", WithTolerance(Without(TaskOfScheme(12, "10", 11), &TTask::comAx), 40)},
        {"nothing within reach", TaskOfScheme(1, "7.3", 11)},
    };
}

// A plain single-threaded run without the extra figures, used as an independent count to check the
// figures against.
int32_t SuitableCountOf(const TTask &task) { return RunBatchSearch(task, '.', 1).suitableCount; }

// The nearest of the points that the plain search without the condition lists and the full one
// does not, found by evaluating every point.
TNearestMiss NearestByBruteForce(const TTask &task, bool TTask::*condition) {
    const TRunSettings full = TakeRunSettings(task, '.');
    // Differs from the full settings in the one condition under test, so a point that passes here
    // and fails there was held back by that condition alone.
    const TRunSettings relaxed = TakeRunSettings(Without(task, condition), '.');
    const long double u = ParseRatio(task.ratioText, '.');
    TNearestMiss nearest;
    for (int32_t point = 1; point <= PointCountOfDepth(task.depth); ++point) {
        TGearVariant variant;
        MakeVariant(point, VariantMappingOf(task), variant);
        // Each evaluation needs its own freshly built variant, because the first one may change
        // the teeth before the second reads them.
        TGearVariant strict = variant;
        // A ratio other than 0 means that the full search lists the point, so it is not a miss.
        if (SuitableRatio(task.scheme, strict, full, task.assTol) != 0.0f) continue;
        const float ratio = SuitableRatio(task.scheme, variant, relaxed, task.assTol);
        // The distance is taken from the ratio as entered, in long double, and not from the float
        // bounds of the window.
        if (ratio != 0.0f) nearest.Offer(point, variant.Z, ratio, std::fabs(ratio - u));
    }
    return nearest;
}

// The nearest variant outside the window that passes every condition.
TNearestMiss NearestOutsideWindow(const TTask &task) {
    const TRunSettings settings = TakeRunSettings(task, '.');
    const long double u = ParseRatio(task.ratioText, '.');
    TNearestMiss nearest;
    for (int32_t point = 1; point <= PointCountOfDepth(task.depth); ++point) {
        TGearVariant variant;
        MakeVariant(point, VariantMappingOf(task), variant);
        const float ratio = EvaluateVariant(task.scheme, variant, settings, task.assTol);
        // EvaluateVariant applies the conditions but not the window, so a nonzero ratio that is
        // unsuitable missed on the window alone.
        if (ratio != 0.0f && !IsSuitable(ratio, settings)) {
            nearest.Offer(point, variant.Z, ratio, std::fabs(ratio - u));
        }
    }
    return nearest;
}

// Compares the count in points as well as the nearest variant itself, so a search that finds the
// right variant but counts the wrong number of misses still fails.
void ExpectSameMiss(const TNearestMiss &actual, const TNearestMiss &expected, const std::string &what) {
    EXPECT_EQ(actual.number, expected.number) << what;
    EXPECT_EQ(actual.z, expected.z) << what;
    EXPECT_EQ(actual.ratio, expected.ratio) << what;
    EXPECT_EQ(actual.points, expected.points) << what;
}

TEST(SearchStats, FirstCausesAddUpToThePoints) {
    for (const TStatsCase &c : Cases()) {
        // The last argument asks for the figures of single conditions and nearest misses, which a
        // plain run leaves empty.
        const TSearchStats stats = RunBatchSearch(c.task, '.', 3, {}, true).stats;
        int64_t sum = 0;
        for (int32_t count : stats.removed) sum += count;
        EXPECT_EQ(stats.points, PointCountOfDepth(c.task.depth)) << c.name;
        // Every point is booked under exactly one cause, the first that applies, and being
        // suitable is one of these causes. A point counted twice or not at all would break the
        // sum.
        EXPECT_EQ(sum, stats.points) << c.name;
    }
}

TEST(SearchStats, SuitableCountIsTheTablesRows) {
    for (const TStatsCase &c : Cases()) {
        const TBatchResult result = RunBatchSearch(c.task, '.', 2, {}, true);
        // The suitable points are checked against two sources, the run's own count and the rows in
        // the table.
        EXPECT_EQ(result.stats.Removed(TCause::Suitable), result.suitableCount) << c.name;
        EXPECT_EQ(result.stats.Removed(TCause::Suitable), result.table.DataRowCount()) << c.name;
    }
}

// The costly tests come last: switching them off lists exactly the points they removed.
TEST(SearchStats, CostlyCausesAgreeWithRunsWithoutThem) {
    for (const TStatsCase &c : Cases()) {
        const TSearchStats stats = RunBatchSearch(c.task, '.', 2, {}, true).stats;
        const int32_t suitable = stats.Removed(TCause::Suitable);
        // The assembly test comes last, so a point it removed has passed everything else, and
        // switching the test off lists exactly those points in addition.
        EXPECT_EQ(stats.Removed(TCause::Assembly),
                  SuitableCountOf(Without(c.task, &TTask::assembly)) - suitable)
            << c.name;
        // The neighbourhood count cannot be checked by itself in this way: a point it removed
        // might then fail the assembly test. With both switched off, the sum of the two causes and
        // the suitable points must come out.
        EXPECT_EQ(stats.Removed(TCause::Neighbourhood) + stats.Removed(TCause::Assembly) + suitable,
                  SuitableCountOf(Without(Without(c.task, &TTask::assembly), &TTask::nbh)))
            << c.name;
    }
}

TEST(SearchStats, AloneCountsAreTheVariantsSwitchingOffAdds) {
    for (const TStatsCase &c : Cases()) {
        const TSearchStats stats = RunBatchSearch(c.task, '.', 2, {}, true).stats;
        const int32_t suitable = stats.Removed(TCause::Suitable);
        // An alone count differs from a first cause. A point that fails both the neighbourhood and
        // the assembly is removed by the neighbourhood, but it counts as alone for neither, since
        // switching off one of them would not list it.
        EXPECT_EQ(stats.Alone(TMissCondition::Limits),
                  SuitableCountOf(Without(c.task, &TTask::inZ)) - suitable)
            << c.name;
        EXPECT_EQ(stats.Alone(TMissCondition::Neighbourhood),
                  SuitableCountOf(Without(c.task, &TTask::nbh)) - suitable)
            << c.name;
        EXPECT_EQ(stats.Alone(TMissCondition::Assembly),
                  SuitableCountOf(Without(c.task, &TTask::assembly)) - suitable)
            << c.name;
    }
}

TEST(SearchStats, NearestMissesAgreeWithEveryPointEvaluated) {
    for (const TStatsCase &c : Cases()) {
        const TSearchStats stats = RunBatchSearch(c.task, '.', 3, {}, true).stats;
        // The tooth limits, the neighbourhood and the assembly are switches of the task and share
        // one reference function. The window has no switch, so its nearest miss comes from a
        // function of its own.
        ExpectSameMiss(stats.Nearest(TMissCondition::Limits), NearestByBruteForce(c.task, &TTask::inZ),
                       std::string(c.name) + ": limits");
        ExpectSameMiss(stats.Nearest(TMissCondition::Neighbourhood), NearestByBruteForce(c.task, &TTask::nbh),
                       std::string(c.name) + ": neighbourhood");
        ExpectSameMiss(stats.Nearest(TMissCondition::Assembly), NearestByBruteForce(c.task, &TTask::assembly),
                       std::string(c.name) + ": assembly");
        ExpectSameMiss(stats.Nearest(TMissCondition::Window), NearestOutsideWindow(c.task),
                       std::string(c.name) + ": window");
    }
}

// The satellites of a pair that cannot mesh are counted by a plain triangle of the centre distances,
// alike with the neighbourhood on and off; the neighbourhood's alone count is then only what
// switching it off adds.
TEST(SearchStats, PairsThatCannotMeshAreCountedOnTheirOwn) {
    for (const TTask &task : {WithTolerance(TaskOfScheme(10, "3.5", 11), 60), TaskOfScheme(9, "2.5", 11)}) {
        // With the neighbourhood and the assembly off, a rejection reported below comes from one
        // of the earlier steps.
        const TRunSettings cheap =
            TakeRunSettings(Without(Without(task, &TTask::nbh), &TTask::assembly), '.');
        int32_t cannotMesh = 0;
        for (int32_t point = 1; point <= PointCountOfDepth(task.depth); ++point) {
            TGearVariant variant;
            MakeVariant(point, VariantMappingOf(task), variant);
            TRejection step = TRejection::None;
            EvaluateVariant(task.scheme, variant, cheap, task.assTol, &step);
            // A point rejected by the tooth limits is booked under that cause first, so it must
            // not be counted again as a pair that cannot mesh.
            if (step == TRejection::Limits) continue;
            const TToothNumbers &z = variant.Z;
            // In scheme 10 the centre distances of both satellites are differences of tooth
            // numbers, in scheme 9 they are sums.
            const int sign = task.scheme == 10 ? -1 : 1;
            // The distances are in units of teeth and are computed in 64 bits, so the sums and
            // differences cannot overflow.
            const int64_t a = z[1] + sign * int64_t{z[3]};
            const int64_t b = z[2] + sign * int64_t{z[4]};
            const int64_t c = int64_t{z[3]} + z[4];
            // The three distances must be able to form a triangle. With a = 40 and b = 60, c = 30
            // is possible, since 20 <= 30 <= 100, but c = 15 is not, because the satellites'
            // centres are at least 20 apart. A true result adds 1.
            cannotMesh += !(a > 0 && b > 0 && std::abs(a - b) <= c && c <= a + b);
        }
        // Without at least one such pair the equalities below would compare zeros and prove
        // nothing.
        ASSERT_GT(cannotMesh, 0) << task.scheme;
        const TSearchStats on = RunBatchSearch(task, '.', 2, {}, true).stats;
        const TSearchStats off = RunBatchSearch(Without(task, &TTask::nbh), '.', 2, {}, true).stats;
        EXPECT_EQ(on.Removed(TCause::Pairs), cannotMesh) << task.scheme;
        // Switching the neighbourhood off must not move these points to another cause, because the
        // test for the pair does not depend on that switch.
        EXPECT_EQ(off.Removed(TCause::Pairs), cannotMesh) << task.scheme;
        EXPECT_EQ(on.Alone(TMissCondition::Neighbourhood),
                  off.Removed(TCause::Suitable) - on.Removed(TCause::Suitable))
            << task.scheme;
    }
}

TEST(SearchStats, FiguresAreTheSameForEveryThreadCount) {
    for (const TStatsCase &c : Cases()) {
        const TSearchStats one = RunBatchSearch(c.task, '.', 1, {}, true).stats;
        for (unsigned threads : {2u, 8u}) {
            const TSearchStats many = RunBatchSearch(c.task, '.', threads, {}, true).stats;
            // The text covers the printed figures; the points of each nearest miss are compared
            // separately below.
            EXPECT_EQ(StatsLines(many), StatsLines(one)) << c.name << ", " << threads << " threads";
            for (int k = 0; k < kMissConditionCount; ++k) {
                EXPECT_EQ(many.nearest[k].points, one.nearest[k].points) << c.name;
            }
        }
    }
}

TEST(SearchStats, CountingLeavesTheRowsAsTheyAre) {
    for (const TStatsCase &c : Cases()) {
        const TBatchResult counted = RunBatchSearch(c.task, '.', 1, {}, true);
        const TBatchResult plain = RunBatchSearch(c.task, '.', 1);
        // Has to stop the test on a mismatch, since the loop reads both tables by the same row
        // number.
        ASSERT_EQ(counted.table.DataRowCount(), plain.table.DataRowCount()) << c.name;
        for (int row = 1; row <= plain.table.DataRowCount(); ++row) {
            EXPECT_EQ(counted.table.Row(row).number, plain.table.Row(row).number) << c.name;
            EXPECT_EQ(counted.table.Row(row).ratio, plain.table.Row(row).ratio) << c.name;
        }
        // The optimum must match as a whole list, including tied variants and their order.
        EXPECT_EQ(counted.opt.Num, plain.opt.Num) << c.name;
    }
}

TEST(SearchStats, WithoutMissesOnlyTheFirstCausesAreCounted) {
    const TTask task = TaskOfScheme(1, "4", 11);
    const TSearchStats cheap = RunBatchSearch(task, '.', 2).stats;
    const TSearchStats full = RunBatchSearch(task, '.', 2, {}, true).stats;
    // The first causes are counted in every run, so both runs must agree on them. What the plain
    // run leaves out are the alone counts, which stay zero, and the nearest misses.
    EXPECT_EQ(cheap.removed, full.removed);
    EXPECT_EQ(cheap.alone, (std::array<int32_t, kMissConditionCount>{}));
    EXPECT_FALSE(cheap.Nearest(TMissCondition::Window).Found());
}

TEST(SearchStats, NamesTheStepThatBlocksAnEmptyRun) {
    // Scheme 1 reaches at most about 6.9 under Zmax 100: every completion of a larger ratio overflows.
    const TTask task = TaskOfScheme(1, "7.3", 11);
    const TBatchResult result = RunBatchSearch(task, '.', 2, {}, true);
    ASSERT_EQ(result.suitableCount, 0);
    // Most of the work is lost at the Zmax step here, so the run must name that step and not the
    // window, even though the ratio text is what makes it fail.
    EXPECT_EQ(result.stats.MainCause(), TCause::Zmax);
    const TNearestMiss &nearest = result.stats.Nearest(TMissCondition::Window);
    // Although the table is empty, some variants pass all the conditions and miss just the window;
    // the nearest of them is the basis of the advice.
    ASSERT_TRUE(nearest.Found());
    const int32_t tolerance = ToleranceHolding(task, nearest.ratio, '.');
    // The window at the task's own tolerance did not hold this variant, so a tolerance that does
    // must be greater.
    ASSERT_GT(tolerance, task.di);
    TTask widened = task;
    widened.di = tolerance;
    const TBatchResult wider = RunBatchSearch(widened, '.', 2);
    EXPECT_GE(wider.table.RowOfVariant(nearest.number), 1) << "the advised tolerance lists the variant";
    // One percent less must lose the variant again, which proves that the advised tolerance is the
    // smallest whole percentage that holds it. RowOfVariant gives -1 for a variant that is not in
    // the table.
    widened.di = tolerance - 1;
    EXPECT_EQ(RunBatchSearch(widened, '.', 2).table.RowOfVariant(nearest.number), -1);

    const std::vector<TAdviceLine> advice = RunAdvice(result.stats, task, '.');
    ASSERT_GE(advice.size(), 2u);
    // The first line explains what blocks the run, and the second proposes the remedy.
    EXPECT_NE(advice[0].text.find("вне 1…Zmax"), std::string::npos) << advice[0].text;
    // Calling rfind with position 0 tests whether the text starts with the given words, so the
    // teeth that follow them are left unchecked.
    EXPECT_EQ(advice[1].text.rfind("Ослабить допуск до " + std::to_string(tolerance) + " % даёт вариант № " +
                                       std::to_string(nearest.number) + ": Z = ",
                                   0),
              0u)
        << advice[1].text;
    EXPECT_EQ(advice[1].variantNumber, nearest.number);
}

// The member pointer and the enumerator name the same condition in two ways: one switches it off
// in the task, the other looks it up in the figures. The advice is the expected beginning of the
// line.
struct TBlockedCase {
    const char *name;
    TTask task;
    bool TTask::*condition;
    TMissCondition blocking;
    const char *advice;
};

// Five satellites: their neighbours block u = 6 (without the assembly test), their assembly u = 4.
TEST(SearchStats, AnEmptyRunNamesTheConditionThatBlocksIt) {
    const TBlockedCase cases[] = {
        {"neighbourhood", Without(WithNw(TaskOfScheme(1, "6", 10), 5), &TTask::assembly), &TTask::nbh,
         TMissCondition::Neighbourhood, "Отключить условие соседства"},
        {"assembly", WithZaz(WithNw(TaskOfScheme(1, "4", 10), 5), 20), &TTask::assembly,
         TMissCondition::Assembly, "Отключить условие сборки"},
    };
    for (const TBlockedCase &c : cases) {
        const TBatchResult result = RunBatchSearch(c.task, '.', 2, {}, true);
        ASSERT_EQ(result.suitableCount, 0) << c.name;
        // The run found nothing, so everything listed after switching the condition off is due to
        // that condition, and its alone count must equal this number.
        const int32_t added = SuitableCountOf(Without(c.task, c.condition));
        ASSERT_GT(added, 0) << c.name;
        EXPECT_EQ(result.stats.Alone(c.blocking), added) << c.name;
        const TNearestMiss &nearest = result.stats.Nearest(c.blocking);
        ASSERT_TRUE(nearest.Found()) << c.name;
        bool advised = false;
        // The position of the line among the advice is left open, but each line that starts with
        // the expected words must point to the nearest miss.
        for (const TAdviceLine &line : RunAdvice(result.stats, c.task, '.')) {
            if (line.text.rfind(c.advice, 0) == 0) {
                advised = true;
                EXPECT_EQ(line.variantNumber, nearest.number) << c.name;
            }
        }
        EXPECT_TRUE(advised) << c.name;
    }
}

}  // namespace
