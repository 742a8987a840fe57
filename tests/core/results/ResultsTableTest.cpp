// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/results/ResultsTable.h"
#include "core/results/TableSort.h"
#include "core/text/NumberText.h"
#include "core/text/TrobixError.h"
#include "tests/reference/LiteralSelectionSort.h"
#include "tests/reference/ResultRowFixture.h"
#include "tests/support/ErrorText.h"

namespace {

// Tests the results table from its blank state through layout, cell texts, row moves and sorting
// to the figure columns and the sort on several threads. The tests call Prepare first, since it
// sets the columns and drops both the rows and the task of the last run; a task recorded after it
// brings the figure columns. Sorting is checked against the cell texts: keys must equal the
// numbers a reader would convert from the cells, and the order must equal that of a literal
// selection sort over them.
TResultRow Numbered(int32_t number, int32_t z1 = 20) { return Row(number, {z1, 80, 30, 0, 0}, 5.0f, 2500); }

// Reads the variant numbers from top to bottom. Data rows count from 1, because row 0 is the
// header.
std::vector<int32_t> Numbers(const TResultsTable &table) {
    std::vector<int32_t> numbers;
    for (int row = 1; row <= table.DataRowCount(); ++row) numbers.push_back(table.Row(row).number);
    return numbers;
}

// The five 32-bit tooth numbers take 20 bytes, which leaves 20 for the variant number, the ratio,
// the deviation and any padding. A wider field or a further one may break the limit.
TEST(ResultsStore, RowIsCompact) { EXPECT_LE(sizeof(TResultRow), 40u); }

// Even an unprepared table reports two rows, the header and one blank line, and all their cells
// read as empty text instead of throwing.
TEST(ResultsTable, BeforeTheFirstPrepareItIsEmpty) {
    const TResultsTable table;
    EXPECT_FALSE(table.IsPrepared());
    EXPECT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.ColCount(), TResultsTable::kInitialColCount);
    for (int col = 0; col < TResultsTable::kInitialColCount; ++col) {
        EXPECT_EQ(table.ColWidth(col), 0);
        EXPECT_EQ(table.CellText(col, 0, '.'), "");
        EXPECT_EQ(table.CellText(col, 1, '.'), "");
        EXPECT_EQ(table.HeaderText(col), "");
    }
}

// The headers are indexed by column without a bounds check, so a case needs wheelCount + 3 of
// them, leading spaces included.
struct LayoutCase {
    int wheelCount;
    std::vector<std::string> headers;
};

// Wheels3: the wheel count tells the layouts apart, as the test's name and in a failure.
void PrintTo(const LayoutCase &layout, std::ostream *out) { *out << "Wheels" << layout.wheelCount; }

class PreparedLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(PreparedLayout, HasTheHeadersAndWidths) {
    const LayoutCase &layout = GetParam();
    TResultsTable table;
    table.Prepare(layout.wheelCount);
    EXPECT_TRUE(table.IsPrepared());
    EXPECT_EQ(table.RowCount(), 2);
    ASSERT_EQ(table.ColCount(), layout.wheelCount + 3);
    for (int col = 0; col < table.ColCount(); ++col) {
        EXPECT_EQ(table.HeaderText(col), layout.headers[static_cast<size_t>(col)]);
        EXPECT_EQ(table.CellText(col, 0, '.'), layout.headers[static_cast<size_t>(col)]);
        EXPECT_EQ(table.CellText(col, 1, '.'), "");
        // With three wheels this gives 60 for the number, 40 for columns 1 to 3, 115 for the ratio
        // in column 4 and 50 for the deviation in column 5.
        const int expectedWidth = col == 0                       ? 60
                                  : col <= layout.wheelCount     ? 40
                                  : col == layout.wheelCount + 1 ? 115
                                                                 : 50;
        EXPECT_EQ(table.ColWidth(col), expectedWidth) << col;
    }
    // Reading one column past the end yields 0 and empty text; it does not throw, unlike setting a
    // width there.
    EXPECT_EQ(table.ColWidth(table.ColCount()), 0);
    EXPECT_EQ(table.HeaderText(table.ColCount()), "");
}

