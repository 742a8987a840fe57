// SPDX-License-Identifier: GPL-3.0-or-later
// The numerator table against Sobol's recurrence, computed here from the primitive polynomials and
// initial numerators, and against the rows printed in full in the design documents.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "lpgen/QiProc.h"

namespace {

// A polynomial of degree s comes with its first s numerators, which the recurrence needs before it
// can go on. For example 11 is binary 1011, x^3 + x + 1, and has three: 1, 3, 7.
struct TDimensionSeed {
    int polynomial;  // bit j is the coefficient of x^j
    std::vector<int64_t> initialNumerators;
};

// Dimensions 2 to 51, in the order of the sequence.
const std::vector<TDimensionSeed> kSeeds = {
    {3, {1}},
    {7, {1, 1}},
    {11, {1, 3, 7}},
    {13, {1, 1, 5}},
    {19, {1, 3, 1, 1}},
    {25, {1, 1, 3, 7}},
    {37, {1, 3, 3, 9, 9}},
    {59, {1, 3, 7, 13, 3}},
    {47, {1, 1, 5, 11, 27}},
    {61, {1, 3, 5, 1, 15}},
    {55, {1, 1, 7, 3, 29}},
    {41, {1, 3, 7, 7, 21}},
    {67, {1, 1, 1, 9, 23, 37}},
    {97, {1, 3, 3, 5, 19, 33}},
    {91, {1, 1, 3, 13, 11, 7}},
    {109, {1, 1, 7, 13, 25, 5}},
    {103, {1, 3, 5, 11, 7, 11}},
    {115, {1, 1, 1, 3, 13, 39}},
    {131, {1, 3, 1, 15, 17, 63, 13}},
    {193, {1, 1, 5, 5, 1, 27, 33}},
    {137, {1, 3, 3, 3, 25, 17, 115}},
    {145, {1, 1, 3, 15, 29, 15, 41}},
    {143, {1, 3, 1, 7, 3, 23, 79}},
    {241, {1, 3, 7, 9, 31, 29, 17}},
    {157, {1, 1, 5, 13, 11, 3, 29}},
    {185, {1, 3, 1, 9, 5, 21, 119}},
    {167, {1, 1, 3, 1, 23, 13, 75}},
    {229, {1, 3, 3, 11, 27, 31, 73}},
    {171, {1, 1, 7, 7, 19, 25, 105}},
    {213, {1, 3, 5, 5, 21, 9, 7}},
    {191, {1, 1, 1, 15, 5, 49, 59}},
    {253, {1, 1, 1, 1, 1, 33, 65}},
    {203, {1, 3, 5, 15, 17, 19, 21}},
    {211, {1, 1, 7, 11, 13, 29, 3}},
    {239, {1, 3, 7, 5, 7, 11, 113}},
    {247, {1, 1, 5, 3, 15, 19, 61}},
    {285, {1, 3, 1, 1, 9, 27, 89, 7}},
    {369, {1, 1, 3, 7, 31, 15, 45, 23}},
    {299, {1, 3, 3, 9, 9, 25, 107, 39}},
    {425, {1, 3, 7, 13, 3, 3, 25, 55}},
    {301, {1, 1, 5, 11, 27, 21, 5, 71}},
    {361, {1, 3, 5, 1, 15, 51, 49, 87}},
    {333, {1, 1, 7, 3, 29, 19, 111, 103}},
    {357, {1, 3, 7, 7, 21, 29, 119, 119}},
    {351, {1, 1, 1, 9, 23, 5, 33, 135}},
    {501, {1, 3, 3, 5, 19, 1, 67, 153}},
    {355, {1, 1, 3, 13, 11, 39, 101, 169}},
    {397, {1, 1, 7, 13, 25, 37, 19, 185}},
    {391, {1, 3, 5, 11, 7, 43, 39, 201}},
    {451, {1, 1, 1, 3, 13, 7, 91, 217}},
};

// Finds the position of the highest set bit. For 11 the shifts by 1, 2 and 3 leave 5, 2 and 1, and
// the shift by 4 leaves 0, so the degree is 3. The polynomial must be positive: a negative one
// never shifts down to 0.
int Degree(int polynomial) {
    int degree = 0;
    while ((polynomial >> (degree + 1)) != 0) {
        ++degree;
    }
    return degree;
}

// r^(1) .. r^(count) of one dimension: for l > s,
// r^(l) = 2 a_1 r^(l-1) ^ 2^2 a_2 r^(l-2) ^ ... ^ 2^(s-1) a_(s-1) r^(l-s+1) ^ 2^s r^(l-s) ^ r^(l-s).
std::vector<int64_t> Recurrence(const TDimensionSeed &seed, int count) {
    // With polynomial 7, s is 2 and r starts as 1, 1. For l = 3 the first line gives (1 << 2) ^ 1
    // = 5, and a_1 = 1 adds 1 << 1, so 5 ^ 2 = 7, the third number of the printed row for
    // dimension 3. The count must be at least s, as the initial numerators are not cut down to it.
    const int s = Degree(seed.polynomial);
    std::vector<int64_t> r = seed.initialNumerators;  // r[l - 1] is r^(l)
    for (int l = s + 1; l <= count; ++l) {
        int64_t next = (r[l - s - 1] << s) ^ r[l - s - 1];
        for (int k = 1; k < s; ++k) {
            // a_k is the coefficient of x^(s-k), so the bits are read from the top down. For 11,
            // a_1 is bit 2, which is 0, and a_2 is bit 1, which is 1. The two end coefficients are
            // left out of the loop because the line that starts next already covers them.
            const int a = seed.polynomial >> (s - k) & 1;
            if (a == 1) {
                next ^= r[l - k - 1] << k;
            }
        }
        r.push_back(next);
    }
    return r;
}

// Dimension 1 has no polynomial and all its numerators are 1. The seeds therefore start at
// dimension 2, which is index 0.
std::vector<int64_t> NumeratorsOf(int dimension, int count) {
    if (dimension == 1) {
        return std::vector<int64_t>(count, 1);
    }
    return Recurrence(kSeeds[dimension - 2], count);
}

// Dimension and l both count from 1. The numerator after the last column of the main table is kept
// in an array of its own, so l may go up to kLpNumeratorCount + 1 and no further.
int64_t TableEntry(int dimension, int l) {
    return l <= kLpNumeratorCount ? LpNumerators[dimension - 1][l - 1]
                                  : LpTwentyFirstNumerators[dimension - 1];
}

TEST(NumeratorTable, SeedsDescribeEveryDimensionAfterTheFirst) {
    // The extra one stands for dimension 1. An assertion, since a wrong number of seeds would pair
    // dimensions with the wrong rows.
    ASSERT_EQ(kSeeds.size() + 1, static_cast<size_t>(kLpDimensionCount));
    for (const TDimensionSeed &seed : kSeeds) {
        // Recurrence appends its first result as r^(s+1), so a seed with more or fewer than s
        // numerators would put every later value at the wrong index.
        EXPECT_EQ(seed.initialNumerators.size(), static_cast<size_t>(Degree(seed.polynomial)))
            << "polynomial " << seed.polynomial;
    }
}

TEST(NumeratorTable, EveryRowFollowsTheRecurrence) {
    for (int dimension = 1; dimension <= kLpDimensionCount; ++dimension) {
        // One more than the main table holds, so that the separately stored last numerator is
        // checked by the same recurrence.
        const std::vector<int64_t> expected = NumeratorsOf(dimension, kLpNumeratorCount + 1);
        for (int l = 1; l <= kLpNumeratorCount + 1; ++l) {
            EXPECT_EQ(TableEntry(dimension, l), expected[l - 1])
                << "dimension " << dimension << ", r^(" << l << ")";
        }
    }
}

TEST(NumeratorTable, EveryNumeratorIsOddAndHasAtMostItsOwnDigits) {
    for (int dimension = 1; dimension <= kLpDimensionCount; ++dimension) {
        for (int l = 1; l <= kLpNumeratorCount + 1; ++l) {
            const int64_t numerator = TableEntry(dimension, l);
            // A negative odd number gives -1 here, so this also rules out negative entries.
            EXPECT_EQ(numerator % 2, 1) << "dimension " << dimension << ", r^(" << l << ")";
            // Odd and below 2^l means that r^(l) / 2^l is a fraction in lowest terms strictly
            // between 0 and 1. For l = 3 the limit is 8: 5 and 7 pass, 9 does not.
            EXPECT_LT(numerator, int64_t{1} << l) << "dimension " << dimension << ", r^(" << l << ")";
        }
    }
}

TEST(NumeratorTable, FirstEightRowsAreThePrintedOnes) {
    // Rows are dimensions 1 to 8 and columns r^(1) to r^(20). These literals do not depend on the
    // seeds, so a mistake made alike in the seeds and in the table would still show up here.
    const int64_t printed[8][20] = {
        {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
        {1,    3,    5,    15,    17,    51,    85,    255,    257,    771,
         1285, 3855, 4369, 13107, 21845, 65535, 65537, 196611, 327685, 983055},
        {1,   1,    7,    11,   13,    61,    67,    79,     465,    721,
         823, 4091, 4125, 4141, 28723, 45311, 53505, 250113, 276231, 326411},
        {1,   3,   7,    5,    7,     43,    49,     147,   439,    1013,
         727, 987, 5889, 6915, 16647, 49925, 116487, 83243, 116529, 715667},
        {1,   1,    5,    3,     15,    51,    125,   141,   177,    759,
         267, 1839, 6929, 16241, 16565, 17139, 82207, 50979, 252717, 851901},
        {1,   3,    1,    1,     9,     59,    25,     89,    321,   835,
         833, 4033, 3913, 11643, 18777, 35225, 102401, 45059, 36865, 299009},
        {1,   1,    3,    7,    31,   47,    109,   173,   181,    949,
         471, 2515, 6211, 2147, 3169, 35873, 33841, 99889, 247315, 1032727},
        {1,    3,   3,    9,     9,    57,    43,    43,    225,    113,
         1601, 579, 1731, 11977, 7241, 63609, 81003, 15595, 144417, 685617},
    };
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < kLpNumeratorCount; ++column) {
            EXPECT_EQ(LpNumerators[row][column], printed[row][column])
                << "dimension " << row + 1 << ", r^(" << column + 1 << ")";
        }
    }
}

}  // namespace
