// SPDX-License-Identifier: GPL-3.0-or-later
// Each row of the comparison against a separate run of the project with only its scheme changed.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/results/StatusLine.h"
#include "core/search/BatchSearch.h"
#include "core/search/SchemeComparison.h"
#include "core/task/TaskControls.h"

namespace {

// The scheme set here is a starting value that TaskWithScheme replaces for each row; the ratio,
// tolerance, depth and module switch are shared by all the schemes compared.
TProjectValues Project(const std::string &ratioText, int32_t di, bool mdl) {
    TProjectValues values;
    values.scheme = 1;
    values.ratioText = ratioText;
    values.di = di;
    values.depth = 11;
    values.mdl = mdl;
    return values;
}

TEST(SchemeComparison, ListsTheSchemesWithAnEvaluator) {
    // Schemes 8 and 11 are absent from the list, so the numbers have gaps and a row's index is not
    // its scheme.
    EXPECT_EQ(EvaluatedSchemes(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 9, 10, 12}));
}

TEST(SchemeComparison, EachRowIsTheRunOfThatScheme) {
    for (const TProjectValues &project :
         {Project("4", 4, false), Project("10", 10, true), Project("-3", 20, false)}) {
        // The comparison runs on four threads and the reference runs below on one, so a result
        // that depended on the order of the work would show up here as well.
        const std::vector<TSchemeComparisonRow> rows = CompareSchemes(project, '.', 4);
        // A scheme without any suitable variant still gets its row, so the row count equals the
        // count of evaluated schemes.
        ASSERT_EQ(rows.size(), EvaluatedSchemes().size());
        for (const TSchemeComparisonRow &row : rows) {
            const TTask task = TaskWithScheme(project, row.scheme);
            EXPECT_EQ(task.scheme, row.scheme);
            const TBatchResult run = RunBatchSearch(task, '.', 1);
            EXPECT_EQ(row.suitableCount, run.suitableCount) << project.ratioText << ", scheme " << row.scheme;
            int32_t optIndex = -1;
            // One step of the status line, starting from index -1, leads to the row that the
            // comparison must name as best. A currentRow below 1 means that there is none.
            const TStatusStep step =
                StepStatusLine(run.table, run.suitableCount, run.opt, run.optSuffix, optIndex);
            // This must stop the test on a mismatch, because the lines below use both row.best and
            // the table row of the step.
            ASSERT_EQ(row.best.has_value(), step.currentRow >= 1) << row.scheme;
            if (!row.best) continue;
            EXPECT_EQ(row.best->number, run.table.Row(step.currentRow).number) << row.scheme;
            EXPECT_EQ(row.best->z, run.table.Row(step.currentRow).z) << row.scheme;
            // The panel is searched for the variant number; the wording around it is not checked.
            EXPECT_NE(step.panel1->find(std::to_string(row.best->number)), std::string::npos);
        }
    }
}

// The pool takes the schemes' chunks in whatever order its threads come: the rows do not depend on
// how many there are.
TEST(SchemeComparison, EveryThreadCountGivesTheSameRows) {
    const TProjectValues project = Project("4", 10, false);
    // Comparing the printed text covers every printed column of all rows in one check.
    const std::string single = ComparisonText(CompareSchemes(project, '.', 1));
    // Seven threads do not divide the ten schemes evenly, and 0 must be accepted as a thread count
    // with the same result.
    for (unsigned threads : {2u, 7u, 0u}) {
        EXPECT_EQ(ComparisonText(CompareSchemes(project, '.', threads)), single) << threads;
    }
}

TEST(SchemeComparison, TheTaskIsTheProjectLoadedWithTheSchemeChanged) {
    TProjectValues project = Project("5", 4, true);
    project.nw = 4;
    for (int scheme : EvaluatedSchemes()) {
        TProjectValues changed = project;
        changed.scheme = scheme;
        TTaskControls controls;
        // The reference takes the long way: the changed project is written out, read back as lines
        // and applied to the controls, which then yield the task. TaskWithScheme must end at the
        // same values, including a wheel count that suits the scheme.
        ApplyProject(TProjectLines::FromBytes(FormatProject(changed)), controls);
        const TTask expected = controls.Task();
        const TTask actual = TaskWithScheme(project, scheme);
        EXPECT_EQ(actual.wheelCount, expected.wheelCount) << scheme;
        EXPECT_EQ(actual.nw, expected.nw) << scheme;
        EXPECT_EQ(actual.mdl, expected.mdl) << scheme;
    }
}

TEST(SchemeComparison, PrintsEmptyFieldsWhereNothingWasFound) {
    TSchemeComparisonRow found;
    found.scheme = 4;
    found.suitableCount = 2;
    found.wheelCount = 4;
    // The fifth tooth number is left out of the text because wheelCount is 4. The ratio column
    // shows ratioText, 4,01, and not the 4.0 stored in this row.
    found.best = TResultRow{8, {22, 95, 30, 43, 0}, 4.0f, 0};
    found.largestToothNumber = 95;
    found.ratioText = "4,01";
    found.deviationText = "0,32";
    found.bestEfficiencyText = "0,9712";
    found.smallestDiameterText = "102,9";
    // Only the scheme is set. The count prints as 0 and the seven fields after it stay empty, but
    // their tabs remain, so the columns keep their places.
    TSchemeComparisonRow none;
    none.scheme = 5;
    EXPECT_EQ(ComparisonText({found, none}),
              "scheme\tfound\tnumber\tteeth\tI\tDI,%\tlargest\tbest_efficiency\tsmallest_diameter_modules\n"
              "4\t2\t8\t22,95,30,43\t4,01\t0,32\t95\t0,9712\t102,9\n"
              "5\t0\t\t\t\t\t\t\t\n");
}

// The best efficiency and the smallest diameter are those of the scheme's table, whichever rows
// hold them, and not those of the variant closest to u.
TEST(SchemeComparison, BestEfficiencyAndSmallestDiameterAreThoseOfAllTheSchemesTrains) {
    TProjectValues project;
    project.ratioText = "4";
    project.depth = 10;
    const std::vector<TSchemeComparisonRow> rows = CompareSchemes(project, '.', 2);
    for (const TSchemeComparisonRow &row : rows) {
        if (row.suitableCount == 0) {
            // With no trains there is nothing to take a maximum or minimum of, so the figure must
            // be absent and not zero.
            EXPECT_FALSE(row.bestEfficiency) << row.scheme;
            continue;
        }
        const TBatchResult result = RunBatchSearch(TaskWithScheme(project, row.scheme), '.', 1);
        long double best = 0;
        // Starting from infinity lets the first row's diameter replace it; starting from 0 would
        // keep 0 as the minimum for good.
        long double smallest = HUGE_VALL;
        // Data rows count from 1 up to and including DataRowCount().
        for (int k = 1; k <= result.table.DataRowCount(); ++k) {
            const std::optional<TTrainFigures> figures = result.table.RowFigures(k);
            ASSERT_TRUE(figures);
            best = std::max(best, figures->balance.efficiency);
            smallest = std::min(smallest, figures->diameterModules);
        }
        ASSERT_TRUE(row.bestEfficiency) << row.scheme;
        // Exact equality is intended: the comparison must take the figure of one of these rows,
        // not an approximation of it.
        EXPECT_EQ(*row.bestEfficiency, best) << row.scheme;
        EXPECT_EQ(*row.smallestDiameterModules, smallest) << row.scheme;
    }
}

}  // namespace