// The lambda takes each test's name from PrintTo. Googletest accepts only letters, digits and
// underscores in such names, so PrintTo must not start to print spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    WheelCounts, PreparedLayout,
    testing::Values(
        LayoutCase{3, {"     #", "     Z1", "     Z2", "     Z3", "     I", "     DI,%"}},
        LayoutCase{4, {"     #", "     Z1", "     Z2", "     Z3", "     Z4", "     I", "     DI,%"}},
        LayoutCase{5,
                   {"     #", "     Z1", "     Z2", "     Z3", "     Z4", "     Z5", "     I", "     DI,%"}}),
    [](const testing::TestParamInfo<LayoutCase> &info) { return testing::PrintToString(info.param); });

// RowCount includes the header and never drops below 2 here, as a blank line stands in for missing
// data. Two variants give 3, and the cleared table gives 2; DataRowCount is what shows that no
// variant is left.
TEST(ResultsTable, PrepareClearsTheRowsOfTheLastRun) {
    TResultsTable table;
    table.Prepare(3);
    table.AppendRow(Numbered(1));
    table.AppendRow(Numbered(2));
    EXPECT_EQ(table.RowCount(), 3);
    table.Prepare(4);
    EXPECT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.DataRowCount(), 0);
    EXPECT_EQ(table.CellText(0, 1, '.'), "");
}

TEST(ResultsTable, AFreshTableBelongsToNoTask) {
    TResultsTable table;
    EXPECT_FALSE(table.ComputedTask().has_value());
    // Without a recorded task there is nothing to differ from, so the answer is false for whatever
    // inputs are shown.
    EXPECT_FALSE(table.ComputedForOtherInputs(TTask{}));
    TTask task;
    task.scheme = 1;
    table.Prepare(3);
    table.SetComputedTask(task);
    ASSERT_TRUE(table.ComputedTask().has_value());
    EXPECT_EQ(table.ComputedTask()->scheme, 1);
    // The next run prepares the table before it records its own task.
    table.Prepare(4);
    EXPECT_FALSE(table.ComputedTask().has_value());
}

// Each input that decides the rows makes a table another task's; the settings menu's marks do not.
TEST(ResultsTable, EveryRunInputTellsAnotherTask) {
    // The base task from which each change below starts; every entry alters one field of its own
    // copy, so a failure names the input that the comparison overlooks.
    TTask computed;
    computed.scheme = 1;
    computed.wheelCount = 3;
    computed.ratioText = "4";
    // The ratio is compared as typed: "4" and "4.0" are the same number but count as different
    // inputs. A new input that decides the rows needs an entry here, since nothing else in this
    // test would notice its absence from the comparison.
    const std::vector<std::pair<const char *, void (*)(TTask &)>> changes = {
        {"scheme", [](TTask &t) { t.scheme = 10; }},
        {"wheelCount", [](TTask &t) { t.wheelCount = 4; }},
        {"ratioText", [](TTask &t) { t.ratioText = "4.0"; }},
        {"di", [](TTask &t) { ++t.di; }},
        {"depth", [](TTask &t) { ++t.depth; }},
        {"nw", [](TTask &t) { ++t.nw; }},
        {"zmax", [](TTask &t) { ++t.zmax; }},
        {"zaz", [](TTask &t) { ++t.zaz; }},
        {"assTol", [](TTask &t) { ++t.assTol; }},
        {"mdl", [](TTask &t) { t.mdl = !t.mdl; }},
        {"inZ", [](TTask &t) { t.inZ = !t.inZ; }},
        {"outZ", [](TTask &t) { t.outZ = !t.outZ; }},
        {"comAx", [](TTask &t) { t.comAx = !t.comAx; }},
        {"nbh", [](TTask &t) { t.nbh = !t.nbh; }},
        {"assembly", [](TTask &t) { t.assembly = !t.assembly; }},
        {"zSetModeNew", [](TTask &t) { t.zSetModeNew = !t.zSetModeNew; }},
        // the figures of the rows
        {"etaExternal", [](TTask &t) { --t.etaExternal; }},
        {"etaInternal", [](TTask &t) { --t.etaInternal; }},
        {"moduleMm", [](TTask &t) { ++t.moduleMm; }},
    };
    TResultsTable table;
    table.Prepare(3);
    table.SetComputedTask(computed);
    EXPECT_FALSE(table.ComputedForOtherInputs(computed));
    for (const auto &[name, change] : changes) {
        TTask shown = computed;
        change(shown);
        EXPECT_TRUE(table.ComputedForOtherInputs(shown)) << name;
    }
    // All three marks are flipped at once; if any one of them took part in the comparison, the
    // result would turn true.
    TTask marks = computed;
    marks.statShow = !marks.statShow;
    marks.autoShow = !marks.autoShow;
    marks.beeping = !marks.beeping;
    EXPECT_FALSE(table.ComputedForOtherInputs(marks));
}

