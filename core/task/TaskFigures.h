// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The figures of a train under a task: its scheme, its number of satellites and its inputs of the
// figures (the mesh efficiencies and the module).
#include <cstdint>
#include <optional>

#include "core/engineering/TrainFigures.h"
#include "core/task/Task.h"

TEngineeringInputs EngineeringInputsOf(const TTask &task);

// Empty for a scheme without an evaluator and for tooth numbers whose speeds are not defined.
std::optional<TTrainFigures> FiguresUnderTask(const TTask &task, const TToothNumbers &z,
                                              TFigureSet set = TFigureSet::All);

// FiguresUnderTask for many trains under one task, set up once.
class TTaskFigures {
  public:
    explicit TTaskFigures(const TTask &task, TFigureSet set = TFigureSet::All);

    std::optional<TTrainFigures> Of(const TToothNumbers &z) const;
    // Of(z)'s efficiency and diameter in modules (see TTrainFigureMaker).
    std::optional<TChoiceFigures> ChoiceFiguresOf(const TToothNumbers &z) const {
        return maker_.ChoiceFiguresOf(z);
    }

  private:
    TTrainFigureMaker maker_;
    uint8_t nw_;
};
