// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// MakeVariant: the tooth numbers of point i of the LPτ sequence. The first wheelCount coordinates
// become tooth numbers round-half-even((Zmax - 17) * q + 17) in extended precision, assigned in
// reverse wheel order when zSetModeNew is set. Wheels above wheelCount and the module factors are
// left as they are. A point number that Qi has no point for (below 1, above 2^20) maps every
// coordinate to 0.
#include <cstdint>

#include "core/models/GearVariant.h"
#include "core/task/Task.h"

struct TVariantMapping {
    uint8_t wheelCount = 0;
    int32_t zmax = 100;
    uint8_t nw = 3;
    bool mdl = false;  // asks Qi for 8 coordinates instead of 5
    bool zSetModeNew = false;
};

void MakeVariant(int32_t pointIndex, const TVariantMapping &mapping, TGearVariant &variant);

// The mapping inputs as the task holds them now.
TVariantMapping VariantMappingOf(const TTask &task);