TEST(ResultsTable, CellsRenderTheStoredNumbers) {
    TResultsTable table;
    table.Prepare(4);
    table.AppendRow(Row(1048576, {17, 400, 33, 5, 99}, 4.041666507720947f, 104));
    table.AppendRow(Row(7, {20, 80, 30, 40, 0}, 3.9f, 250));
    table.AppendRow(Row(8, {20, 80, 30, 40, 0}, -4.5f, 0));
    // The ratio is a float written with up to 15 significant digits, so its binary rounding shows:
    // 3.9f reads 3.90000009536743, while -4.5 is exact and stays short. The deviation is stored in
    // hundredths, so 104 reads 1.04 and 250 reads 2.5.
    const std::vector<std::string> first = {"1048576", "17", "400", "33", "5", "4.04166650772095", "1.04"};
    for (int col = 0; col < 7; ++col) EXPECT_EQ(table.CellText(col, 1, '.'), first[static_cast<size_t>(col)]);
    EXPECT_EQ(table.CellText(7, 1, '.'), "");  // Z5 is not a column of a four-wheel table
    EXPECT_EQ(table.CellText(5, 2, ','), "3,90000009536743");
    EXPECT_EQ(table.CellText(6, 2, ','), "2,5");
    EXPECT_EQ(table.CellText(5, 3, '.'), "-4.5");
    EXPECT_EQ(table.CellText(6, 3, '.'), "0");
    // Past the last data row the text is merely empty, whereas Row throws for the same row and for
    // the header row 0.
    EXPECT_EQ(table.CellText(0, 4, '.'), "");
    EXPECT_THROW(table.Row(0), std::out_of_range);
    EXPECT_THROW(table.Row(4), std::out_of_range);
}

TEST(ResultsTable, FontSizeSetsWidthsUntilTheNextPrepare) {
    TResultsTable table;
    table.Prepare(3);
    table.SetWidthsForFontSize(12);
    const std::vector<int> widths = {72, 48, 48, 48, 138, 42};
    for (int col = 0; col < 6; ++col) EXPECT_EQ(table.ColWidth(col), widths[static_cast<size_t>(col)]);
    table.SetWidthsForFontSize(10);
    EXPECT_EQ(table.ColWidth(5), 35);
    table.SetWidthsForFontSize(7);  // truncated: 42, 28, 80, 24
    EXPECT_EQ(table.ColWidth(0), 42);
    EXPECT_EQ(table.ColWidth(1), 28);
    EXPECT_EQ(table.ColWidth(4), 80);
    EXPECT_EQ(table.ColWidth(5), 24);
    table.Prepare(3);
    const std::vector<int> prepared = {60, 40, 40, 40, 115, 50};
    for (int col = 0; col < 6; ++col) EXPECT_EQ(table.ColWidth(col), prepared[static_cast<size_t>(col)]);
}

// The marker stands 3 pixels inside its column, after the widths of all columns to the left: for
// column 4 that is 60 + 3 * 40 + 3 = 183. It follows a changed width, so narrowing column 1 to 10
// puts the marker of column 2 at 60 + 10 + 3 = 73.
TEST(ResultsTable, ColumnWidthsAndTheSortMarker) {
    TResultsTable table;
    table.Prepare(3);
    EXPECT_EQ(table.SortMarkerLeft(0), 3);
    EXPECT_EQ(table.SortMarkerLeft(1), 63);
    EXPECT_EQ(table.SortMarkerLeft(4), 183);
    EXPECT_EQ(table.SortMarkerLeft(5), 298);
    table.SetColWidth(1, 10);
    EXPECT_EQ(table.SortMarkerLeft(2), 73);
    EXPECT_THROW(table.SetColWidth(6, 10), std::out_of_range);
}

