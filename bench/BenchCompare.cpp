// SPDX-License-Identifier: GPL-3.0-or-later
// All schemes compared at depth 20 (every scheme with an evaluator, u = 10, the start values
// otherwise), against the slowest of the separate runs on one thread each: on a machine with as many
// cores as schemes the comparison takes about as long as that run.
#include <benchmark/benchmark.h>

#include "core/search/BatchSearch.h"
#include "core/search/SchemeComparison.h"

namespace {

TProjectValues Project() {
    TProjectValues project;
    project.scheme = 1;
    project.ratioText = "10";
    project.depth = 20;
    project.zmax = 200;
    return project;
}

void CompareAllSchemes(benchmark::State &state) {
    const auto threads = static_cast<unsigned>(state.range(0));
    size_t rows = 0;
    for (auto _ : state) {
        rows = CompareSchemes(Project(), '.', threads).size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["schemes"] = static_cast<double>(rows);
}

void OneSchemeOneThread(benchmark::State &state) {
    const TTask task = TaskWithScheme(Project(), static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(RunBatchSearch(task, '.', 1).suitableCount);
}

}  // namespace

BENCHMARK(CompareAllSchemes)->Arg(10)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(OneSchemeOneThread)->DenseRange(1, 7)->Arg(9)->Arg(10)->Arg(12)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
