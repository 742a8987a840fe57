// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the report of the largest table a run can give: a million rows of scheme 4; and the same
// table as the report's format writes it (trobix-cli's way), as CSV and as JSON, with the trains'
// figures, on one thread and on one per core (the argument: threads, 0 for one per core).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "core/files/OutputFormats.h"
#include "core/files/ReportFile.h"
#include "core/files/TableExport.h"
#include "tests/support/TemporaryFolder.h"

namespace {

TResultsTable MillionRowTable() {
    TResultsTable table;
    table.Prepare(4);
    TTask task;
    task.scheme = 4;
    task.wheelCount = 4;
    table.SetComputedTask(task);
    std::mt19937 random(4);
    std::uniform_int_distribution<int32_t> tooth(17, 400);
    std::uniform_real_distribution<float> ratio(90.0f, 110.0f);
    std::uniform_int_distribution<int32_t> hundredths(0, 1000);
    for (int32_t number = 1; number <= 1048576; ++number) {
        TResultRow row;
        row.number = number;
        row.z = {tooth(random), tooth(random), tooth(random), tooth(random), 0};
        row.ratio = ratio(random);
        row.deviationHundredths = hundredths(random);
        table.AppendRow(row);
    }
    return table;
}

void BM_FormatReportMillionRows(benchmark::State &state) {
    const TResultsTable table = MillionRowTable();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string report = FormatReport(table, 4, ',');
        bytes = report.size();
        benchmark::DoNotOptimize(report.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FormatReportMillionRows)->Unit(benchmark::kMillisecond);

// The whole command: the text, the temporary file, its flush to disk and the rename, on one thread
// and on one per core.
void WriteResults(benchmark::State &state, const char *formatName) {
    const TResultsTable table = MillionRowTable();
    const TTemporaryFolder folder;
    const std::string path = folder.File("results");
    const TProjectValues project;
    TOutputSource source{project, table, 4, ','};
    source.threads = static_cast<unsigned>(state.range(0));
    for (auto _ : state) WriteOutputFile(path, *OutputFormatNamed(formatName), source);
}

void BM_WriteReportMillionRows(benchmark::State &state) { WriteResults(state, "report"); }
BENCHMARK(BM_WriteReportMillionRows)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_WriteCsvMillionRows(benchmark::State &state) { WriteResults(state, "csv"); }
BENCHMARK(BM_WriteCsvMillionRows)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_WriteJsonMillionRows(benchmark::State &state) { WriteResults(state, "json"); }
BENCHMARK(BM_WriteJsonMillionRows)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

void FormatResults(benchmark::State &state, void (*format)(const TOutputSource &, const TOutputSink &)) {
    const TProjectValues project;
    const TResultsTable table = MillionRowTable();
    TOutputSource source{project, table, 4, ','};
    source.threads = static_cast<unsigned>(state.range(0));
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        format(source, [&bytes](std::string_view part) {
            bytes += part.size();
            benchmark::DoNotOptimize(part.data());
        });
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_FormatReportInPartsMillionRows(benchmark::State &state) {
    FormatResults(state, ReportFormat().write);
}
BENCHMARK(BM_FormatReportInPartsMillionRows)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_FormatCsvMillionRows(benchmark::State &state) { FormatResults(state, FormatCsvInParts); }
BENCHMARK(BM_FormatCsvMillionRows)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_FormatJsonMillionRows(benchmark::State &state) { FormatResults(state, FormatJsonInParts); }
BENCHMARK(BM_FormatJsonMillionRows)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
