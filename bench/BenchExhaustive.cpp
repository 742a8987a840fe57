// SPDX-License-Identifier: GPL-3.0-or-later
// The search over every combination on one thread (nw 3, every condition on, Zaz 8, assembly to 4
// places): schemes 4, 5, 6 and 7 at Zmax 200 (+-2 %) and 400 (+-10 %); schemes 9, 10 and 12 at Zmax
// 100, 200 and 400 (+-2 %), whose cost must follow the sets found, not the combinations; the
// single-row schemes at Zmax 400; the LPτ depth-20 run of a task beside it; and a run that fills the
// table of 1,048,576 rows. The counters: combinations, evaluated (tested by every condition), probed
// (evaluations that only find the ranges), suitable, rows; max_rss_mb is the process's peak so far,
// meaningful when a single benchmark is run (--benchmark_filter).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>

#include "core/search/BatchSearch.h"
#include "core/search/ExhaustiveSearch.h"
#include "tests/core/search/BatchTestSupport.h"

namespace {

TTask TaskOf(int32_t scheme, const char *ratioText, int32_t di, int32_t zmax) {
    TTask task = TaskOfScheme(scheme, ratioText, 20);
    task.di = di;
    task.zmax = zmax;
    task.nw = scheme == 7 ? 1 : 3;
    return task;
}

double MaxRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void EveryCombination(benchmark::State &state, TTask task) {
    TExhaustiveResult result;
    for (auto _ : state) {
        result = RunExhaustiveSearch(task, '.', 1);
        benchmark::DoNotOptimize(result.rowCount);
    }
    state.counters["combinations"] = static_cast<double>(result.combinations);
    state.counters["evaluated"] = static_cast<double>(result.counts.evaluated);
    state.counters["probed"] = static_cast<double>(result.counts.probes);
    state.counters["suitable"] = static_cast<double>(result.suitableSets);
    state.counters["rows"] = result.rowCount;
    state.counters["max_rss_mb"] = MaxRssMegabytes();
}

void PointsAtDepth20(benchmark::State &state, TTask task) {
    int32_t rows = 0;
    for (auto _ : state) {
        rows = RunBatchSearch(task, '.', 1).suitableCount;
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
}

}  // namespace

BENCHMARK_CAPTURE(EveryCombination, Scheme4Zmax200, TaskOf(4, "10", 2, 200))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EveryCombination, Scheme5Zmax200, TaskOf(5, "-20", 2, 200))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EveryCombination, Scheme6Zmax200, TaskOf(6, "30", 2, 200))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EveryCombination, Scheme7Zmax200, TaskOf(7, "100", 2, 200))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PointsAtDepth20, Scheme4Zmax200, TaskOf(4, "10", 2, 200))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EveryCombination, Scheme4Zmax400, TaskOf(4, "10", 10, 400))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EveryCombination, Scheme5Zmax400, TaskOf(5, "-20", 10, 400))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EveryCombination, Scheme6Zmax400, TaskOf(6, "30", 10, 400))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EveryCombination, Scheme7Zmax400, TaskOf(7, "100", 10, 400))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EveryCombination, Scheme9Zmax100, TaskOf(9, "3", 2, 100))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EveryCombination, Scheme9Zmax200, TaskOf(9, "3", 2, 200))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EveryCombination, Scheme9Zmax400, TaskOf(9, "3", 2, 400))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EveryCombination, Scheme10Zmax100, TaskOf(10, "2", 2, 100))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EveryCombination, Scheme10Zmax200, TaskOf(10, "2", 2, 200))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EveryCombination, Scheme10Zmax400, TaskOf(10, "2", 2, 400))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EveryCombination, Scheme12Zmax100, TaskOf(12, "20", 2, 100))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EveryCombination, Scheme12Zmax200, TaskOf(12, "20", 2, 200))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EveryCombination, Scheme12Zmax400, TaskOf(12, "20", 2, 400))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EveryCombination, Scheme1Zmax400, TaskOf(1, "5", 2, 400))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EveryCombination, Scheme2Zmax400, TaskOf(2, "1.2", 2, 400))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EveryCombination, Scheme3Zmax400, TaskOf(3, "-4", 2, 400))->Unit(benchmark::kMillisecond);
// More sets than the table holds: it keeps the 1,048,576 nearest.
BENCHMARK_CAPTURE(EveryCombination, FullTable, TaskOf(9, "3", 5, 200))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK_MAIN();
