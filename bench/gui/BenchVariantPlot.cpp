// SPDX-License-Identifier: GPL-3.0-or-later
// The plot of the variants over the widest run (scheme 4, u = 100, di 100, Zmax 400, every condition
// off: nearly every one of the 1,048,576 points listed, about 960,000 distinct tooth sets): building
// it from the table (grouping, front, density map) and redrawing it, offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "core/search/BatchSearch.h"
#include "core/search/RunSettingsSnapshot.h"
#include "gui/sidewindows/VariantPlotW.h"
#include "tests/core/search/BatchTestSupport.h"

namespace {

const TBatchResult &WidestRun() {
    static const TBatchResult result = RunBatchSearch(WidestTask(20), '.', 0);
    return result;
}

void BuildPlot(benchmark::State &state) {
    const TBatchResult &run = WidestRun();
    TVariantPlotW plot;
    plot.resize(820, 520);
    for (auto _ : state) plot.ShowTable(run.table, 100.0L, OptimumNumbers(run.opt), run.opt.Num.front(), '.');
    state.counters["rows"] = run.table.DataRowCount();
    state.counters["front"] = plot.FrontCount();
    state.counters["density"] = plot.DensityShown() ? 1 : 0;
}

void RedrawPlot(benchmark::State &state) {
    const TBatchResult &run = WidestRun();
    TVariantPlotW plot;
    plot.resize(820, 520);
    plot.show();
    plot.ShowTable(run.table, 100.0L, OptimumNumbers(run.opt), run.opt.Num.front(), '.');
    for (auto _ : state) plot.Replot();
    state.counters["rows"] = run.table.DataRowCount();
}

}  // namespace

BENCHMARK(BuildPlot)->Unit(benchmark::kMillisecond);
BENCHMARK(RedrawPlot)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
