// SPDX-License-Identifier: GPL-3.0-or-later
// The results store with the widest run's table (scheme 4, u 100, di 100, Zmax 400, every condition
// off, depth 20: nearly every one of the 1,048,576 points listed): sorting by the ratio column and by
// the variant number (keys included, the copy of the unsorted table excluded), and rendering the
// cells of a screenful of rows. bytes_per_row is the size of a stored row. RunAndSortRatioColumn
// does the run and the sort in one process, for the peak memory of both.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "core/models/SchemeCatalogue.h"
#include "core/search/BatchSearch.h"

namespace {

TTask WidestTask() {
    TTask task;
    task.scheme = 4;
    task.wheelCount = static_cast<uint8_t>(SchemeInfo(4).wheelCount);
    task.ratioText = "100";
    task.di = 100;
    task.zmax = 400;
    task.depth = 20;
    task.comAx = task.inZ = task.outZ = task.nbh = task.assembly = false;
    return task;
}

const TResultsTable &WidestTable() {
    static const TResultsTable table = RunBatchSearch(WidestTask(), '.', 0).table;
    return table;
}

double MaxRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void SortColumn(benchmark::State &state) {
    const TResultsTable &widest = WidestTable();
    const int col = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        TResultsTable table = widest;
        state.ResumeTiming();
        table.SortByColumn(col, ',');
        benchmark::DoNotOptimize(table.Row(1).number);
    }
    state.counters["rows"] = widest.DataRowCount();
    state.counters["bytes_per_row"] = sizeof(TResultRow);
}

void RenderScreenful(benchmark::State &state) {
    const TResultsTable &table = WidestTable();
    int first = 1;
    for (auto _ : state) {
        for (int row = first; row < first + 40; ++row) {
            for (int col = 0; col < table.ColCount(); ++col) {
                std::string text = table.CellText(col, row, ',');
                benchmark::DoNotOptimize(text);
            }
        }
        first = first + 40 < table.DataRowCount() - 40 ? first + 40 : 1;
    }
}

// The run and the sort of its ratio column in one table, as the window does them; run alone, max_rss_mb
// is the peak of both.
void RunAndSortRatioColumn(benchmark::State &state) {
    for (auto _ : state) {
        TBatchResult result = RunBatchSearch(WidestTask(), '.', 1);
        result.table.SortByColumn(5, ',');
        benchmark::DoNotOptimize(result.table.Row(1).number);
    }
    state.counters["max_rss_mb"] = MaxRssMegabytes();
}

}  // namespace

// Ratio column of the four-wheel table, then the variant number.
BENCHMARK(SortColumn)->Arg(5)->Arg(0)->Arg(6)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderScreenful)->Unit(benchmark::kMicrosecond);
BENCHMARK(RunAndSortRatioColumn)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
