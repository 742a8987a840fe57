// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/task/Task.h"

#include <stdexcept>
#include <tuple>

// Compares two tasks by the inputs that decide a run and turns a search depth into a point count;
// a new run input must join the tie, or a change to it goes unnoticed.
bool SameRunInputs(const TTask &a, const TTask &b) {
    const auto runInputs = [](const TTask &task) {
        return std::tie(task.scheme, task.wheelCount, task.ratioText, task.di, task.depth, task.nw, task.zmax,
                        task.zaz, task.assTol, task.mdl, task.inZ, task.outZ, task.comAx, task.nbh,
                        task.assembly, task.zSetModeNew, task.etaExternal, task.etaInternal, task.moduleMm,
                        task.exhaustive);
    };
    return runInputs(a) == runInputs(b);
}

int32_t PointCountOfDepth(int32_t depth) {
    // Checked before the shift, which is undefined for a negative count.
    if (depth < kDepthInput.minimum || depth > kDepthInput.maximum) {
        throw std::out_of_range("search depth outside its range");
    }
    return int32_t{1} << depth;
}
