// SPDX-License-Identifier: GPL-3.0-or-later
// The check by tooth numbers over every scheme and every setting the controls allow, with any cell
// texts: a ratio or the program's own error, the same on every call, and no undefined behaviour.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/models/SchemeCatalogue.h"
#include "core/search/VariantChecks.h"
#include "core/search/RunSettingsSnapshot.h"
#include "core/task/Task.h"
#include "core/text/TrobixError.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

// The inputs as the main window's controls hold them, each within its control's range.
TTask TaskOf(TFuzzInput &input) {
    TTask task;
    task.scheme = input.InRange(-1, 13);
    task.wheelCount = task.scheme >= 1 ? static_cast<uint8_t>(SchemeInfo(task.scheme).wheelCount) : 0;
    task.ratioText = input.Text(12);
    task.di = input.InRange(0, 100);
    task.depth = input.InRange(1, 20);
    task.nw = input.InRange(1, 5);
    task.zmax = input.InRange(1, 400);
    task.zaz = input.InRange(3, 20);
    task.assTol = input.InRange(2, 16);
    task.mdl = input.Flag();
    task.inZ = input.Flag();
    task.outZ = input.Flag();
    task.comAx = input.Flag();
    task.nbh = input.Flag();
    task.assembly = input.Flag();
    task.zSetModeNew = input.Flag();
    return task;
}

// A cell: most often a tooth number of the usual range, else any short text.
std::string CellOf(TFuzzInput &input) {
    const uint8_t kind = input.Byte();
    if (kind < 200) return std::to_string(input.InRange(-10, 500));
    return input.Text(8);
}

struct TOutcome {
    bool failed = false;
    std::string error;
    uint32_t ratioBits = 0;
};

TOutcome Check(const std::array<std::string, 5> &cells, const TTask &task) {
    TOutcome outcome;
    TRunSettings settings;
    try {
        const float ratio = CheckByToothNumbers(cells, task, settings, '.');
        std::memcpy(&outcome.ratioBits, &ratio, sizeof ratio);
    } catch (const TrobixError &error) {
        outcome.failed = true;
        outcome.error = error.what();
    }
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    TFuzzInput input(data, size);
    const TTask task = TaskOf(input);
    std::array<std::string, 5> cells;
    for (std::string &cell : cells) cell = CellOf(input);
    const TOutcome first = Check(cells, task);
    const TOutcome second = Check(cells, task);
    FUZZ_CHECK(first.failed == second.failed && first.error == second.error &&
               first.ratioBits == second.ratioBits);
    return 0;
}
