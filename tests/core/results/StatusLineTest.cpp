// SPDX-License-Identifier: GPL-3.0-or-later
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/results/StatusLine.h"
#include "core/search/SearchState.h"

namespace {

struct StatusLine : testing::Test {
    TResultsTable table;
    TOpt opt;
    std::string suffix;
    int32_t optIndex = -1;  // as at program start

    // A run: rows with the given numbers; the optimum list names some of them.
    void Run(const std::vector<int32_t> &numbers, const std::vector<int32_t> &optima) {
        table.Prepare(3);
        for (int32_t number : numbers) {
            TResultRow row;
            row.number = number;
            row.ratio = 4.0f;
            table.AppendRow(row);
        }
        ResetOpt(opt, suffix);
        for (int32_t number : optima) UpdateOpt(opt, suffix, 0.25f, number);
    }

    TStatusStep Step() { return StepStatusLine(table, table.DataRowCount(), opt, suffix, optIndex); }
};

TEST_F(StatusLine, NoSuitableVariantLeavesPanelOne) {
    table.Prepare(3);
    ResetOpt(opt, suffix);
    const TStatusStep step = StepStatusLine(table, 0, opt, suffix, optIndex);
    EXPECT_EQ(step.panel0, "Годных нет");
    EXPECT_FALSE(step.panel1.has_value());
    EXPECT_EQ(step.currentRow, -1);
    EXPECT_EQ(optIndex, -1);
}

TEST_F(StatusLine, FirstRunShowsTheFirstOptimumAndItsRow) {
    Run({5, 12, 40, 41}, {40});
    const TStatusStep step = Step();
    EXPECT_EQ(step.panel0, "Всего годных 4");
    EXPECT_EQ(step.panel1, "Оптимальная по 'u': № 40(стр. 3)");
    EXPECT_EQ(step.currentRow, 3);
    EXPECT_EQ(optIndex, 0);
    EXPECT_EQ(Step().panel1, "Оптимальная по 'u': № 40(стр. 3)");
}

TEST_F(StatusLine, ThreeOptimaAreSteppedThroughAndWrap) {
    Run({5, 12, 40, 41, 77}, {12, 41, 77});
    const std::vector<std::string> expected = {
        "Оптимальная по 'u': № 12(стр. 2) и др.", "Оптимальная по 'u': № 41(стр. 4) и др.",
        "Оптимальная по 'u': № 77(стр. 5) и др.", "Оптимальная по 'u': № 12(стр. 2) и др."};
    for (const std::string &text : expected) EXPECT_EQ(Step().panel1, text);
}

TEST_F(StatusLine, SecondRunContinuesAfterTheSteppingPosition) {
    Run({1, 2, 3, 4}, {1, 2, 3});
    Step();
    Step();  // optIndex 1
    Run({10, 20, 30}, {10, 20, 30});
    EXPECT_EQ(Step().panel1, "Оптимальная по 'u': № 30(стр. 3) и др.");
    Step();
    Step();  // optIndex 1
    Run({8, 9}, {9});
    EXPECT_EQ(Step().panel1, "Оптимальная по 'u': № 9(стр. 2)");  // entry 2 lies beyond: entry 0
}

// What the plot marks: every optimum of the list, and highlighted the one each step names.
TEST_F(StatusLine, TheNamedOptimumFollowsEachStep) {
    Run({5, 12, 40}, {});
    EXPECT_EQ(OptimumNumbers(opt), std::vector<int32_t>{});
    EXPECT_EQ(NamedOptimum(opt, optIndex), 0);
    Run({5, 12, 40, 41, 77}, {12, 41, 77});
    EXPECT_EQ(OptimumNumbers(opt), (std::vector<int32_t>{12, 41, 77}));
    for (const int32_t expected : {12, 41, 77, 12}) {
        Step();
        EXPECT_EQ(NamedOptimum(opt, optIndex), expected);
    }
    // The next run goes on from the stepping position: its first step names entry 1.
    Run({12, 41, 77}, {12, 41, 77});
    Step();
    EXPECT_EQ(NamedOptimum(opt, optIndex), 41);
}

TEST_F(StatusLine, RowFollowsTheVariantThroughSortAndMoves) {
    Run({50, 10, 30}, {50});
    EXPECT_EQ(Step().currentRow, 1);
    table.SortByColumn(0, '.');
    EXPECT_EQ(Step().panel1, "Оптимальная по 'u': № 50(стр. 3)");
    table.MoveRow(3, 1);
    EXPECT_EQ(Step().currentRow, 1);
}

}  // namespace

namespace {

TEST(StatusLineAfterARun, HugeDeviationStillNamesAnExistingRow) {
    // A ratio of 1e12 and more from u = 1: the deviation is not below the sentinel's, yet the
    // variant becomes the optimum, and the status line names its row.
    TTask task;
    task.scheme = 1;
    task.wheelCount = 3;
    task.ratioText = "1";
    TSearchState state;
    TResultsTable table;
    BeginSearch(state, table, task, '.');
    TGearVariant variant;
    ListSuitableVariant(state, table, 1.0L, 42, variant, 2e12f);
    int32_t optIndex = -1;
    const TStatusStep step = StepStatusLine(table, state.SuitableCount, state.Opt, state.OptSuffix, optIndex);
    EXPECT_EQ(step.panel0, "Всего годных 1");
    EXPECT_EQ(step.panel1, "Оптимальная по 'u': № 42(стр. 1)");
    EXPECT_EQ(step.currentRow, 1);
}

}  // namespace

// A table of the search over every combination names the search, and says how many of the nearest
// it keeps when it could not hold every suitable set; the header of its first column says so too.
TEST(StatusLineOfEveryCombination, NamesTheSearchAndTheRowsKept) {
    struct TCase {
        int32_t rows;
        int64_t suitableSets;
        std::string panel0;
        std::optional<std::string> panel1;
    };
    const std::vector<TCase> cases{
        {0, 0, "Годных нет", "Полный перебор"},
        {2, 2, "Всего годных 2", "Полный перебор: Оптимальная по 'u': № 2(стр. 2)"},
        {2, -1, "Всего годных 2", "Полный перебор: Оптимальная по 'u': № 2(стр. 2)"},
        {2, 5000000000, "Всего годных 5000000000",
         "Полный перебор, в таблице 2 ближайших к u: Оптимальная по 'u': № 2(стр. 2)"},
    };
    for (const TCase &c : cases) {
        TTask task;
        task.exhaustive = true;
        TResultsTable table;
        table.Prepare(3);
        table.SetComputedTask(task);
        TOpt opt;
        std::string suffix;
        ResetOpt(opt, suffix);
        for (int32_t number = 1; number <= c.rows; ++number) {
            TResultRow row;
            row.number = number;
            table.AppendRow(row);
            UpdateOpt(opt, suffix, 1.0f / static_cast<float>(number), number);
        }
        int32_t optIndex = -1;
        const TStatusStep step = StepStatusLine(table, c.rows, opt, suffix, optIndex, c.suitableSets);
        EXPECT_EQ(step.panel0, c.panel0);
        EXPECT_EQ(step.panel1, c.panel1);
        EXPECT_EQ(table.HeaderText(0), "     all #");
    }
}
