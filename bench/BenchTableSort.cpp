// SPDX-License-Identifier: GPL-3.0-or-later
// The table's sort over a million rows of each kind of column a run writes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/results/TableSort.h"
#include "tests/reference/LiteralSelectionSort.h"

namespace {

constexpr size_t kRows = 1'048'576;

long double FromText(const char *text) { return std::strtold(text, nullptr); }

// Column 0 as the run writes it: the variant numbers ascending.
std::vector<long double> VariantNumbers(size_t rows) {
    std::vector<long double> keys(rows);
    for (size_t row = 0; row < rows; ++row) keys[row] = static_cast<long double>(row + 1);
    return keys;
}

// Column 0 after the table was sorted by another column: the numbers in scrambled order.
std::vector<long double> ScrambledVariantNumbers(size_t rows) {
    std::vector<long double> keys = VariantNumbers(rows);
    std::shuffle(keys.begin(), keys.end(), std::mt19937_64(1));
    return keys;
}

std::vector<long double> ToothNumbers(size_t rows) {
    std::mt19937_64 random(2);
    std::vector<long double> keys(rows);
    for (long double &key : keys) key = static_cast<long double>(17 + random() % 384);
    return keys;
}

// Ratios in a 5 % window around 4, as floats shown with 15 significant digits and read back.
std::vector<long double> Ratios(size_t rows) {
    std::mt19937_64 random(3);
    std::uniform_real_distribution<float> ratio(3.8f, 4.2f);
    std::vector<long double> keys(rows);
    char text[32];
    for (long double &key : keys) {
        std::snprintf(text, sizeof text, "%.15g", static_cast<double>(ratio(random)));
        key = FromText(text);
    }
    return keys;
}

// Deviations in per cent with two decimals, -5.00 to 5.00.
std::vector<long double> Deviations(size_t rows) {
    std::mt19937_64 random(4);
    std::vector<long double> keys(rows);
    char text[32];
    for (long double &key : keys) {
        std::snprintf(text, sizeof text, "%.2f", (static_cast<double>(random() % 1001) - 500.0) / 100.0);
        key = FromText(text);
    }
    return keys;
}

template <std::vector<long double> (*Column)(size_t)>
void BM_SelectionSortOrder(benchmark::State &state) {
    const std::vector<long double> keys = Column(kRows);
    for (auto _ : state) benchmark::DoNotOptimize(SelectionSortOrder(keys));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * keys.size()));
}

// The step-by-step procedure at the default search depth (4096 points), for comparison.
template <std::vector<long double> (*Column)(size_t)>
void BM_LiteralSelectionSort4096(benchmark::State &state) {
    const std::vector<long double> keys = Column(4096);
    for (auto _ : state) benchmark::DoNotOptimize(LiteralSelectionSortOrder(keys));
}

BENCHMARK(BM_SelectionSortOrder<VariantNumbers>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectionSortOrder<ScrambledVariantNumbers>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectionSortOrder<ToothNumbers>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectionSortOrder<Ratios>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectionSortOrder<Deviations>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiteralSelectionSort4096<Ratios>)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
