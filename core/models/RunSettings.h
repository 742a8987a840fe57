// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The snapshot of the design conditions that every evaluation reads. Bounds and HalfGap are stored
// in single precision on purpose: the program compares ratios with the 32-bit bounds and the
// neighbourhood test adds the 32-bit half gap.
#include <cstdint>

struct TRunSettings {
    float RatioLow = 0.0f;   // u*(1 - di/100); the larger bound for a negative u
    float RatioHigh = 0.0f;  // u*(1 + di/100)
    bool ComAx = false;
    bool InZ = false;
    bool OutZ = false;
    bool Nbh = false;  // always false with nw = 1
    bool Assembly = false;
    uint8_t ModuleMode = 0;  // 0 or 1
    int32_t Zmax = 100;
    float HalfGap = 4.0f;  // Zaz / 2
};
