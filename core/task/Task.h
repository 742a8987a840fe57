// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The task as the main window's controls hold it: every input of the task and constraints pages,
// the scheme choice and the check marks of the settings menu. The windows copy their controls into
// it; trobix-cli builds it from the start values and a project file. Defaults are the start values.
#include <cstdint>
#include <string>

struct TTask {
    int32_t scheme = 0;           // checked item of SchN: -1 none checked, 0 none chosen, 1..13
    uint8_t wheelCount = 0;       // WheelCount of the current scheme, 0 before the first choice
    std::string ratioText = "4";  // the text of u, unconverted
    int32_t di = 4;               // 0..100
    int32_t depth = 12;           // 1..20
    int32_t nw = 3;               // 1..5
    int32_t zmax = 100;           // 1..400
    int32_t zaz = 8;              // 3..20
    int32_t assTol = 4;           // 2..16
    bool mdl = false;
    bool inZ = true;
    bool outZ = true;
    bool comAx = true;
    bool nbh = true;
    bool assembly = true;
    bool zSetModeNew = false;
    bool statShow = true;
    bool autoShow = true;
    bool beeping = true;
};

// 2^depth, the number of points a run walks.
int32_t PointCountOfDepth(int32_t depth);
