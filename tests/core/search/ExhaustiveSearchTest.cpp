// SPDX-License-Identifier: GPL-3.0-or-later
// The search over every combination against the plain walk: every tooth number of the scheme over
// every value the points map to, each evaluated as a point's variant is, the distinct suitable sets
// collected. Random tasks over every scheme with an evaluator and all 128 combinations of the seven
// switches; each also checks that the sets an LPτ run of the same task lists are all there.
// TROBIX_EXHAUSTIVE_PROPERTY_COUNT sets another number of tasks (the sanitizer stage runs fewer).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/models/Evaluators.h"
#include "core/search/BatchSearch.h"
#include "core/search/ExhaustiveSearch.h"
#include "core/search/RatioWindow.h"
#include "core/search/RunSettingsSnapshot.h"
#include "core/text/NumberText.h"
#include "tests/core/search/BatchTestSupport.h"
#include "tests/support/WithoutNewThreads.h"

namespace {

using TTeeth = std::array<int32_t, 5>;
using TSets = std::map<TTeeth, float>;

constexpr std::array kSchemesWithEvaluators{1, 2, 3, 4, 5, 6, 7, 9, 10, 12};
constexpr int kSwitchCombinations = 128;
constexpr unsigned kDefaultTaskCount = 256;

unsigned TaskCount() {
    const char *text = std::getenv("TROBIX_EXHAUSTIVE_PROPERTY_COUNT");
    return text != nullptr ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : kDefaultTaskCount;
}

// Every wheel, the completed one too, over every value a point can give it.
TSets PlainWalk(const TTask &task) {
    const TRunSettings settings = TakeRunSettings(task, '.');
    const int32_t low = std::min(task.zmax, 17);
    const int32_t high = std::max(task.zmax, 17);
    TSets sets;
    TTeeth drawn{};
    const auto walk = [&](auto &self, int wheel) -> void {
        if (wheel > task.wheelCount) {
            TGearVariant variant;
            for (int w = 1; w <= 5; ++w) variant.Z[w] = drawn[static_cast<size_t>(w - 1)];
            variant.nw = static_cast<uint8_t>(task.nw);
            const float ratio = EvaluateVariant(task.scheme, variant, settings, task.assTol);
            if (!IsSuitable(ratio, settings)) return;
            TTeeth teeth{};
            for (int w = 1; w <= task.wheelCount; ++w) teeth[static_cast<size_t>(w - 1)] = variant.Z[w];
            sets.emplace(teeth, ratio);
            return;
        }
        for (int32_t z = low; z <= high; ++z) {
            drawn[static_cast<size_t>(wheel - 1)] = z;
            self(self, wheel + 1);
        }
    };
    walk(walk, 1);
    return sets;
}

TTeeth TeethOfRow(const TResultsTable &table, int row) {
    TTeeth teeth{};
    for (int w = 1; w <= table.WheelCount(); ++w) teeth[static_cast<size_t>(w - 1)] = table.Row(row).z[w - 1];
    return teeth;
}

std::string Describe(const TTask &task) {
    std::ostringstream text;
    text << "scheme " << task.scheme << " u " << task.ratioText << " di " << task.di << " Zmax " << task.zmax
         << " nw " << task.nw << " Zaz " << task.zaz << " AssTol " << task.assTol << " ComAx " << task.comAx
         << " InZ " << task.inZ << " OutZ " << task.outZ << " Nbh " << task.nbh << " Assembly "
         << task.assembly << " Mdl " << task.mdl << " ZSetModeNew " << task.zSetModeNew;
    return text.str();
}

// The largest Zmax whose plain walk stays small for the scheme's wheel count.
int32_t LargestZmax(int wheelCount) { return wheelCount == 3 ? 70 : wheelCount == 4 ? 36 : 27; }

// A task of the scheme whose u is the ratio of some combination, so that most tasks find sets.
TTask RandomTask(int scheme, int switches, std::mt19937 &random) {
    TTask task = TaskOfScheme(scheme, "1");
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    task.zmax = pick(0, 9) == 0 ? pick(1, 16) : pick(17, LargestZmax(task.wheelCount));
    task.di = std::array{0, 1, 2, 5, 10, 30, 100}[static_cast<size_t>(pick(0, 6))];
    task.nw = pick(1, 5);
    task.zaz = pick(3, 20);
    task.assTol = pick(2, 6);
    task.comAx = (switches & 1) != 0;
    task.inZ = (switches & 2) != 0;
    task.outZ = (switches & 4) != 0;
    task.nbh = (switches & 8) != 0;
    task.assembly = (switches & 16) != 0;
    task.mdl = (switches & 32) != 0;
    task.zSetModeNew = (switches & 64) != 0;
    // u is the ratio of a combination that passes every condition, where one is found.
    TRunSettings settings = TakeRunSettings(task, '.');
    for (int attempt = 0; attempt < 300; ++attempt) {
        TGearVariant variant;
        for (int w = 1; w <= 5; ++w) variant.Z[w] = pick(std::min(17, task.zmax), std::max(17, task.zmax));
        variant.nw = static_cast<uint8_t>(task.nw);
        const float ratio = EvaluateVariant(scheme, variant, settings, task.assTol);
        if (ratio != 0.0f) {
            task.ratioText = FloatToText(ratio, '.');
            break;
        }
    }
    return task;
}

void ExpectSameSets(const TTask &task, const TSets &expected, const TExhaustiveResult &result) {
    ASSERT_EQ(result.suitableSets, static_cast<int64_t>(expected.size())) << Describe(task);
    ASSERT_EQ(result.rowCount, static_cast<int32_t>(expected.size())) << Describe(task);
    int row = 0;
    for (const auto &[teeth, ratio] : expected) {
        ++row;
        ASSERT_EQ(TeethOfRow(result.table, row), teeth) << Describe(task) << " row " << row;
        EXPECT_EQ(result.table.Row(row).ratio, ratio) << Describe(task) << " row " << row;
        EXPECT_EQ(result.table.Row(row).number, row) << Describe(task);
    }
}

void ExpectLpTauSetsListed(const TTask &task, const TSets &expected) {
    TTask lpTau = task;
    lpTau.depth = 12;
    const TBatchResult run = RunBatchSearch(lpTau, '.', 1);
    for (int row = 1; row <= run.table.DataRowCount(); ++row) {
        EXPECT_TRUE(expected.contains(TeethOfRow(run.table, row)))
            << Describe(task) << ": the LPτ run lists a set the search over every combination lacks, row "
            << row;
    }
}

TEST(ExhaustiveSearch, FindsTheSetsOfThePlainWalkOverEveryCombination) {
    std::mt19937 random(20261219);
    const unsigned count = TaskCount();
    unsigned tasksWithSets = 0;
    for (unsigned k = 0; k < count; ++k) {
        const int scheme = kSchemesWithEvaluators[k % kSchemesWithEvaluators.size()];
        const TTask task = RandomTask(scheme, static_cast<int>(k % kSwitchCombinations), random);
        const TSets expected = PlainWalk(task);
        const TExhaustiveResult result = RunExhaustiveSearch(task, '.', 1 + k % 3);
        ExpectSameSets(task, expected, result);
        EXPECT_LE(result.counts.evaluated, result.combinations) << Describe(task);
        ExpectLpTauSetsListed(task, expected);
        if (HasFatalFailure()) return;
        tasksWithSets += expected.empty() ? 0 : 1;
    }
    // The tasks are drawn so that most of them find something to compare.
    EXPECT_GE(tasksWithSets, count / 4);
}

// The task of the table: scheme 4 of the example at Zmax 200, every condition on.
TTask ExampleScheme4() {
    TTask task = TaskOfScheme(4, "10");
    task.di = 2;
    task.zmax = 200;
    return task;
}

TEST(ExhaustiveSearch, EvaluatesFewCombinationsBesideTheSuitableOnes) {
    const TExhaustiveResult result = RunExhaustiveSearch(ExampleScheme4(), '.', 2);
    EXPECT_EQ(result.suitableSets, 3060);
    EXPECT_EQ(result.combinations, int64_t{184} * 184 * 184);
    EXPECT_LT(result.counts.evaluated, 10 * result.suitableSets);
    EXPECT_LT(result.counts.evaluated + result.counts.probes, result.combinations / 20);
}

TEST(ExhaustiveSearch, GivesTheSameRowsOnEveryThreadCount) {
    TTask task = TaskOfScheme(6, "12");
    task.di = 10;
    task.zmax = 130;
    task.nbh = false;
    const TExhaustiveResult one = RunExhaustiveSearch(task, '.', 1);
    ASSERT_GT(one.rowCount, 100);
    for (unsigned threads : {2u, 5u, 16u}) {
        const TExhaustiveResult many = RunExhaustiveSearch(task, '.', threads);
        ASSERT_EQ(many.rowCount, one.rowCount) << threads;
        for (int row = 1; row <= one.rowCount; ++row) {
            ASSERT_EQ(TeethOfRow(many.table, row), TeethOfRow(one.table, row)) << threads << " row " << row;
        }
        EXPECT_EQ(many.opt.Num, one.opt.Num);
        EXPECT_EQ(many.counts.evaluated, one.counts.evaluated);
    }
}

// A table that cannot hold every suitable set keeps the nearest to u, of equal deviation the first in
// the order of the tooth numbers, and shows them in that order, numbered 1, 2, ...
TEST(ExhaustiveSearch, KeepsTheNearestSetsWhenTheTableIsFull) {
    TTask task = TaskOfScheme(1, "4");
    task.di = 30;
    task.zmax = 60;
    task.inZ = false;
    task.assembly = false;
    const TSets all = PlainWalk(task);
    for (int32_t limit : {1, 2, 7, 25}) {
        ASSERT_GT(static_cast<int32_t>(all.size()), limit);
        const long double u = 4.0L;
        std::vector<std::pair<float, TTeeth>> byDeviation;
        for (const auto &[teeth, ratio] : all) byDeviation.emplace_back(Deviation(u, ratio), teeth);
        std::sort(byDeviation.begin(), byDeviation.end());
        std::vector<TTeeth> nearest;
        for (int32_t k = 0; k < limit; ++k) nearest.push_back(byDeviation[static_cast<size_t>(k)].second);
        std::sort(nearest.begin(), nearest.end());
        const TExhaustiveResult result = RunExhaustiveSearch(task, '.', 3, {}, nullptr, limit);
        EXPECT_EQ(result.suitableSets, static_cast<int64_t>(all.size()));
        EXPECT_TRUE(result.Capped());
        ASSERT_EQ(result.rowCount, limit);
        for (int32_t row = 1; row <= limit; ++row) {
            EXPECT_EQ(TeethOfRow(result.table, row), nearest[static_cast<size_t>(row - 1)]) << limit;
            EXPECT_EQ(result.table.Row(row).number, row);
        }
    }
}

TEST(ExhaustiveSearch, StopEndsTheRunWithTheFirstZ1ValuesDone) {
    const TTask task = ExampleScheme4();
    const TExhaustiveResult full = RunExhaustiveSearch(task, '.', 1);
    std::atomic<bool> stop{true};
    const TExhaustiveResult stoppedAtOnce = RunExhaustiveSearch(task, '.', 2, {}, &stop);
    EXPECT_TRUE(stoppedAtOnce.stopped);
    EXPECT_EQ(stoppedAtOnce.rowCount, 0);
    EXPECT_EQ(stoppedAtOnce.combinationsDone, 0);
    EXPECT_FALSE(full.stopped);
    EXPECT_EQ(full.combinationsDone, full.combinations);
}

// Only the calling thread reports, while the workers take the Z1 values: the total at once, then
// the combinations done, never fewer than before, all of them at the end.
TEST(ExhaustiveSearch, ProgressComesFromTheCallingThread) {
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::pair<int64_t, int64_t>> reports;
    bool otherThread = false;
    const TExhaustiveResult result =
        RunExhaustiveSearch(ExampleScheme4(), '.', 4, [&](int64_t done, int64_t total) {
            otherThread = otherThread || std::this_thread::get_id() != caller;
            reports.emplace_back(done, total);
        });
    EXPECT_FALSE(otherThread);
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(reports.front(), std::make_pair(int64_t{0}, result.combinations));
    EXPECT_EQ(reports.back(), std::make_pair(result.combinations, result.combinations));
    for (size_t k = 1; k < reports.size(); ++k) {
        EXPECT_LE(reports[k - 1].first, reports[k].first);
        EXPECT_EQ(reports[k].second, result.combinations);
    }
}

// A process that may start no more threads still runs the search, on the calling thread, with the
// same rows.
TEST(ExhaustiveSearch, RunsOnFewerThreadsWhenNoneCanBeStarted) {
    const TTask task = ExampleScheme4();
    const TExhaustiveResult expected = RunExhaustiveSearch(task, '.', 1);
    ASSERT_GT(expected.rowCount, 0);
    EXPECT_EQ(ExitStatusWithoutNewThreads([&] {
                  const TExhaustiveResult result = RunExhaustiveSearch(task, '.', 8);
                  if (result.stopped || result.rowCount != expected.rowCount) return false;
                  for (int row = 1; row <= expected.rowCount; ++row) {
                      if (TeethOfRow(result.table, row) != TeethOfRow(expected.table, row)) return false;
                  }
                  return true;
              }),
              0);
}

// The sets of the walk over every combination of the free wheels, unpruned.
TSets UnprunedWalk(const TTask &task) {
    const TEnumerationPlan plan =
        MakeEnumerationPlan(task.scheme, task.wheelCount, static_cast<uint8_t>(task.nw), task.assTol,
                            TakeRunSettings(task, '.'), false);
    TSets sets;
    TEnumerationCounts counts;
    for (int32_t z1 = plan.low; z1 <= plan.high; ++z1) {
        EnumerateBlock(
            plan, z1,
            [&](const TSuitableSet &set) {
                TTeeth teeth{};
                std::copy_n(set.z.begin(), task.wheelCount, teeth.begin());
                sets.emplace(teeth, set.ratio);
            },
            counts);
    }
    return sets;
}

// The sets of a table of `limit` rows: the nearest to u, of equal deviation the first in tooth order,
// in tooth order.
std::vector<TTeeth> NearestInToothOrder(const TSets &all, long double u, int32_t limit) {
    std::vector<std::pair<float, TTeeth>> byDeviation;
    for (const auto &[teeth, ratio] : all) byDeviation.emplace_back(Deviation(u, ratio), teeth);
    std::sort(byDeviation.begin(), byDeviation.end());
    std::vector<TTeeth> nearest;
    for (size_t k = 0; k < std::min(byDeviation.size(), static_cast<size_t>(limit)); ++k)
        nearest.push_back(byDeviation[k].second);
    std::sort(nearest.begin(), nearest.end());
    return nearest;
}

// Scheme 9's ratio depends on Z1 and Z2 alone, so whole families of sets share one deviation: the
// table's last rows are decided among ties, which lie in many Z1 values finished in any order, and
// the sets held are trimmed many times over. Every thread count keeps the same rows.
TEST(ExhaustiveSearch, KeepsTheNearestSetsAmongTiesOnEveryThreadCount) {
    TTask task = TaskOfScheme(9, "3");
    task.di = 10;
    task.zmax = 48;
    task.assembly = false;
    const TSets all = UnprunedWalk(task);
    ASSERT_GT(all.size(), 5000u);
    for (int32_t limit : {1, 40, 333, 2000}) {
        const std::vector<TTeeth> nearest = NearestInToothOrder(all, 3.0L, limit);
        for (unsigned threads : {1u, 2u, 7u}) {
            const TExhaustiveResult result = RunExhaustiveSearch(task, '.', threads, {}, nullptr, limit);
            EXPECT_EQ(result.suitableSets, static_cast<int64_t>(all.size()));
            ASSERT_EQ(result.rowCount, limit) << threads;
            for (int32_t row = 1; row <= limit; ++row) {
                ASSERT_EQ(TeethOfRow(result.table, row), nearest[static_cast<size_t>(row - 1)])
                    << "limit " << limit << ", " << threads << " threads, row " << row;
            }
        }
    }
}

// Larger tooth numbers than the plain walk can afford, where the bounds of the limits (ring gears of
// 85 teeth), of the neighbourhood, of rows that must mesh and of pairs that cannot meet come into play.
TEST(ExhaustiveSearch, FindsTheSetsOfTheUnprunedWalkWithLargeToothNumbers) {
    struct TCase {
        int scheme;
        const char *u;
        int32_t di;
        int32_t zmax;
        bool comAx;
        bool inZ;
        int32_t nw;
        bool heavy = false;  // left out when fewer tasks are asked for (the sanitizer stage)
    };
    const std::vector<TCase> cases{
        {1, "5", 5, 160, false, true, 3},          {3, "-4", 5, 140, true, true, 4},
        {4, "9", 5, 100, true, true, 3},           {4, "9", 5, 90, false, true, 3, true},
        {5, "-6", 10, 70, true, false, 3},         {6, "20", 10, 110, true, true, 3},
        {7, "40", 10, 110, true, true, 1},         {9, "3", 5, 60, false, false, 3, true},
        {10, "2", 5, 90, false, true, 3, true},    {10, "1.8", 5, 60, false, false, 2},
        {12, "-13", 30, 60, true, false, 3, true},
    };
    for (const TCase &c : cases) {
        TTask task = TaskOfScheme(c.scheme, c.u);
        task.di = c.di;
        task.zmax = c.zmax;
        task.comAx = c.comAx;
        task.inZ = c.inZ;
        task.nw = c.nw;
        if (c.heavy && TaskCount() < kDefaultTaskCount) continue;
        const TSets expected = UnprunedWalk(task);
        const TExhaustiveResult result = RunExhaustiveSearch(task, '.', 2);
        ExpectSameSets(task, expected, result);
        EXPECT_FALSE(expected.empty()) << Describe(task);
    }
}

// Every scheme is walked with its ranges bounded, not over every combination.
TEST(ExhaustiveSearch, BoundsTheWheelsOfEveryScheme) {
    for (int scheme : kSchemesWithEvaluators) {
        for (bool comAx : {false, true}) {
            TTask task = TaskOfScheme(scheme, "5");
            task.comAx = comAx;
            const TEnumerationPlan plan =
                MakeEnumerationPlan(task.scheme, task.wheelCount, static_cast<uint8_t>(task.nw), task.assTol,
                                    TakeRunSettings(task, '.'));
            EXPECT_TRUE(plan.pruned) << "scheme " << scheme << " ComAx " << comAx;
        }
    }
}
}  // namespace
