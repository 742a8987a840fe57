// SPDX-License-Identifier: GPL-3.0-or-later
// The engineering figures of one train (the power balance, the sizes, the clearances) over a stream
// of drawn tooth numbers for every scheme with an evaluator, and the same figures written as a
// table's cells. One iteration is one train, so the time column reads as ns per row; figures_share
// is the share of trains that have figures (a defined ratio).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/engineering/FigureColumns.h"
#include "core/engineering/PowerBalance.h"
#include "core/engineering/TrainFigures.h"
#include "core/engineering/TrainLinks.h"
#include "core/models/SatelliteLayout.h"

namespace {

constexpr std::size_t kStreamLength = 4096;

std::vector<TGearVariant> DrawnVariants() {
    std::mt19937 generator(19);
    std::uniform_int_distribution<int32_t> tooth(17, 200);
    std::vector<TGearVariant> variants(kStreamLength);
    for (TGearVariant &variant : variants) {
        for (int wheel = 1; wheel <= 5; ++wheel) variant.Z[wheel] = tooth(generator);
        variant.nw = 3;
    }
    return variants;
}

void Figures(benchmark::State &state) {
    const int scheme = static_cast<int>(state.range(0));
    const std::vector<TGearVariant> variants = DrawnVariants();
    std::size_t next = 0;
    std::size_t defined = 0;
    for (auto _ : state) {
        const std::optional<TTrainFigures> figures = TrainFiguresOf(scheme, variants[next], {});
        benchmark::DoNotOptimize(figures);
        defined += figures.has_value();
        next = next + 1 == kStreamLength ? 0 : next + 1;
    }
    state.counters["figures_share"] = static_cast<double>(defined) / static_cast<double>(state.iterations());
}

// The figures a comparison chooses trains by: the balance and the overall diameter.
void BalanceAndDiameter(benchmark::State &state) {
    const int scheme = static_cast<int>(state.range(0));
    const std::vector<TGearVariant> variants = DrawnVariants();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TrainFiguresOf(scheme, variants[next], {}, TFigureSet::BalanceAndDiameter));
        next = next + 1 == kStreamLength ? 0 : next + 1;
    }
}

// The balance alone, on layouts set up beforehand.
void Balance(benchmark::State &state) {
    const int scheme = static_cast<int>(state.range(0));
    const std::vector<TGearVariant> variants = DrawnVariants();
    std::vector<TSatelliteLayout> layouts;
    for (const TGearVariant &variant : variants) layouts.push_back(*SatelliteLayoutOf(scheme, variant.Z));
    const TTrainLinks links = *TrainLinksOf(scheme);
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BalanceTrain(layouts[next], variants[next].Z, links, {}));
        next = next + 1 == kStreamLength ? 0 : next + 1;
    }
}

// The balance of many trains of one scheme by one balancer.
void BalanceByOneBalancer(benchmark::State &state) {
    const int scheme = static_cast<int>(state.range(0));
    const std::vector<TGearVariant> variants = DrawnVariants();
    const TTrainBalancer balancer(*SatelliteLayoutOf(scheme, variants[0].Z), *TrainLinksOf(scheme), {});
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(balancer.Of(variants[next].Z));
        next = next + 1 == kStreamLength ? 0 : next + 1;
    }
}

// What a CSV row's figures cost: the figures once, then every column's text.
void FigureCells(benchmark::State &state) {
    const int scheme = static_cast<int>(state.range(0));
    const std::vector<TGearVariant> variants = DrawnVariants();
    const std::vector<TFigureColumn> columns = FigureColumnsOf(scheme);
    std::size_t next = 0;
    for (auto _ : state) {
        const std::optional<TTrainFigures> figures = TrainFiguresOf(scheme, variants[next], {});
        for (const TFigureColumn &column : columns) {
            std::string text = FigureText(figures, column, ',');
            benchmark::DoNotOptimize(text);
        }
        next = next + 1 == kStreamLength ? 0 : next + 1;
    }
}

void EveryScheme(benchmark::internal::Benchmark *benchmark) {
    for (int scheme : {1, 2, 3, 4, 5, 6, 7, 9, 10, 12}) benchmark->Arg(scheme);
}

}  // namespace

BENCHMARK(Figures)->Apply(EveryScheme);
BENCHMARK(BalanceAndDiameter)->Apply(EveryScheme);
BENCHMARK(Balance)->Apply(EveryScheme);
BENCHMARK(BalanceByOneBalancer)->Apply(EveryScheme);
BENCHMARK(FigureCells)->Apply(EveryScheme);

BENCHMARK_MAIN();
