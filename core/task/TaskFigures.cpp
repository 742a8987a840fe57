// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/task/TaskFigures.h"

#include <cstdint>

TEngineeringInputs EngineeringInputsOf(const TTask &task) {
    TEngineeringInputs inputs;
    inputs.meshes.external = kEtaExternalInput.Value(task.etaExternal);
    inputs.meshes.internal = kEtaInternalInput.Value(task.etaInternal);
    inputs.moduleMm = kModuleInput.Value(task.moduleMm);
    return inputs;
}

std::optional<TTrainFigures> FiguresUnderTask(const TTask &task, const TToothNumbers &z, TFigureSet set) {
    TGearVariant variant;
    variant.Z = z;
    variant.nw = static_cast<uint8_t>(kNwInput.Clamp(task.nw));
    return TrainFiguresOf(task.scheme, variant, EngineeringInputsOf(task), set);
}
