// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/results/OptimumList.h"
#include "core/search/RatioWindow.h"

namespace {

// Tests how ResetOpt and UpdateOpt keep the list of variants with the smallest deviation. Each
// test starts from a list that the fixture has just reset, feeds it deviations in the order a run
// might find them, and compares the whole state through ExpectList. The suffix starts as "stale",
// so a reset that left it untouched would fail the tests that expect it empty.
struct OptimumList : testing::Test {
    OptimumList() { ResetOpt(opt, suffix); }
    TOpt opt;
    std::string suffix = "stale";

    // Num and Dev run in parallel: Dev must hold one copy of the deviation for each listed
    // variant, so two tied variants at 0.1 need {0.1f, 0.1f}.
    void ExpectList(std::vector<int32_t> numbers, float deviation, const std::string &expectedSuffix) {
        EXPECT_EQ(opt.Count, static_cast<int32_t>(numbers.size()));
        EXPECT_EQ(opt.Num, numbers);
        EXPECT_EQ(opt.Dev, std::vector<float>(numbers.size(), deviation));
        EXPECT_EQ(suffix, expectedSuffix);
    }
};

TEST_F(OptimumList, ResetHoldsTheSentinel) {
    ExpectList({0}, 1e12f, "");
    // 1e12 has no exact float; the nearest one is 999999995904, and comparisons with the sentinel
    // use that value.
    EXPECT_EQ(static_cast<double>(opt.Dev[0]), 999999995904.0);
}

TEST_F(OptimumList, FirstSuitableVariantReplacesTheSentinel) {
    UpdateOpt(opt, suffix, 0.5f, 7);
    ExpectList({7}, 0.5f, "");
}

TEST_F(OptimumList, SentinelGivesWayToDeviationsOfATrillionAndMore) {
    // With the literal comparison a deviation of 1e12 would tie with the sentinel and a larger one
    // would leave it, naming variant 0, which has no row.
    for (float deviation : {1e12f, 5e12f, 3e38f}) {
        ResetOpt(opt, suffix);
        UpdateOpt(opt, suffix, deviation, 3);
        ExpectList({3}, deviation, "");
    }
}

TEST_F(OptimumList, EqualDeviationsAreListedInTheOrderFound) {
    UpdateOpt(opt, suffix, 0.1f, 4);
    UpdateOpt(opt, suffix, 0.1f, 9);
    ExpectList({4, 9}, 0.1f, " и др.");
    UpdateOpt(opt, suffix, 0.1f, 12);
    ExpectList({4, 9, 12}, 0.1f, " и др.");
}

TEST_F(OptimumList, LargerDeviationChangesNothing) {
    UpdateOpt(opt, suffix, 0.1f, 4);
    UpdateOpt(opt, suffix, 0.1f, 9);
    UpdateOpt(opt, suffix, 0.2f, 11);
    ExpectList({4, 9}, 0.1f, " и др.");
}

TEST_F(OptimumList, SmallerDeviationResetsTheListAndTheSuffix) {
    UpdateOpt(opt, suffix, 0.1f, 4);
    UpdateOpt(opt, suffix, 0.1f, 9);
    UpdateOpt(opt, suffix, 0.05f, 20);
    ExpectList({20}, 0.05f, "");
}

TEST_F(OptimumList, OppositeSidesOfUTie) {
    // For u = 4 the ratios 3.9f and 4.1f lie at the same distance.
    const float below = Deviation(4.0L, 3.9f);
    const float above = Deviation(4.0L, 4.1f);
    // 3.9f is about 3.9000000954 and 4.1f about 4.0999999046, so both distances round to the same
    // float.
    ASSERT_EQ(below, above);
    UpdateOpt(opt, suffix, below, 1);
    UpdateOpt(opt, suffix, above, 2);
    ExpectList({1, 2}, below, " и др.");
}

TEST_F(OptimumList, ResetAfterARunEmptiesTheList) {
    UpdateOpt(opt, suffix, 0.1f, 4);
    UpdateOpt(opt, suffix, 0.1f, 9);
    ResetOpt(opt, suffix);
    ExpectList({0}, 1e12f, "");
}

}  // namespace
