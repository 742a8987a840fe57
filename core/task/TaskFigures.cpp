// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/task/TaskFigures.h"

#include <cstdint>

// Converts a task's stored integers to the values the figure maker takes and evaluates trains with
// them, each train getting the satellite count fixed when the TTaskFigures was built.
TEngineeringInputs EngineeringInputsOf(const TTask &task) {
    TEngineeringInputs inputs;
    inputs.meshes.external = kEtaExternalInput.Value(task.etaExternal);
    inputs.meshes.internal = kEtaInternalInput.Value(task.etaInternal);
    inputs.moduleMm = kModuleInput.Value(task.moduleMm);
    return inputs;
}

std::optional<TTrainFigures> FiguresUnderTask(const TTask &task, const TToothNumbers &z, TFigureSet set) {
    return TTaskFigures(task, set).Of(z);
}

// The count is clamped before it is narrowed: TTask is plain data, and 257 would otherwise wrap to
// 1 in a uint8_t.
TTaskFigures::TTaskFigures(const TTask &task, TFigureSet set)
    : maker_(task.scheme, EngineeringInputsOf(task), set),
      nw_(static_cast<uint8_t>(kNwInput.Clamp(task.nw))) {}

std::optional<TTrainFigures> TTaskFigures::Of(const TToothNumbers &z) const {
    TGearVariant variant;
    variant.Z = z;
    variant.nw = nw_;
    return maker_.Of(variant);
}