// A move takes the row out and inserts it at the target, so the rows between shift by one place
// instead of two rows being swapped. Moving row 1 to 4 turns 1 2 3 4 5 into 2 3 4 1 5. Both
// positions must be existing data rows.
TEST(ResultsTable, RowMovesShiftTheRowsBetween) {
    TResultsTable table;
    table.Prepare(3);
    for (int32_t number : {1, 2, 3, 4, 5}) table.AppendRow(Numbered(number));
    table.MoveRow(1, 4);
    EXPECT_EQ(Numbers(table), (std::vector<int32_t>{2, 3, 4, 1, 5}));
    table.MoveRow(5, 1);
    EXPECT_EQ(Numbers(table), (std::vector<int32_t>{5, 2, 3, 4, 1}));
    table.MoveRow(3, 3);
    EXPECT_EQ(Numbers(table), (std::vector<int32_t>{5, 2, 3, 4, 1}));
    EXPECT_THROW(table.MoveRow(0, 2), std::out_of_range);
    EXPECT_THROW(table.MoveRow(2, 6), std::out_of_range);
    // The lookup goes by the current order, in which variant 4 stands in row 4; an unknown variant
    // gives -1.
    EXPECT_EQ(table.RowOfVariant(4), 4);
    EXPECT_EQ(table.RowOfVariant(9), -1);
}

TEST(ResultsTableSort, SortsByVariantNumber) {
    TResultsTable table;
    table.Prepare(3);
    for (int32_t number : {17, 3, 9}) table.AppendRow(Numbered(number));
    table.SortByColumn(0, '.');
    EXPECT_EQ(Numbers(table), (std::vector<int32_t>{3, 9, 17}));
}

// The sort swaps the smallest remaining key into place, which can carry a row past its equals. In
// the second case the keys are 5, 5, 3: variant 3 changes places with variant 1, leaving 3, 2, 1,
// where a stable sort would give 3, 1, 2. Replacing the algorithm with a stable one would change
// the visible order.
TEST(ResultsTableSort, IsNotStable) {
    TResultsTable table;
    table.Prepare(3);
    table.AppendRow(Numbered(1, 5));
    table.AppendRow(Numbered(2, 3));
    table.AppendRow(Numbered(3, 5));
    table.SortByColumn(1, '.');
    EXPECT_EQ(Numbers(table), (std::vector<int32_t>{2, 1, 3}));
    table.Prepare(3);
    table.AppendRow(Numbered(1, 5));
    table.AppendRow(Numbered(2, 5));
    table.AppendRow(Numbered(3, 3));
    table.SortByColumn(1, '.');
    EXPECT_EQ(Numbers(table), (std::vector<int32_t>{3, 2, 1}));
}

// Ratios sort by signed value, not by magnitude, so -4.1 precedes -3.9. The second sort starts
// from the order 2, 3, 1 with the deviations 2.5, 0, 2.5; swapping the 0 to the front gives 3, 2,
// 1.
TEST(ResultsTableSort, MostNegativeRatioComesFirst) {
    TResultsTable table;
    table.Prepare(3);
    table.AppendRow(Row(1, {}, -3.9f, 250));
    table.AppendRow(Row(2, {}, -4.1f, 250));
    table.AppendRow(Row(3, {}, -4.0f, 0));
    table.SortByColumn(4, ',');
    EXPECT_EQ(Numbers(table), (std::vector<int32_t>{2, 3, 1}));
    table.SortByColumn(5, ',');
    EXPECT_EQ(Numbers(table), (std::vector<int32_t>{3, 2, 1}));
}

TEST(ResultsTableSort, OneDataRowStays) {
    TResultsTable table;
    table.Prepare(3);
    table.AppendRow(Numbered(5));
    for (int col = 0; col < 6; ++col) table.SortByColumn(col, '.');
    EXPECT_EQ(Numbers(table), (std::vector<int32_t>{5}));
}

