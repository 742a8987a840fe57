// SPDX-License-Identifier: GPL-3.0-or-later
// The fast cell texts of the exports and the report against the table's own CellText, which is what
// the window shows.
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/results/CellTexts.h"
#include "core/results/ResultsTable.h"
#include "tests/reference/ResultRowFixture.h"

namespace {

constexpr int kWheelCount = 4;

// Ratios at the edges of the fixed notation (10^-4 and 10^15), of the 15 digits' rounding, signs,
// zeros, the float's extremes and the values that only the table renders.
std::vector<float> EdgeRatios() {
    std::vector<float> ratios{0.0f,      -0.0f, 1.0f,      -1.0f,  0.1f,     2.9032259f, 1e-4f,
                              9.999e-5f, 1e-5f, 99999.99f, 1e14f,  9.9e14f,  1e15f,      1e16f,
                              -1e15f,    3e38f, 1e-38f,    1e-45f, 123.456f, -0.00012f,  65536.0f};
    ratios.push_back(std::numeric_limits<float>::max());
    ratios.push_back(std::numeric_limits<float>::denorm_min());
    ratios.push_back(std::nextafter(1e-4f, 0.0f));
    ratios.push_back(std::nextafter(1e15f, 0.0f));
    ratios.push_back(std::numeric_limits<float>::infinity());
    ratios.push_back(-std::numeric_limits<float>::infinity());
    ratios.push_back(std::numeric_limits<float>::quiet_NaN());
    return ratios;
}

// Deviations R of DI = R/100, whole numbers, up to the edge of 10^15 and beyond it.
std::vector<double> EdgeHundredths() {
    return {0, 1, 5, 10, 99, 100, 101, 250, 9999, -1, -10, -250, 999999999999999, 1e15, -1e15, 1e20};
}

TResultsTable TableOf(const std::vector<TResultRow> &rows) {
    TResultsTable table;
    table.Prepare(kWheelCount);
    for (const TResultRow &row : rows) table.AppendRow(row);
    return table;
}

void ExpectEveryCellAsTheTable(const TResultsTable &table) {
    for (const char separator : {'.', ','}) {
        TCellTexts cells(table, separator);
        for (int row = 1; row <= table.DataRowCount(); ++row) {
            for (int col = 0; col < table.ColCount(); ++col) {
                const std::string expected = table.CellText(col, row, separator);
                ASSERT_EQ(cells.Text(col, row), expected) << "row " << row << ", column " << col;
                if (const std::optional<std::string_view> stored = cells.StoredText(col, row)) {
                    ASSERT_EQ(*stored, expected) << "row " << row << ", column " << col;
                }
            }
        }
    }
}

TEST(CellTexts, EdgeRatiosAndDeviationsReadAsTheTableWritesThem) {
    std::vector<TResultRow> rows;
    int32_t number = 1;
    for (const float ratio : EdgeRatios()) rows.push_back(Row(number++, {17, 400, -30, 0, 0}, ratio, 250));
    for (const double hundredths : EdgeHundredths())
        rows.push_back(Row(number++, {2147483647, -2147483647, 0, 1, 0}, 3.5f, hundredths));
    ExpectEveryCellAsTheTable(TableOf(rows));
}

TEST(CellTexts, RandomFloatsReadAsTheTableWritesThem) {
    std::mt19937 random(20261219);
    std::uniform_int_distribution<uint32_t> bits;
    std::uniform_int_distribution<int64_t> hundredths(-2'000'000, 2'000'000);
    std::vector<TResultRow> rows;
    for (int32_t number = 1; number <= 20000; ++number) {
        // Every bit pattern is a float: the exponents of the whole range come out evenly.
        const auto ratio = std::bit_cast<float>(bits(random));
        rows.push_back(Row(number, {17, 18, 19, 20, 0}, ratio, static_cast<double>(hundredths(random))));
    }
    ExpectEveryCellAsTheTable(TableOf(rows));
}

}  // namespace
