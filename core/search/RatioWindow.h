// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tolerance window and the deviation of a suitable variant.
#include "core/models/RunSettings.h"

// Ratio not 0 and inside the closed interval between the two bounds (either order).
bool IsSuitable(float ratio, const TRunSettings &settings);

// D = | |u| - |I| |, in extended precision, stored as a float.
float Deviation(long double u, float ratio);

// R(D / |u| * 10000), round half to even; DI = R / 100.
long double DeviationHundredths(float deviation, long double u);