// With no data the sort still converts the blank line under the header, and the empty text raises
// the conversion error. This holds before the first Prepare and for every column after it, and the
// table keeps its two rows.
TEST(ResultsTableSort, EmptyRowIsAConversionError) {
    TResultsTable table;
    EXPECT_EQ(ErrorText([&] { table.SortByColumn(0, '.'); }), "'' is not a valid floating point value");
    table.Prepare(3);
    for (int col = 0; col < 6; ++col) {
        EXPECT_EQ(ErrorText([&] { table.SortByColumn(col, ','); }), "'' is not a valid floating point value");
    }
    EXPECT_EQ(table.RowCount(), 2);
}

// Column 6 lies beyond a three-wheel table without a task, so its cells are empty. All keys must
// be converted before the first row moves; otherwise the error would leave the rows partly sorted.
TEST(ResultsTableSort, ColumnWithoutNumbersFailsBeforeAnyRowMoves) {
    TResultsTable table;
    table.Prepare(3);
    for (int32_t number : {9, 3, 7}) table.AppendRow(Numbered(number));
    EXPECT_EQ(ErrorText([&] { table.SortByColumn(6, '.'); }), "'' is not a valid floating point value");
    EXPECT_EQ(Numbers(table), (std::vector<int32_t>{9, 3, 7}));
}

// Only data rows take part in a sort; the header and a width set by hand stay with their columns.
TEST(ResultsTableSort, KeepsHeaderAndWidths) {
    TResultsTable table;
    table.Prepare(3);
    table.SetColWidth(2, 77);
    for (int32_t number : {9, 3, 7}) table.AppendRow(Numbered(number));
    table.SortByColumn(0, '.');
    EXPECT_EQ(table.ColWidth(2), 77);
    EXPECT_EQ(table.HeaderText(0), "     #");
}

// The rows go in from 1000 down to 1, so nearly all of them must move, and a row index kept in one
// byte would fail. Once sorted, each variant number equals its row.
TEST(ResultsTableSort, SortsMoreThan255RowsCompletely) {
    TResultsTable table;
    table.Prepare(3);
    for (int32_t number = 1000; number >= 1; --number) table.AppendRow(Numbered(number));
    table.SortByColumn(0, '.');
    for (int row = 1; row <= 1000; ++row) ASSERT_EQ(table.Row(row).number, row);
}

