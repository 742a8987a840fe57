// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/results/TableSort.h"
#include "tests/reference/LiteralSelectionSort.h"

namespace {

// Keys as the table's cells read: the long double of a short decimal text.
std::vector<long double> Keys(const std::vector<std::string> &texts) {
    std::vector<long double> keys;
    for (const std::string &text : texts) keys.push_back(std::strtold(text.c_str(), nullptr));
    return keys;
}

struct TSortCase {
    const char *name;
    std::vector<std::string> cells;
    std::vector<uint32_t> order;  // rows, top to bottom, after the sort
};

// The case's name stands for it in the test's name and in a failure.
void PrintTo(const TSortCase &sortCase, std::ostream *out) { *out << sortCase.name; }

const TSortCase kSortCases[] = {
    {"Empty", {}, {}},
    {"SingleRow", {"42"}, {0}},
    {"VariantNumbers", {"17", "3", "9"}, {1, 2, 0}},
    {"EqualAroundSmaller", {"5", "3", "5"}, {1, 0, 2}},
    {"SmallestLastIsNotStable", {"5", "5", "3"}, {2, 1, 0}},
    {"EqualWholeKeysTopmostFirst", {"5", "5", "5"}, {0, 1, 2}},
    {"EqualKeysFloatAboveLowestFirst", {"1.23", "1.23", "1.23"}, {2, 0, 1}},
    {"EqualKeysFloatBelowTopmostFirst", {"0.7", "0.7", "0.7"}, {0, 1, 2}},
    {"MostNegativeFirst", {"3.90000009536743", "-12.5", "-3.5", "4"}, {1, 2, 0, 3}},
    {"TenMillionAndMoreNeverTaken", {"10000000", "5", "20000000", "3"}, {3, 1, 2, 0}},
    {"OnlyTenMillionAndMore", {"10000000", "12345678", "1E8"}, {0, 1, 2}},
    {"JustBelowTenMillionIsTaken", {"9999999.7", "5"}, {1, 0}},
    // Both round to 10,000,000: the second is below the rounded minimum the first leaves.
    {"RoundingToTenMillion", {"9999999.6", "9999999.9"}, {1, 0}},
    // Keys that share a float: 0.7 is not below the float of 0.70000001, so it stays under it.
    {"KeysAboveTheirSharedFloat", {"0.70000001", "0.7"}, {0, 1}},
    {"KeysBelowTheirSharedFloat", {"1.23", "1.23000001"}, {1, 0}},
    {"NegativeZeroEqualsZero", {"0", "-0", "-1"}, {2, 1, 0}},
};

class SelectionSortCase : public testing::TestWithParam<TSortCase> {};

TEST_P(SelectionSortCase, FastOrderIsTheExpectedOne) {
    EXPECT_EQ(SelectionSortOrder(Keys(GetParam().cells)), GetParam().order);
}

TEST_P(SelectionSortCase, LiteralProcedureGivesTheExpectedOne) {
    EXPECT_EQ(LiteralSelectionSortOrder(Keys(GetParam().cells)), GetParam().order);
}

INSTANTIATE_TEST_SUITE_P(Table, SelectionSortCase, testing::ValuesIn(kSortCases),
                         [](const testing::TestParamInfo<TSortCase> &info) { return info.param.name; });

TEST(SelectionSort, SortsMoreThan255RowsCompletely) {
    std::vector<long double> keys;
    for (int number = 300; number >= 1; --number) keys.push_back(number);
    const std::vector<uint32_t> order = SelectionSortOrder(keys);
    ASSERT_EQ(order.size(), 300u);
    for (uint32_t position = 0; position < 300; ++position) EXPECT_EQ(order[position], 299 - position);
}

TEST(SelectionSort, NanIsNeverTaken) {
    const std::vector<long double> keys = {__builtin_nanl(""), 2, 1};
    EXPECT_EQ(SelectionSortOrder(keys), LiteralSelectionSortOrder(keys));
    EXPECT_EQ(SelectionSortOrder(keys), (std::vector<uint32_t>{2, 1, 0}));
}

// The running minimum is rounded from the extended key in one step. Through double, the first key
// (just above the midpoint between 1 and the next float) would round to 1 and be placed first.
TEST(SelectionSort, KeysAreRoundedToFloatInOneStep) {
    const std::vector<long double> keys = {1.0L + std::ldexp(1.0L, -24) + std::ldexp(1.0L, -60),
                                           1.0L + std::ldexp(1.0L, -23) - std::ldexp(1.0L, -30)};
    EXPECT_EQ(LiteralSelectionSortOrder(keys), (std::vector<uint32_t>{1, 0}));
    EXPECT_EQ(SelectionSortOrder(keys), (std::vector<uint32_t>{1, 0}));
}

}  // namespace
