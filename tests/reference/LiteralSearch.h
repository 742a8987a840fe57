// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The search run step by step, one thread, for comparison with the batch search: each point's
// coordinates from the literal Qi, the tooth numbers rounded with nearbyintl in extended precision,
// every condition evaluated before the tolerance window is tested, and the optimum list updated by
// its two literal steps (a deviation equal to the first entry's joins the list, a smaller one
// replaces it).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/models/RunSettings.h"

struct TLiteralRow {
    int32_t number;
    std::array<int32_t, 5> z;
    float ratio;
    float deviation;
    long double hundredths;
};

struct TLiteralRun {
    std::vector<TLiteralRow> rows;
    std::vector<int32_t> optNumbers;
    std::string optSuffix;
};

struct TLiteralTask {
    int scheme;
    int wheelCount;
    int32_t pointCount;
    int32_t zmax;
    uint8_t nw;
    bool mdl;
    bool zSetModeNew;
    int assTol;
    long double u;
    TRunSettings settings;
};

TLiteralRun LiteralSearch(const TLiteralTask &task);