// Copying the bytes avoids reading an integer through a float pointer, which C++ does not allow.
// The result can be NaN or infinite, so callers must filter.
float FloatFromBits(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Ratios whose 15-digit rounding is an exact tie: m / 8192 with m odd and m * 5^13 of 16 digits.
std::vector<float> TieRatios() {
    std::vector<float> ties;
    // The numerators run to 8192399 and fit the 24 bits of a float's significand, and dividing by
    // a power of two loses nothing, so each ratio is exact; the first is 1000.0001220703125.
    for (int32_t m = 8192001; m < 8192001 + 400; m += 2) ties.push_back(static_cast<float>(m) / 8192.0f);
    return ties;
}

// CellKey must give exactly the number that the displayed text converts to, without any tolerance.
// Even a difference in the last bit could split a tie or create one, and the sort would then no
// longer follow what the cells show.
TEST(ResultsTableKeys, EqualTheConversionOfTheCellText) {
    std::mt19937 random(20240607);
    TResultsTable table;
    table.Prepare(3);
    std::vector<float> ratios = TieRatios();
    for (int k = 0; k < 200000; ++k) {
        const float value = FloatFromBits(static_cast<uint32_t>(random()));
        // Random bit patterns include NaN, which is unequal even to itself and would fail the
        // exact comparison below.
        if (std::isfinite(value) && value != 0.0f) ratios.push_back(value);
    }
    std::uniform_real_distribution<float> usual(-600.0f, 600.0f);
    for (int k = 0; k < 100000; ++k) ratios.push_back(usual(random));
    for (float value : {1.0f, 3.9f, 0.7f, 1.23f, 4.041666507720947f, 1e-13f, 9.99999e-14f, 1e15f, 3.4e38f,
                        1.4e-45f, 9.999999e14f, 9999999.0f, 10000000.0f}) {
        ratios.push_back(value);
        ratios.push_back(-value);
    }
    std::uniform_int_distribution<int64_t> hundredths(0, 2000000);
    for (size_t k = 0; k < ratios.size(); ++k) {
        double r = static_cast<double>(hundredths(random));
        // Every 97th row gets a whole number far beyond the usual range, up to nearly 2^91. Where
        // 97 and 89 both divide k, as at k = 0, the next line overwrites it.
        if (k % 97 == 0) r = std::ldexp(static_cast<double>(random()), static_cast<int>(k % 60));
        if (k % 89 == 0) r = static_cast<double>(usual(random));  // not a whole number
        table.AppendRow(Row(static_cast<int32_t>(k + 1), {}, ratios[k], r));
    }
    for (int row = 1; row <= table.DataRowCount(); ++row) {
        // One column of each kind in the three-wheel layout: number, tooth number, ratio and
        // deviation.
        for (int col : {0, 1, 4, 5}) {
            const long double expected = TextToFloat(table.CellText(col, row, ','), ',');
            ASSERT_EQ(table.CellKey(col, row), expected) << table.CellText(col, row, '.') << " col " << col;
        }
    }
}

// The sort through the store against the literal procedure over the cell texts.
TEST(ResultsTableSort, MatchesTheLiteralProcedureOverTheTexts) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 60; ++trial) {
        TResultsTable table;
        table.Prepare(3);
        const int rows = 1 + static_cast<int>(random() % 400);
        std::uniform_int_distribution<int> pick(0, 7);
        const float decimals[] = {1.23f, 0.7f, 4.1f, 3.9f, -2.5f, 1e7f, 2e7f, 12.0f};
        for (int k = 0; k < rows; ++k) {
            // Even trials draw from eight ratios, which gives many ties in longer tables; odd
            // trials use sevenths, whose texts fill the 15 digits.
            const float ratio =
                trial % 2 == 0 ? decimals[pick(random)] : static_cast<float>(random() % 5000) / 7.0f;
            // Every third trial takes Z1 from 9999998 to 10000003, across the step from seven to
            // eight digits; the others stay between 17 and 22. Six values at most keep ties
            // frequent.
            const int32_t z1 = static_cast<int32_t>(random() % 6) + (trial % 3 == 0 ? 9999998 : 17);
            table.AppendRow(Row(k + 1, {z1, -static_cast<int32_t>(random() % 3), 30, 0, 0}, ratio,
                                static_cast<double>(random() % 7)));
        }
        for (int col = 0; col < 6; ++col) {
            // Each column sorts a fresh copy. As the sort is not stable, starting from the result
            // of another column would change the order of ties and no longer match the keys read
            // from the original table.
            TResultsTable sorted = table;
            std::vector<long double> keys;
            for (int row = 1; row <= table.DataRowCount(); ++row) {
                keys.push_back(TextToFloat(table.CellText(col, row, '.'), '.'));
            }
            const std::vector<uint32_t> order = LiteralSelectionSortOrder(keys);
            sorted.SortByColumn(col, '.');
            for (int row = 1; row <= table.DataRowCount(); ++row) {
                // The order holds zero-based positions in the unsorted table, while Row counts
                // from 1: order[0] = 4 means that the old row 5 now comes first.
                ASSERT_EQ(sorted.Row(row).number, table.Row(static_cast<int>(order[row - 1]) + 1).number)
                    << "trial " << trial << " col " << col << " row " << row;
            }
        }
    }
}

}  // namespace

// ---- The columns of the trains' figures ----

namespace {

// Prepare has to come before SetComputedTask because it clears the task, and with it the figure
// columns would go.
TResultsTable FiguresTable(int scheme, int wheelCount, uint8_t nw, const std::vector<TResultRow> &rows) {
    TTask task;
    task.scheme = scheme;
    task.wheelCount = static_cast<uint8_t>(wheelCount);
    task.nw = nw;
    TResultsTable table;
    table.Prepare(wheelCount);
    table.SetComputedTask(task);
    for (const TResultRow &row : rows) table.AppendRow(row);
    return table;
}

}  // namespace

