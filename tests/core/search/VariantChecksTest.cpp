// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "core/models/Evaluators.h"
#include "core/search/BatchSearch.h"
#include "core/search/RunSettingsSnapshot.h"
#include "core/search/VariantBuilder.h"
#include "core/search/VariantChecks.h"
#include "core/text/NumberText.h"
#include "core/text/TrobixError.h"
#include "tests/core/search/BatchTestSupport.h"
#include "tests/support/ErrorText.h"

namespace {

// Column 0 of the table holds the variant number, so the tooth numbers start at column 1 and move
// to index 0 here. Schemes with fewer than five wheels leave the last strings empty, which
// CheckByToothNumbers accepts as blank cells. The array requires a wheel count of at most five.
std::array<std::string, 5> CellsOfRow(const TResultsTable &table, int row) {
    std::array<std::string, 5> cells;
    for (int k = 1; k <= table.WheelCount(); ++k) cells[k - 1] = table.CellText(k, row, '.');
    return cells;
}

// The name is used for the test's own name as well, so it must be unique and made of letters and
// digits.
struct RowCheckCase {
    const char *name;
    TTask task;
};

void PrintTo(const RowCheckCase &rowCheckCase, std::ostream *out) { *out << rowCheckCase.name; }

class ChecksOfTableRows : public testing::TestWithParam<RowCheckCase> {};

// A row's number and its tooth numbers both give the row's ratio again.
TEST_P(ChecksOfTableRows, GiveTheRatioOfEveryRow) {
    // Goes the whole way round: the search fills the table, then each row is fed back once as a
    // number and once as tooth numbers. The ratios are compared as exact floats, so both checks
    // have to reproduce the run's arithmetic to the last bit.
    const TTask &task = GetParam().task;
    const TBatchResult result = RunBatchSearch(task, '.', 2);
    // Without this an empty table would skip the loop and the test would pass having compared
    // nothing.
    ASSERT_GT(result.table.DataRowCount(), 0);
    // One snapshot serves all rows and both kinds of check, so a call that left something behind
    // in it could disturb the next one.
    TRunSettings shared;
    for (int row = 1; row <= result.table.DataRowCount(); ++row) {
        const float ratio = result.table.Row(row).ratio;
        ASSERT_EQ(CheckByNumber(result.table.CellText(0, row, '.'), task, shared, '.'), ratio) << row;
        ASSERT_EQ(CheckByToothNumbers(CellsOfRow(result.table, row), task, shared, '.'), ratio) << row;
    }
}

// Takes the task by value and returns the changed copy, as the two helpers below do, so the calls
// can be nested inside the case list.
TTask WithTolerance(TTask task, int di) {
    task.di = di;
    return task;
}

TTask WithZmax(TTask task, int32_t zmax) {
    task.zmax = zmax;
    return task;
}

TTask ReversedModuleMode(TTask task) {
    task.zSetModeNew = true;
    task.mdl = true;
    return task;
}

// The tolerance di works as a percentage of the wanted ratio: "10" with di 20 lets through 8 to
// 12. Each case needs a window wide enough to give at least one row, or the test's first assertion
// stops it. Schemes 8 and 11 are left out because they have no evaluator and so give 0.
INSTANTIATE_TEST_SUITE_P(
    Schemes, ChecksOfTableRows,
    testing::Values(
        RowCheckCase{"Scheme1", TaskOfScheme(1, "4")},
        RowCheckCase{"Scheme2", WithTolerance(TaskOfScheme(2, "1.14"), 10)},
        RowCheckCase{"Scheme3", WithTolerance(WithConditionsOff(TaskOfScheme(3, "-4")), 25)},
        RowCheckCase{"Scheme4", WithTolerance(WithConditionsOff(TaskOfScheme(4, "10")), 20)},
        RowCheckCase{"Scheme4Reversed", ReversedModuleMode(WithTolerance(TaskOfScheme(4, "10"), 50))},
        RowCheckCase{"Scheme5", WithTolerance(WithConditionsOff(TaskOfScheme(5, "-2")), 100)},
        RowCheckCase{"Scheme6", WithTolerance(WithConditionsOff(TaskOfScheme(6, "15")), 50)},
        RowCheckCase{"Scheme7", WithTolerance(WithConditionsOff(TaskOfScheme(7, "100")), 90)},
        RowCheckCase{"Scheme9", WithTolerance(WithConditionsOff(TaskOfScheme(9, "2.5")), 40)},
        RowCheckCase{"Scheme10", WithTolerance(WithConditionsOff(TaskOfScheme(10, "2")), 40)},
        RowCheckCase{"Scheme12", WithTolerance(WithConditionsOff(TaskOfScheme(12, "100")), 90)},
        // With coaxiality on the first row must be coaxial too: few points give such a row.
        RowCheckCase{"Scheme12Conditions", WithZmax(WithTolerance(TaskOfScheme(12, "100", 16), 90), 200)}),
    [](const testing::TestParamInfo<RowCheckCase> &info) { return info.param.name; });

// Builds the expected ratio by hand from the steps of a run: mapping from the task, variant from
// the point, then evaluation with fresh settings. The reversed order is on, so a check that
// ignored zSetModeNew would put other tooth numbers on the wheels. The numbers include both ends
// of the allowed range, 1 and 1048576.
TEST(CheckByNumber, BuildsTheVariantAsTheRunDoes) {
    TTask task = WithConditionsOff(TaskOfScheme(4, "10"));
    task.zSetModeNew = true;
    TRunSettings shared;
    for (int32_t number : {1, 2, 4, 1000, 1048576}) {
        TGearVariant variant;
        MakeVariant(number, VariantMappingOf(task), variant);
        const float expected = EvaluateVariant(4, variant, TakeRunSettings(task, '.'), task.assTol);
        EXPECT_EQ(CheckByNumber(IntToText(number), task, shared, '.'), expected) << number;
    }
}

// The ratio window selects rows in a search but does not apply to a single check: the user sees
// the ratio even when it misses the target. For scheme 1 it is 1 + Z2 / Z1, here 1 + 58 / 58 = 2.
TEST(CheckByNumber, ShowsRatiosOutsideTheWindow) {
    TTask task = WithConditionsOff(TaskOfScheme(1, "1000"));
    TRunSettings shared;
    // Point 1 gives 58, 58, 58: ratio 2, far from 1000.
    EXPECT_EQ(CheckByNumber("1", task, shared, '.'), 2.0f);
}

// An unknown scheme is not an error: the result is 0, the same as for a rejected variant. The task
// is first made for scheme 1 and then changed, so its other inputs stay valid and the scheme
// number alone causes the 0.
TEST(CheckByNumber, SchemesWithoutEvaluatorGiveZero) {
    for (int32_t scheme : {0, -1, 8, 11, 13}) {
        TTask task = TaskOfScheme(1, "4");
        task.scheme = scheme;
        TRunSettings shared;
        EXPECT_EQ(CheckByNumber("5", task, shared, '.'), 0.0f) << scheme;
        EXPECT_EQ(CheckByToothNumbers({"20", "80", "30", "", ""}, task, shared, '.'), 0.0f) << scheme;
    }
}

// Both checks take a new snapshot from the task and store it in the caller's object, so an edited
// ratio takes effect at the next check. Ratio 10 with di 10 gives the window 9 to 11; after the
// change to 20 the lower end is 20 - 2 = 18.
TEST(CheckByNumber, RefreshesTheSharedSnapshot) {
    TTask task = TaskOfScheme(1, "10");
    task.di = 10;
    TRunSettings shared;
    CheckByNumber("3", task, shared, '.');
    EXPECT_EQ(shared.RatioLow, 9.0f);
    EXPECT_EQ(shared.RatioHigh, 11.0f);
    task.ratioText = "20";
    CheckByToothNumbers({"20", "80", "30", "", ""}, task, shared, '.');
    EXPECT_EQ(shared.RatioLow, 18.0f);
}

// Pins the order of the steps: the number's text is converted first, then the task's texts, and
// the range is tested last. With a bad ratio in the task "1.5" still reports the number, but "0"
// now reports the ratio, since its range was not yet looked at.
TEST(CheckByNumber, ErrorsComeInTheirOrder) {
    TTask task = TaskOfScheme(1, "4");
    TRunSettings shared;
    const std::string badNumber = "'1.5' is not a valid integer value";
    const std::string badRatio = "'x' is not a valid floating point value";
    const std::string range = "Номер варианта должен быть от 1 до 1048576";
    EXPECT_EQ(ErrorText([&] { CheckByNumber("1.5", task, shared, '.'); }), badNumber);
    EXPECT_EQ(ErrorText([&] { CheckByNumber("0", task, shared, '.'); }), range);
    EXPECT_EQ(ErrorText([&] { CheckByNumber("-3", task, shared, '.'); }), range);
    EXPECT_EQ(ErrorText([&] { CheckByNumber("1048577", task, shared, '.'); }), range);
    task.ratioText = "x";
    EXPECT_EQ(ErrorText([&] { CheckByNumber("1.5", task, shared, '.'); }), badNumber);
    EXPECT_EQ(ErrorText([&] { CheckByNumber("0", task, shared, '.'); }), badRatio);
}

// With Z1 = 20 and Z2 = 80 scheme 1 gives 1 + 80 / 20 = 5. Had zSetModeNew swapped Z1 and Z3, the
// divisor would be 30 and the ratio about 3.67. Scheme 3 turns the same wheels into -80 / 20 = -4.
TEST(CheckByToothNumbers, TakesTheCellsAsTyped) {
    TTask task = WithConditionsOff(TaskOfScheme(1, "4"));
    task.zSetModeNew = true;  // does not reorder typed tooth numbers
    TRunSettings shared;
    EXPECT_EQ(CheckByToothNumbers({"20", "80", "30", "", ""}, task, shared, '.'), 5.0f);
    task.scheme = 3;
    EXPECT_EQ(CheckByToothNumbers({"20", "80", "30", "", ""}, task, shared, '.'), -4.0f);
}

// Coaxiality is left on here, unlike in the tests that use WithConditionsOff. The empty second
// cell is then filled from the other two: Z2 = 20 + 2 * 30 = 80, which gives 1 + 80 / 20 = 5.
TEST(CheckByToothNumbers, CompletesTheCoaxialToothNumber) {
    TTask task = TaskOfScheme(1, "4");
    task.inZ = false;
    task.nbh = false;
    task.assembly = false;
    TRunSettings shared;
    EXPECT_EQ(CheckByToothNumbers({"20", "", "30", "", ""}, task, shared, '.'), 5.0f);
}

TEST(CheckByToothNumbers, BlankCellsCountAsZero) {
    TTask task = WithConditionsOff(TaskOfScheme(1, "4"));
    TRunSettings shared;
    // Z1 = 0 makes the ratio's divisor 0: rejected, not an error.
    EXPECT_EQ(CheckByToothNumbers({"", "80", "30", "", ""}, task, shared, '.'), 0.0f);
    // Spaces and a tab alone count as blank, the same as an empty cell.
    EXPECT_EQ(CheckByToothNumbers({"  ", "80", "30", "\t", " "}, task, shared, '.'), 0.0f);
    // Leading space before a number is accepted as well, and blank cells of wheels the scheme does
    // not use do no harm.
    EXPECT_EQ(CheckByToothNumbers({" 20", "80", "30", "  ", ""}, task, shared, '.'), 5.0f);
}

// The task's ratio is not a number either, so an error that names a cell proves the cells were
// converted before the task's texts.
TEST(CheckByToothNumbers, OtherTextsAreConversionErrors) {
    TTask task = TaskOfScheme(1, "x");
    TRunSettings shared;
    // A marker value: if a failing call had already stored a new snapshot, it would be gone.
    shared.RatioLow = 7.0f;
    // The cells are read before the snapshot, so the first bad cell is reported and nothing changes.
    EXPECT_EQ(ErrorText([&] {
                  CheckByToothNumbers({"20", "8a", "3.5", "", ""}, task, shared, '.');
              }),
              "'8a' is not a valid integer value");
    // The fifth cell is converted although scheme 1 has just three wheels, and a decimal comma
    // matching the separator does not make the text an integer.
    EXPECT_EQ(ErrorText([&] {
                  CheckByToothNumbers({"20", "80", "30", "", "2,5"}, task, shared, ',');
              }),
              "'2,5' is not a valid integer value");
    EXPECT_EQ(shared.RatioLow, 7.0f);
    // With all cells valid the conversion gets as far as the ratio, and its error comes out.
    EXPECT_EQ(ErrorText([&] {
                  CheckByToothNumbers({"20", "80", "30", "", ""}, task, shared, '.');
              }),
              "'x' is not a valid floating point value");
}

}  // namespace
