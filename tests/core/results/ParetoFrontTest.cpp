// SPDX-License-Identifier: GPL-3.0-or-later
// The Pareto front of the distinct tooth sets against a brute-force front on random tables.
#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/results/ParetoFront.h"

namespace {

// Rows drawn from a few tooth sets, so that sets repeat; the ratio follows from the set, as it does
// in a run.
TResultsTable RandomTable(std::mt19937 &random, int wheelCount, int rows) {
    // The narrow range and the twelve sets make repeated tooth numbers and repeated sets likely,
    // so grouping and ties are both exercised.
    std::uniform_int_distribution<int32_t> teeth(17, 40);
    // The arrays start zeroed, so the places beyond wheelCount stay 0 and equal sets compare equal
    // as whole arrays.
    std::vector<std::array<int32_t, 5>> sets(12);
    for (auto &set : sets) {
        for (int k = 0; k < wheelCount; ++k) set[static_cast<size_t>(k)] = teeth(random);
    }
    std::uniform_int_distribution<size_t> pick(0, sets.size() - 1);
    std::uniform_int_distribution<int32_t> number(1, 100000);
    TResultsTable table;
    table.Prepare(wheelCount);
    for (int k = 0; k < rows; ++k) {
        TResultRow row;
        row.number = number(random);
        row.z = sets[pick(random)];
        // Gives seven possible ratios from 3.0 to 6.0 in steps of 0.5; with Z2 = 23, 23 % 7 = 2
        // and the ratio is 4.0.
        row.ratio = static_cast<float>(row.z[1] % 7) / 2.0f + 3.0f;  // ties on purpose
        table.AppendRow(row);
    }
    return table;
}

// One measure must be strictly better. Without that clause two sets with equal measures would
// remove each other, and a set would dominate itself in BruteForceFront, which compares each
// candidate with the whole list.
bool Dominates(const TToothSet &a, const TToothSet &b) {
    return a.distance <= b.distance && a.largest <= b.largest &&
           (a.distance < b.distance || a.largest < b.largest);
}

std::set<std::array<int32_t, 5>> BruteForceFront(const std::vector<TToothSet> &sets) {
    std::set<std::array<int32_t, 5>> front;
    for (const TToothSet &candidate : sets) {
        const bool dominated = std::any_of(
            sets.begin(), sets.end(), [&](const TToothSet &other) { return Dominates(other, candidate); });
        if (!dominated) front.insert(candidate.z);
    }
    return front;
}

TEST(ParetoFront, AgreesWithTheBruteForceFrontOnRandomTables) {
    std::mt19937 random(20261219);
    for (int trial = 0; trial < 200; ++trial) {
        // Trials cycle through 3, 4 and 5 wheels and through 1 to 40 rows, so tables with a single
        // row are covered too.
        const int wheelCount = 3 + trial % 3;
        const TResultsTable table = RandomTable(random, wheelCount, 1 + trial % 40);
        const std::vector<TToothSet> sets = DistinctToothSets(table, 4.0L);
        const std::vector<TToothSet> front = ParetoFront(sets);
        std::set<std::array<int32_t, 5>> found;
        for (const TToothSet &set : front) found.insert(set.z);
        ASSERT_EQ(found, BruteForceFront(sets)) << "trial " << trial;
        // The std::set above swallows duplicates, so only this size check notices a tooth set that
        // the front returns twice.
        ASSERT_EQ(found.size(), front.size()) << "every set once";
        // The front must come ordered by its largest tooth number, ascending; equal neighbours are
        // allowed.
        for (size_t k = 1; k < front.size(); ++k) ASSERT_LE(front[k - 1].largest, front[k].largest);
    }
}

// "First" means the smallest variant number, not the earliest row: 9156 stands in row 2, below
// 11940, and is still the one kept. The row is the one-based data row of that variant. The
// repeated set comes second in the result although it was appended first.
TEST(ParetoFront, CountsEachSetOnceWithItsFirstVariant) {
    TResultsTable table;
    table.Prepare(3);
    table.AppendRow(TResultRow{11940, {36, 126, 45, 0, 0}, 4.5f, 0});
    table.AppendRow(TResultRow{9156, {36, 126, 45, 0, 0}, 4.5f, 0});
    table.AppendRow(TResultRow{500, {20, 80, 30, 0, 0}, 5.0f, 0});
    const std::vector<TToothSet> sets = DistinctToothSets(table, 4.5L);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[1].number, 9156);
    EXPECT_EQ(sets[1].row, 2);
    EXPECT_EQ(sets[1].points, 2);
    EXPECT_EQ(sets[1].largest, 126);
}

// Against u = 4.5 the first set is 0.5 away with a largest tooth number of 80, the second is exact
// with 126, so neither dominates and both are written. Variants 3 and 9 share one line with 2
// points. The stored deviation 2500 reads as 25, and the comma applies to the ratio 4,5.
TEST(ParetoFront, WritesOneTabSeparatedLinePerSet) {
    TResultsTable table;
    table.Prepare(3);
    table.AppendRow(TResultRow{7, {20, 80, 30, 0, 0}, 5.0f, 2500});
    table.AppendRow(TResultRow{3, {36, 126, 45, 0, 0}, 4.5f, 0});
    table.AppendRow(TResultRow{9, {36, 126, 45, 0, 0}, 4.5f, 0});
    const std::string text = ParetoText(table, ParetoFront(DistinctToothSets(table, 4.5L)), ',');
    EXPECT_EQ(text,
              "number\tZ1\tZ2\tZ3\tI\tDI,%\tlargest\tpoints\n"
              "7\t20\t80\t30\t5\t25\t80\t1\n"
              "3\t36\t126\t45\t4,5\t0\t126\t2\n");
}

