// SPDX-License-Identifier: GPL-3.0-or-later
// Qi over all the points of a run at the greatest depth (1 to 2^20), with the 5 coordinates of a
// plain run and the 8 of module mode. Items are coordinates, so items_per_second reads as
// coordinates per second; the time per iteration covers 2^20 calls.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "lpgen/lpgen.h"
#include "tests/reference/LiteralQi.h"

namespace {

constexpr int32_t kLastPointNumber = 1 << 20;

void BM_QiWholeRun(benchmark::State &state) {
    const auto count = static_cast<uint8_t>(state.range(0));
    std::array<float, 8> coordinates{};
    // Taken once: in a Debug build every data() would be a call of its own, timed with Qi's.
    float *const output = coordinates.data();
    for (auto _ : state) {
        for (int32_t pointNumber = 1; pointNumber <= kLastPointNumber; ++pointNumber) {
            Qi(pointNumber, count, output);
            benchmark::DoNotOptimize(output);
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kLastPointNumber * count);
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kLastPointNumber,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_QiWholeRun)->Arg(5)->Arg(8)->Unit(benchmark::kMillisecond);

// The digit-by-digit definition, for scale.
void BM_LiteralQiWholeRun(benchmark::State &state) {
    const auto count = static_cast<uint8_t>(state.range(0));
    std::array<float, 8> coordinates{};
    for (auto _ : state) {
        for (int32_t pointNumber = 1; pointNumber <= kLastPointNumber; ++pointNumber) {
            LiteralQi(pointNumber, count, coordinates.data());
            benchmark::DoNotOptimize(coordinates.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kLastPointNumber * count);
}
BENCHMARK(BM_LiteralQiWholeRun)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
