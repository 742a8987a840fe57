// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/results/TableSort.h"
#include "tests/reference/LiteralSelectionSort.h"

namespace {

// Checks SelectionSortOrder against LiteralSelectionSortOrder, the plain reference procedure, on
// generated key lists. Cell texts are drawn from the pools, Key parses them at long double
// precision so that digits a float would drop survive, and ExpectSameOrder compares the two
// orders. Ties get the most attention, because keys sharing a float can differ in order by how
// they round. Each random test seeds its own generator with a constant, so a failing table comes
// up again in the same build.
long double Key(const std::string &text) { return std::strtold(text.c_str(), nullptr); }

bool BelowItsFloat(long double key) { return key < static_cast<long double>(static_cast<float>(key)); }

// Cell texts of the kinds a table holds, and of the kinds it never holds but the sort must survive.
const std::vector<std::string> kWholeTexts = {"17", "18", "19", "20", "23", "40", "400", "0", "-3", "-17"};
const std::vector<std::string> kDecimalTexts = {
    "1.23", "0.7", "1.04", "-1.23", "-0.7", "0.1", "2.5", "-0.5", "3.90000009536743", "0.3"};
// None of these is below 10,000,000, the starting minimum, so the sort never picks them; such rows
// move only when another row is exchanged with them.
const std::vector<std::string> kNeverTakenTexts = {"10000000", "12345678", "1E7", "9.9E9", "1E300"};
// Neighbours here differ as keys but meet as floats: 9999999.6 and 9999999.9 both round to
// 10,000,000, while 9999999.4 rounds to 9999999. 1E-50 and 7E-46 become zero as floats though the
// keys stay above it.
const std::vector<std::string> kSharedFloatTexts = {
    "0.7",       "0.70000001", "0.69999999", "1.23",    "1.23000001", "1.2300000199",
    "9999999.6", "9999999.9",  "9999999.4",  "9999999", "0",          "-0",
    "1E-50",     "-1E-50",     "-1E39",      "-1E40",   "1E-45",      "7E-46"};

// ASSERT_EQ returns from this helper only, so a calling loop goes on to its next table after a
// mismatch.
void ExpectSameOrder(const std::vector<long double> &keys, const std::string &what) {
    ASSERT_EQ(SelectionSortOrder(keys), LiteralSelectionSortOrder(keys))
        << what << ", " << keys.size() << " rows";
}

std::vector<std::string> AllTexts() {
    std::vector<std::string> all;
    // Duplicates stay: 0, 0.7 and 1.23 each stand in two pools and are drawn twice as often.
    for (const auto *texts : {&kWholeTexts, &kDecimalTexts, &kNeverTakenTexts, &kSharedFloatTexts})
        all.insert(all.end(), texts->begin(), texts->end());
    return all;
}

// Guards the pools themselves: without keys on both sides of their floats, the random tables below
// would miss one of the two tie orders.
TEST(SelectionSortProperty, TextPoolsCoverBothRoundingDirections) {
    int below = 0;
    int above = 0;
    for (const std::string &text : kDecimalTexts) (BelowItsFloat(Key(text)) ? below : above) += 1;
    EXPECT_GT(below, 0);
    EXPECT_GT(above, 0);
    EXPECT_TRUE(BelowItsFloat(Key("1.23")));
    EXPECT_FALSE(BelowItsFloat(Key("0.7")));
    EXPECT_EQ(static_cast<float>(Key("0.7")), static_cast<float>(Key("0.70000001")));
    EXPECT_EQ(static_cast<float>(Key("1.23")), static_cast<float>(Key("1.23000001")));
}

// Tables of a few keys drawn from a small palette: many ties, many exchanges.
TEST(SelectionSortProperty, RandomTablesFromPalettesMatchTheLiteralProcedure) {
    const std::vector<std::string> all = AllTexts();
    const std::vector<const std::vector<std::string> *> pools = {&kWholeTexts, &kDecimalTexts,
                                                                 &kSharedFloatTexts, &all};
    std::mt19937_64 random(20240611);
    for (int table = 0; table < 6000; ++table) {
        const std::vector<std::string> &pool = *pools[table % pools.size()];
        std::vector<std::string> palette;
        const size_t paletteSize = 1 + random() % 6;
        for (size_t k = 0; k < paletteSize; ++k) palette.push_back(pool[random() % pool.size()]);
        if (random() % 3 == 0) palette.push_back(kNeverTakenTexts[random() % kNeverTakenTexts.size()]);
        // The first 40 tables have 0 to 3 rows, so empty and single-row tables are certain to
        // occur; later ones have up to 24 rows, or up to 299 about one time in eight.
        const size_t rowCount = table < 40 ? table % 4 : random() % (random() % 8 == 0 ? 300 : 25);
        std::vector<long double> keys;
        std::string cells;
        for (size_t row = 0; row < rowCount; ++row) {
            const std::string &text = palette[random() % palette.size()];
            keys.push_back(Key(text));
            cells += text + " ";
        }
        ExpectSameOrder(keys, "table " + std::to_string(table) + ": " + cells);
    }
}

// Keys scattered around a few floats by fractions of their spacing, midpoints included: every
// bucket of keys sharing a float holds keys below, at and above it. Among the floats: 0, the
// starting minimum 10,000,000 and the float just under it, and negative ones.
TEST(SelectionSortProperty, KeysSharingFloatsMatchTheLiteralProcedure) {
    std::mt19937_64 random(7);
    // Fractions of the gap to the next float; the halves put a key on a midpoint, where rounding
    // has to break a tie.
    const long double offsets[] = {-0.5L, -0.45L, -0.25L, 0.0L, 0.25L, 0.45L, 0.5L};
    const float specialCentres[] = {0.0f, 10'000'000.0f, 9'999'999.0f};
    for (int table = 0; table < 3000; ++table) {
        std::vector<float> centres;
        // The bound is drawn anew on each pass but is at least 1, so there is always a centre for
        // the modulo below.
        for (size_t k = 0; k < 1 + random() % 5; ++k) {
            // Whole numbers from -1000 to 999 divided by a power of two up to 128, which a float
            // holds exactly: a draw of 300 with exponent 3 gives -700 / 8 = -87.5.
            const float scattered =
                std::ldexp(static_cast<float>(random() % 2000) - 1000.0f, -static_cast<int>(random() % 8));
            centres.push_back(random() % 4 == 0 ? specialCentres[random() % 3] : scattered);
        }
        const size_t rowCount = random() % 40;
        std::vector<long double> keys;
        for (size_t row = 0; row < rowCount; ++row) {
            const float centre = centres[random() % centres.size()];
            // At 10,000,000 the spacing is 1, so the keys run from 9999999.5 to 10000000.5, on
            // both sides of the starting minimum.
            const long double spacing = std::nextafter(centre, INFINITY) - centre;
            keys.push_back(centre + offsets[random() % std::size(offsets)] * spacing);
        }
        ExpectSameOrder(keys, "table " + std::to_string(table));
    }
}

// Fifteen digits don't restore the float exactly: 3.9f prints as 3.90000009536743, which reads
// back as a key just below that float.
std::string FifteenDigits(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", static_cast<double>(value));
    return text;
}

// Tables of a few thousand rows of the kinds a run writes.
TEST(SelectionSortProperty, LargeTablesMatchTheLiteralProcedure) {
    std::mt19937_64 random(99);
    constexpr size_t kRows = 3000;
    std::vector<long double> numbers, teeth, ratios, deviations, mixed;
    for (size_t row = 0; row < kRows; ++row) {
        numbers.push_back(static_cast<long double>(random() % 1048576 + 1));
        teeth.push_back(static_cast<long double>(17 + random() % 384));
        // Ratios from a few hundred values, so that equal ratios occur, some of them negative.
        ratios.push_back(Key(FifteenDigits(static_cast<float>(random() % 400) / 97.0f - 1.0f)));
        // The exponent places the decimal point in the text: 123 becomes 123E-2, read as 1.23.
        deviations.push_back(Key(std::to_string(static_cast<int>(random() % 1001) - 500) + "E-2"));
        mixed.push_back(random() % 5 == 0 ? Key(kNeverTakenTexts[random() % kNeverTakenTexts.size()])
                                          : Key(FifteenDigits(static_cast<float>(random() % 50) / 7.0f)));
    }
    ExpectSameOrder(numbers, "variant numbers");
    ExpectSameOrder(teeth, "tooth numbers");
    ExpectSameOrder(ratios, "ratios");
    ExpectSameOrder(deviations, "deviations");
    ExpectSameOrder(mixed, "ratios with keys of 10,000,000 and more");
}

TEST(SelectionSortProperty, ResultIsAPermutation) {
    std::mt19937_64 random(3);
    const std::vector<std::string> all = AllTexts();
    std::vector<long double> keys;
    for (int row = 0; row < 5000; ++row) keys.push_back(Key(all[random() % all.size()]));
    std::vector<uint32_t> order = SelectionSortOrder(keys);
    std::sort(order.begin(), order.end());
    // Once sorted, a permutation of the rows holds its own index at each position, so a lost or
    // repeated row shows up here.
    for (uint32_t position = 0; position < order.size(); ++position) ASSERT_EQ(order[position], position);
    // The loop above runs over the result's own length and would pass on one that is too short.
    EXPECT_EQ(order.size(), keys.size());
}

}  // namespace
