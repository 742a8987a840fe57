// SPDX-License-Identifier: GPL-3.0-or-later
// Whole depth-20 runs through the batch search: every scheme with an evaluator at the start values
// (u inside the scheme's usual range) on one thread, the hardest task (scheme 4, nearly every point
// reaching a failing assembly test at 16 places) on 1 to 16 threads, and the widest run (nearly every
// point listed). rows counts the rows listed; max_rss_mb is the process's peak so far, meaningful
// when a single benchmark is run (--benchmark_filter).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <string>

#include "core/models/SchemeCatalogue.h"
#include "core/search/BatchSearch.h"
#include "tests/core/search/BatchTestSupport.h"

namespace {

constexpr int32_t kDepth = 20;

TTask SchemeFourWide(bool assembly) {
    TTask task = TaskOfScheme(4, "100", kDepth);
    task.di = 100;
    task.zmax = 400;
    task.comAx = false;
    task.inZ = false;
    task.outZ = false;
    task.nbh = false;
    task.assembly = assembly;
    task.assTol = 16;
    return task;
}

double MaxRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void Search(benchmark::State &state, const TTask &task, unsigned threads) {
    int32_t rows = 0;
    for (auto _ : state) {
        const TBatchResult result = RunBatchSearch(task, '.', threads);
        rows = result.suitableCount;
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
    state.counters["max_rss_mb"] = MaxRssMegabytes();
}

void StartValuesOneThread(benchmark::State &state, int32_t scheme, const char *ratioText) {
    Search(state, TaskOfScheme(scheme, ratioText, kDepth), 1);
}

void Hardest(benchmark::State &state) {
    Search(state, SchemeFourWide(true), static_cast<unsigned>(state.range(0)));
}

void Widest(benchmark::State &state) { Search(state, SchemeFourWide(false), 1); }

}  // namespace

BENCHMARK_CAPTURE(StartValuesOneThread, scheme1, 1, "4")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartValuesOneThread, scheme2, 2, "1.14")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartValuesOneThread, scheme3, 3, "-4")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartValuesOneThread, scheme4, 4, "10")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartValuesOneThread, scheme5, 5, "-2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartValuesOneThread, scheme6, 6, "15")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartValuesOneThread, scheme7, 7, "100")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartValuesOneThread, scheme9, 9, "2.5")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartValuesOneThread, scheme10, 10, "2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartValuesOneThread, scheme12, 12, "100")->Unit(benchmark::kMillisecond);
BENCHMARK(Hardest)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Widest)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
