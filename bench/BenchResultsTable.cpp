// SPDX-License-Identifier: GPL-3.0-or-later
// The results store with the widest run's table (scheme 4, u 100, di 100, Zmax 400, every condition
// off, depth 20: nearly every one of the 1,048,576 points listed): sorting by the table's own columns
// and by two figure columns on one thread and on several (keys included, the copy of the unsorted
// table excluded), the sort's steps apart (the rows' move too), and rendering the cells of a screenful of
// rows. bytes_per_row is the size of a stored row. RunAndSortRatioColumn does the run and the sort in one
// process, for the peak memory of both.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "core/models/SchemeCatalogue.h"
#include "core/results/TableSort.h"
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
        table.SortByColumn(col, ',', static_cast<unsigned>(state.range(1)));
        benchmark::DoNotOptimize(table.Row(1).number);
    }
    state.counters["rows"] = widest.DataRowCount();
    state.counters["bytes_per_row"] = sizeof(TResultRow);
}

// The steps of a sort apart: the key of every row one after the other, the order of those keys, and
// both as the table computes them on threads (the rows not moved).
std::vector<long double> ColumnKeys(const TResultsTable &table, int col) {
    std::vector<long double> keys(static_cast<size_t>(table.DataRowCount()));
    for (int row = 1; row <= table.DataRowCount(); ++row)
        keys[static_cast<size_t>(row - 1)] = table.CellKey(col, row);
    return keys;
}

void SortKeys(benchmark::State &state) {
    const TResultsTable &widest = WidestTable();
    const int col = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(ColumnKeys(widest, col));
}

void SortOrder(benchmark::State &state) {
    const std::vector<long double> keys = ColumnKeys(WidestTable(), static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(SelectionSortOrder(keys));
}

void SortOrderOnThreads(benchmark::State &state) {
    const TResultsTable &widest = WidestTable();
    const int col = static_cast<int>(state.range(0));
    const auto threads = static_cast<unsigned>(state.range(1));
    for (auto _ : state) benchmark::DoNotOptimize(widest.SortOrder(col, ',', threads));
}

// The rows moved to the order of a sort by the column, as the window's thread does it.
void ApplySortOrder(benchmark::State &state) {
    const TResultsTable &widest = WidestTable();
    const std::vector<uint32_t> order = *widest.SortOrder(static_cast<int>(state.range(0)), ',', 0);
    for (auto _ : state) {
        state.PauseTiming();
        TResultsTable table = widest;
        state.ResumeTiming();
        table.ApplySortOrder(order);
        benchmark::DoNotOptimize(table.Row(1).number);
    }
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

// The ratio column of the four-wheel table, the variant number, the deviation, the efficiency and the
// diameter in millimetres; on one thread and on 8.
BENCHMARK(SortColumn)->ArgsProduct({{5, 0, 6, 7, 9}, {1, 8}})->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(SortKeys)->Arg(5)->Arg(0)->Arg(6)->Arg(7)->Arg(9)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(SortOrder)->Arg(5)->Arg(0)->Arg(6)->Arg(7)->Arg(9)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(SortOrderOnThreads)
    ->ArgsProduct({{5, 0, 6, 7, 9}, {1, 8}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ApplySortOrder)->Arg(5)->Arg(7)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderScreenful)->Unit(benchmark::kMicrosecond);
BENCHMARK(RunAndSortRatioColumn)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
