// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tasks for the run tests: the start values with a scheme chosen, and the shapes of the benchmarks.
#include <cstdint>
#include <string>

#include "core/models/SchemeCatalogue.h"
#include "core/task/Task.h"

inline TTask TaskOfScheme(int32_t scheme, const std::string &ratioText, int32_t depth = 10) {
    TTask task;
    task.scheme = scheme;
    task.wheelCount = static_cast<uint8_t>(SchemeInfo(scheme).wheelCount);
    task.ratioText = ratioText;
    task.depth = depth;
    return task;
}

inline TTask WithConditionsOff(TTask task) {
    task.comAx = false;
    task.inZ = false;
    task.outZ = false;
    task.nbh = false;
    task.assembly = false;
    return task;
}

// Scheme 4 with nearly every point reaching a failing assembly test.
inline TTask HardestTask(int32_t depth) {
    TTask task = WithConditionsOff(TaskOfScheme(4, "100", depth));
    task.di = 100;
    task.zmax = 400;
    task.assembly = true;
    task.assTol = 16;
    return task;
}

// Scheme 4 listing nearly every point.
inline TTask WidestTask(int32_t depth) {
    TTask task = WithConditionsOff(TaskOfScheme(4, "100", depth));
    task.di = 100;
    task.zmax = 400;
    return task;
}