TEST(ParetoFront, IsEmptyForAnEmptyTable) {
    TResultsTable table;
    table.Prepare(4);
    EXPECT_TRUE(ParetoFront(DistinctToothSets(table, 4.0L)).empty());
    // The header depends on the wheel count alone, so an empty front still gives a complete header
    // line.
    EXPECT_EQ(ParetoText(table, {}, '.'), "number\tZ1\tZ2\tZ3\tZ4\tI\tDI,%\tlargest\tpoints\n");
}

// Every pair of measures against the plain definition: better is a smaller distance, diameter or
// largest tooth number and a higher efficiency.
long double Cost(const TToothSet &set, TParetoMeasure measure) {
    // Negating the efficiency lets one "smaller is better" comparison serve all the measures: 0.97
    // becomes -0.97, which is less than -0.95.
    const long double value = MeasureValue(set, measure);
    return measure == TParetoMeasure::Efficiency ? -value : value;
}

TEST(ParetoFront, AgreesWithTheBruteForceFrontForEveryPairOfMeasures) {
    const TParetoMeasure all[] = {TParetoMeasure::Deviation, TParetoMeasure::Diameter,
                                  TParetoMeasure::Efficiency, TParetoMeasure::LargestTooth};
    std::mt19937 random(19);
    for (int trial = 0; trial < 60; ++trial) {
        TResultsTable table = RandomTable(random, 4, 1 + trial % 30);
        // The rows are copied into a table that carries a task, because the figures behind
        // diameter and efficiency need one. The task is set after Prepare, which would clear it.
        TResultsTable computed;
        computed.Prepare(4);
        TTask task;
        task.scheme = 4;
        task.wheelCount = 4;
        computed.SetComputedTask(task);
        for (int row = 1; row <= table.DataRowCount(); ++row) computed.AppendRow(table.Row(row));
        const std::vector<TToothSet> sets = DistinctToothSets(computed, 4.0L);
        for (const TParetoMeasure first : all) {
            for (const TParetoMeasure second : all) {
                // Both orders of a pair are tried, giving 12 combinations for each trial; a
                // measure paired with itself is no trade-off.
                if (first == second) continue;
                std::set<std::array<int32_t, 5>> expected;
                for (const TToothSet &candidate : sets) {
                    const bool dominated = std::any_of(sets.begin(), sets.end(), [&](const TToothSet &other) {
                        const long double a1 = Cost(other, first), b1 = Cost(candidate, first);
                        const long double a2 = Cost(other, second), b2 = Cost(candidate, second);
                        return a1 <= b1 && a2 <= b2 && (a1 < b1 || a2 < b2);
                    });
                    if (!dominated) expected.insert(candidate.z);
                }
                std::set<std::array<int32_t, 5>> found;
                for (const TToothSet &set : ParetoFront(sets, {first, second})) found.insert(set.z);
                ASSERT_EQ(found, expected) << "trial " << trial << " " << ParetoMeasureName(first) << ","
                                           << ParetoMeasureName(second);
            }
        }
    }
}

// The measures hold the rounded numbers of the cells: the efficiency works out as 0.97616 but is
// compared as 0.9762. Sets that look equal in the table therefore tie in the front as well.
// Choosing the diameter as a measure also adds its own column at the end of the text.
TEST(ParetoFront, DiameterAndEfficiencyAreThoseTheTableShows) {
    TResultsTable table;
    table.Prepare(3);
    TTask task;
    task.scheme = 1;
    task.wheelCount = 3;
    table.SetComputedTask(task);
    table.AppendRow(TResultRow{7, {20, 80, 30, 0, 0}, 5.0f, 0});
    const std::vector<TToothSet> sets = DistinctToothSets(table, 5.0L);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].diameterModules, 87.9L);
    EXPECT_EQ(sets[0].efficiency, 0.9762L);
    const TParetoMeasures byDiameter{TParetoMeasure::Deviation, TParetoMeasure::Diameter};
    EXPECT_EQ(ParetoText(table, ParetoFront(sets, byDiameter), ',', byDiameter),
              "number\tZ1\tZ2\tZ3\tI\tDI,%\tlargest\tpoints\tdiameter_modules\n"
              "7\t20\t80\t30\t5\t0\t80\t1\t87,9\n");
}

// The names must survive the way to a measure and back, and an unknown name gives an empty
// optional instead of a default measure.
TEST(ParetoFront, MeasuresHaveTheirCommandLineNames) {
    for (const char *name : {"deviation", "diameter", "efficiency", "largest"}) {
        const std::optional<TParetoMeasure> measure = ParetoMeasureNamed(name);
        ASSERT_TRUE(measure) << name;
        EXPECT_STREQ(ParetoMeasureName(*measure), name);
    }
    EXPECT_FALSE(ParetoMeasureNamed("size"));
}

}  // namespace
