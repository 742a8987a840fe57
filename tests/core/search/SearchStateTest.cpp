// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

#include <gtest/gtest.h>

#include "core/results/ResultsTable.h"
#include "core/search/SearchState.h"
#include "core/text/TrobixError.h"

namespace {

// The variant counts its wheels from 1, while the table row counts its teeth from 0: Z[1] ends up
// in z[0].
TGearVariant VariantWithTeeth(int32_t z1, int32_t z2, int32_t z3) {
    TGearVariant variant;
    variant.Z[1] = z1;
    variant.Z[2] = z2;
    variant.Z[3] = z3;
    return variant;
}

// Every test starts with a search already begun for a three-wheel task, so rows can be listed at
// once. The ratio and tolerance are the task's defaults.
struct SearchStateTest : testing::Test {
    SearchStateTest() {
        task.scheme = 1;
        task.wheelCount = 3;
        BeginSearch(state, table, task, '.');
    }
    TTask task;
    TSearchState state;
    TResultsTable table;
};

TEST_F(SearchStateTest, BeginPreparesTheTableAndResetsTheRun) {
    // Leaves traces of an earlier run in the state and the table, which the second BeginSearch has
    // to clear.
    state.SuitableCount = 5;
    state.StopRequested = true;
    state.PointCount = 64;
    state.OptSuffix = " и др.";
    table.AppendRow(TResultRow{});
    BeginSearch(state, table, task, '.');
    EXPECT_EQ(state.SuitableCount, 0);
    EXPECT_FALSE(state.StopRequested);
    // The point count is the exception: it survives the restart with the value it had.
    EXPECT_EQ(state.PointCount, 64);
    // A fresh optimum is not an empty list but holds one entry with variant number 0, so reading
    // Num[0] is valid before anything is found.
    EXPECT_EQ(state.Opt.Count, 1);
    EXPECT_EQ(state.Opt.Num[0], 0);
    EXPECT_EQ(state.OptSuffix, "");
    EXPECT_EQ(state.Settings.RatioLow, 3.84f);
    EXPECT_EQ(table.RowCount(), 2);
    // One column for the number, one for each of the three wheels, then the ratio and the
    // deviation.
    EXPECT_EQ(table.ColCount(), 6);
}

TEST_F(SearchStateTest, TheTableRecordsTheTaskOfItsRun) {
    ASSERT_TRUE(table.ComputedTask().has_value());
    EXPECT_TRUE(SameRunInputs(*table.ComputedTask(), task));
    TTask next = task;
    next.scheme = 10;
    next.wheelCount = 4;
    next.nw = 5;
    // The table still belongs to the first run here; it is the next BeginSearch that replaces the
    // recorded task.
    EXPECT_TRUE(table.ComputedForOtherInputs(next));
    BeginSearch(state, table, next, '.');
    EXPECT_EQ(table.ComputedTask()->scheme, 10);
    EXPECT_FALSE(table.ComputedForOtherInputs(next));
}

TEST_F(SearchStateTest, BadRatioTextIsReportedAfterThePreparedTable) {
    task.ratioText = "four";
    task.wheelCount = 4;
    EXPECT_THROW(BeginSearch(state, table, task, '.'), TrobixError);
    // Seven columns show that the table was already laid out for four wheels when the text was
    // refused, so the error leaves a prepared table and not the old one.
    EXPECT_EQ(table.ColCount(), 7);
}

TEST_F(SearchStateTest, SuitableVariantBecomesARowAndTheOptimum) {
    ListSuitableVariant(state, table, 4.0L, 17, VariantWithTeeth(24, 73, 25), 4.041666507720947f);
    EXPECT_EQ(state.SuitableCount, 1);
    ASSERT_EQ(table.DataRowCount(), 1);
    const TResultRow &row = table.Row(1);
    EXPECT_EQ(row.number, 17);
    EXPECT_EQ(row.z[0], 24);
    EXPECT_EQ(row.z[1], 73);
    EXPECT_EQ(row.z[2], 25);
    EXPECT_EQ(row.ratio, 4.041666507720947f);
    // The row keeps whole hundredths of a percent, and the cell shows them as percent: 104 becomes
    // 1.04.
    EXPECT_EQ(row.deviationHundredths, 104.0);
    // The ratio is printed with 15 significant digits, which makes the float's own rounding
    // visible.
    EXPECT_EQ(table.CellText(4, 1, '.'), "4.04166650772095");
    EXPECT_EQ(table.CellText(5, 1, '.'), "1.04");
    EXPECT_EQ(state.Opt.Count, 1);
    EXPECT_EQ(state.Opt.Num[0], 17);
    EXPECT_EQ(static_cast<double>(state.Opt.Dev[0]), 0.041666507720947266);
}

TEST_F(SearchStateTest, TiesAndBetterVariantsUpdateTheOptimum) {
    ListSuitableVariant(state, table, 4.0L, 3, VariantWithTeeth(20, 61, 20), 4.05f);
    ListSuitableVariant(state, table, 4.0L, 8, VariantWithTeeth(20, 58, 20), 3.9f);
    ListSuitableVariant(state, table, 4.0L, 9, VariantWithTeeth(20, 62, 20), 4.1f);
    // The deviations are 0.05, 0.1 and 0.1. The two later variants are worse, so the first stays
    // the sole optimum.
    EXPECT_EQ(state.Opt.Num, (std::vector<int32_t>{3}));
    ListSuitableVariant(state, table, 4.0L, 12, VariantWithTeeth(20, 61, 20), 4.05f);
    // The same ratio gives exactly the same deviation, so the variant joins the list instead of
    // replacing it, and the suffix appears with the second entry.
    EXPECT_EQ(state.Opt.Num, (std::vector<int32_t>{3, 12}));
    EXPECT_EQ(state.OptSuffix, " и др.");
    ListSuitableVariant(state, table, 4.0L, 30, VariantWithTeeth(20, 60, 20), 4.0f);
    // A deviation of 0 beats both tied variants: the list starts anew and the suffix goes away.
    EXPECT_EQ(state.Opt.Num, (std::vector<int32_t>{30}));
    EXPECT_EQ(state.OptSuffix, "");
    // Losing the optimum does not remove a variant; all five stay counted and listed.
    EXPECT_EQ(state.SuitableCount, 5);
    EXPECT_EQ(table.DataRowCount(), 5);
    EXPECT_EQ(table.CellText(5, 5, '.'), "0");
}

TEST_F(SearchStateTest, NegativeRatioDeviatesByMagnitude) {
    ListSuitableVariant(state, table, -4.0L, 2, VariantWithTeeth(20, 80, 30), -4.5f);
    EXPECT_EQ(table.CellText(4, 1, ','), "-4,5");
    // |4.5 - 4| / 4 = 12.5 %, printed without a trailing zero and with the separator that was
    // asked for.
    EXPECT_EQ(table.CellText(5, 1, ','), "12,5");
}

TEST(DeviationBase, RefusesTextsTheDeviationCannotUse) {
    EXPECT_EQ(ParseDeviationBase("4,5", ','), 4.5L);
    EXPECT_EQ(ParseDeviationBase("-2", '.'), -2.0L);
    // The deviation is divided by this base, so every spelling of zero is refused, although the
    // ratio window accepts the text 0. The text 1e40 fails because it exceeds the float range.
    for (const char *text : {"0", "-0", "0.000", "", "x", "1e40"}) {
        try {
            ParseDeviationBase(text, '.');
            ADD_FAILURE() << text;
        } catch (const TrobixError &error) {
            EXPECT_EQ(std::string(error.what()),
                      "'" + std::string(text) + "' is not a valid floating point value");
        }
    }
}

}  // namespace