TEST(ResultsTableFigures, FollowTheTablesOwnColumnsOneCentreDistancePerSatelliteRow) {
    // ColCount keeps to the table's own columns, here 6, and the figures follow them up to
    // AllColCount. Scheme 12 has 8 of its own and 10 figures, one more than scheme 1, for the
    // second centre distance.
    const TResultsTable single = FiguresTable(1, 3, 3, {{1, {20, 80, 30, 0, 0}, 5.0f, 0.0}});
    EXPECT_EQ(single.ColCount(), 6);
    EXPECT_EQ(single.AllColCount(), 6 + 9);
    EXPECT_EQ(single.HeaderText(6), "     η");
    EXPECT_EQ(single.HeaderText(10), "     aw1, мм");
    EXPECT_EQ(single.CellText(6, 1, ','), "0,9762");  // (20 + 80 * 0.9702) / 100 = 0.97616
    EXPECT_EQ(single.CellText(8, 1, '.'), "87.9");
    EXPECT_EQ(single.ColWidth(6), 80);
    EXPECT_EQ(single.SortMarkerLeft(7), single.SortMarkerLeft(6) + 80);
    const TResultsTable twoRows = FiguresTable(12, 5, 3, {});
    EXPECT_EQ(twoRows.AllColCount() - twoRows.ColCount(), 10);
    EXPECT_EQ(twoRows.HeaderText(twoRows.ColCount() + 5), "     aw2, мм");
    // Without a run's task, and for a scheme without an evaluator, there are none.
    TResultsTable none;
    none.Prepare(3);
    EXPECT_EQ(none.AllColCount(), none.ColCount());
    EXPECT_EQ(FiguresTable(8, 4, 3, {}).AllColCount(), 7);
}

TEST(ResultsTableFigures, SortByAFigureIsTheExactSortOfItsCellTexts) {
    std::mt19937 random(19);
    std::uniform_int_distribution<int32_t> teeth(17, 120);
    std::vector<TResultRow> rows;
    for (int32_t number = 1; number <= 300; ++number)
        rows.push_back({number, {teeth(random), teeth(random), teeth(random), teeth(random), 0}, 1.0f, 0.0});
    // A four-wheel table has its own columns 0 to 6, so the ten figures are columns 7 to 16.
    for (int col = 7; col < 7 + 10; ++col) {
        TResultsTable table = FiguresTable(5, 4, 3, rows);
        std::vector<long double> keys;
        for (int row = 1; row <= table.DataRowCount(); ++row) {
            const std::string text = table.CellText(col, row, ',');
            // A cell without a figure counts as infinity, which puts it after every number.
            // TextToFloat cannot be used for it, as empty text is an error there.
            keys.push_back(text.empty() ? HUGE_VALL : TextToFloat(text, ','));
        }
        const std::vector<uint32_t> order = LiteralSelectionSortOrder(keys);
        table.SortByColumn(col, ',');
        for (size_t k = 0; k < order.size(); ++k) {
            ASSERT_EQ(table.Row(static_cast<int>(k) + 1).number, rows[order[k]].number) << "column " << col;
        }
    }
}

TEST(ResultsTableFigures, ACellWithoutAFigureIsEmptyAndSortsLast) {
    // one satellite: no neighbour, no tip clearance
    TResultsTable table =
        FiguresTable(1, 3, 1, {{1, {20, 80, 30, 0, 0}, 5.0f, 0.0}, {2, {20, 70, 25, 0, 0}, 4.5f, 0.0}});
    // The tip clearance is the last figure column. Both rows lack it, so their keys tie and the
    // order stays 1, 2. A figure column with empty cells sorts without an error, unlike a column
    // that does not exist.
    const int clearance = table.AllColCount() - 1;
    EXPECT_EQ(table.CellText(clearance, 1, '.'), "");
    table.SortByColumn(clearance, '.');
    EXPECT_EQ(table.Row(1).number, 1);
    EXPECT_EQ(table.Row(2).number, 2);
}

TEST(ResultsTableFigures, ASelfLockingTrainShowsEfficiencyZeroAndItsFlag) {
    // scheme 5 with i0 = Z2*Z3/(Z1*Z4) = 0.98 above 0.98^2
    const TResultsTable table = FiguresTable(5, 4, 3, {{1, {20, 49, 20, 50, 0}, 0.02f, 0.0}});
    // The figures start at column 7 with the efficiency, followed by the self-locking flag. Here
    // i0 is 49 * 20 / (20 * 50) = 0.98, above the limit of 0.9604.
    EXPECT_EQ(table.CellText(7, 1, '.'), "0");
    EXPECT_EQ(table.CellText(8, 1, '.'), "1");
}

// ---- The sort on several threads ----

