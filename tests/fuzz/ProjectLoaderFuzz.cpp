// SPDX-License-Identifier: GPL-3.0-or-later
// The project loader on any bytes: loading never fails but with the program's own errors; what a
// loaded project saves reads back to the same bytes; the loaded task runs (at a tiny depth), gives a
// report, and every column sorts or reports the conversion error.
#include <algorithm>
#include <cstdint>
#include <string>

#include "core/files/ProjectFile.h"
#include "core/files/ReportFile.h"
#include "core/search/BatchSearch.h"
#include "core/task/TaskControls.h"
#include "core/text/TrobixError.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

constexpr int32_t kTinyDepth = 3;

void SavedBytesReadBackTheSame(const TTaskControls &loaded) {
    const std::string saved = FormatProject(loaded.ProjectValues());
    TTaskControls reloaded;
    ApplyProject(TProjectLines::FromBytes(saved), reloaded);  // a saved project always loads
    FUZZ_CHECK(FormatProject(reloaded.ProjectValues()) == saved);
}

void RunReportAndSort(const TTask &loaded) {
    TTask task = loaded;
    task.depth = std::min(task.depth, kTinyDepth);
    TBatchResult result;
    try {
        result = RunBatchSearch(task, '.', 1);
    } catch (const TrobixError &) {
        return;  // no scheme, or a ratio text that is not a number
    }
    const int wheelCount = task.wheelCount;
    const std::string report = FormatReport(result.table, wheelCount, '.');
    FUZZ_CHECK(report.ends_with("\r\n"));
    for (int column = 0; column <= wheelCount + 2; ++column) {
        try {
            result.table.SortByColumn(column, '.');
        } catch (const TrobixError &) {
            // a cell that is not a number (the empty row): the rows stay as they were
        }
        // A sort moves whole rows: the report keeps its lines.
        FUZZ_CHECK(FormatReport(result.table, wheelCount, '.').size() == report.size());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    TTaskControls loaded;
    try {
        ApplyProject(TProjectLines::FromBytes(bytes), loaded);
    } catch (const TrobixError &) {
        return 0;  // a missing key or a value that is not an integer: the keys before it applied
    }
    SavedBytesReadBackTheSame(loaded);
    RunReportAndSort(loaded.Task());
    return 0;
}
