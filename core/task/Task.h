// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The task as the task model holds it: every input of the task and constraints pages, the scheme
// choice and the check marks of the settings menu. Its start values come from the table of inputs.
#include <cstdint>
#include <string>

#include "core/task/TaskInputs.h"

struct TTask {
    int32_t scheme = kSchemeInput.startValue;  // checked item of SchN: -1 none checked, 0 none chosen
    uint8_t wheelCount = 0;                    // WheelCount of the current scheme, 0 before the first choice
    std::string ratioText = kRatioInput.startValue;  // the text of u, unconverted
    int32_t di = kDiInput.startValue;
    int32_t depth = kDepthInput.startValue;
    int32_t nw = kNwInput.startValue;
    int32_t zmax = kZmaxInput.startValue;
    int32_t zaz = kZazInput.startValue;
    int32_t assTol = kAssTolInput.startValue;
    int32_t etaExternal = kEtaExternalInput.startValue;  // thousandths
    int32_t etaInternal = kEtaInternalInput.startValue;  // thousandths
    int32_t moduleMm = kModuleInput.startValue;          // thousandths of a millimetre
    bool mdl = kMdlInput.startValue;
    bool inZ = kInZInput.startValue;
    bool outZ = kOutZInput.startValue;
    bool comAx = kComAxInput.startValue;
    bool nbh = kNbhInput.startValue;
    bool assembly = kAssemblyInput.startValue;
    bool zSetModeNew = kZSetModeNewInput.startValue;
    bool exhaustive = kExhaustiveInput.startValue;  // every combination instead of the LPτ points
    bool statShow = kStatShowAtStart;
    bool autoShow = kAutoShowAtStart;
    bool beeping = kBeepingAtStart;
};

// Whether two tasks give the same run: every input that decides the rows and their figures is equal
// (the settings menu's progress window, showing the results and beeping change none of them).
bool SameRunInputs(const TTask &a, const TTask &b);

// 2^depth, the number of points a run walks; throws std::out_of_range outside the depth's range.
int32_t PointCountOfDepth(int32_t depth);