namespace {

// Rows over several blocks of keys, with ties among the tooth numbers and the ratios, and random
// tooth numbers, self-locking trains among them.
TResultsTable ManyBlocksTable() {
    std::mt19937 random(20);
    std::uniform_int_distribution<int32_t> teeth(17, 120);
    std::vector<TResultRow> rows;
    for (int32_t number = 1; number <= 9000; ++number) {
        // Only 400 different ratios are possible for 9000 rows, so ties are certain, and the order
        // of equal rows is tested along with the keys.
        const float ratio = static_cast<float>(random() % 400) / 7.0f;
        // A braced list is evaluated from left to right, so the four draws fill the tooth numbers
        // in a fixed order and the seed gives the same table each time.
        rows.push_back({number, {teeth(random), teeth(random), teeth(random), teeth(random), 0}, ratio, 0.0});
    }
    return FiguresTable(5, 4, 3, rows);
}

// The plain way: every key in turn, then the order.
std::vector<uint32_t> SerialOrder(const TResultsTable &table, int col) {
    // Keys are taken one row after another on the calling thread, so the result is a reference
    // that no division of the work can influence. The returned positions are zero-based.
    std::vector<long double> keys;
    for (int row = 1; row <= table.DataRowCount(); ++row) keys.push_back(table.CellKey(col, row));
    return SelectionSortOrder(keys);
}

}  // namespace

TEST(ResultsTableSortThreads, GiveTheOrderOfTheSerialKeysForEveryThreadCount) {
    const TResultsTable table = ManyBlocksTable();
    // variant number, a tooth number, the ratio, efficiency, diameter, a centre distance, tip clearance
    for (int col : {0, 1, 5, 7, 9, 11, table.AllColCount() - 1}) {
        const std::vector<uint32_t> serial = SerialOrder(table, col);
        // One thread, two, and an odd number that divides the 9000 rows unevenly must all give the
        // same order, ties included.
        for (unsigned threads : {1u, 2u, 7u}) {
            TSortProgress progress;
            EXPECT_EQ(table.SortOrder(col, ',', threads, &progress), serial)
                << "column " << col << ", " << threads << " threads";
            // The progress must end at the full row count for any number of threads: no row left
            // out and none counted twice.
            EXPECT_EQ(progress.rowsKeyed, table.DataRowCount());
            TResultsTable sorted = table;
            sorted.SortByColumn(col, ',', threads);
            for (size_t k = 0; k < serial.size(); ++k)
                ASSERT_EQ(sorted.Row(static_cast<int>(k) + 1).number,
                          table.Row(static_cast<int>(serial[k]) + 1).number);
        }
    }
}

TEST(ResultsTableSortThreads, AStoppedSortGivesNoOrderAndMovesNoRow) {
    TResultsTable table = ManyBlocksTable();
    const std::vector<int32_t> before = Numbers(table);
    TSortProgress progress;
    // The stop is requested before the sort begins, so the outcome does not depend on timing.
    // SortOrder then returns an empty optional instead of a partial order that a caller might
    // apply.
    progress.stop = true;
    EXPECT_EQ(table.SortOrder(7, '.', 7, &progress), std::nullopt);
    EXPECT_EQ(Numbers(table), before);
}

// The column just past the last figure has only empty cells. The conversion error must reach the
// caller with the same text for each thread count, and the rows must keep their order, so no row
// may move until all keys are ready.
TEST(ResultsTableSortThreads, AColumnWithoutNumbersFailsOnEveryThreadCountBeforeAnyRowMoves) {
    TResultsTable table = ManyBlocksTable();
    const std::vector<int32_t> before = Numbers(table);
    for (unsigned threads : {1u, 2u, 7u}) {
        EXPECT_EQ(ErrorText([&] { table.SortByColumn(table.AllColCount(), '.', threads); }),
                  "'' is not a valid floating point value");
        EXPECT_EQ(Numbers(table), before);
    }
}

TEST(ResultsTableSortThreads, AnOrderOfAnotherTableIsRefused) {
    TResultsTable table = ManyBlocksTable();
    // Three positions cannot describe 9000 rows; an order is valid only for a table with as many
    // rows as it has entries.
    EXPECT_THROW(table.ApplySortOrder({0, 1, 2}), std::invalid_argument);
}
