// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The assembly tests exactly as defined, try by try: the reference that the fast
// FirstPassingAssemblyTry is compared with. Slow on purpose (up to 10001 tries for a failing
// two-row variant); keep it literal.
#include "core/models/GearVariant.h"

// Int(Frac(x) * powerOfTen) = 0 in extended precision, Int truncating toward zero.
bool LiteralIsIntegral(long double x, long double powerOfTen);

bool LiteralAssemblyTestSingleRow(const TGearVariant &variant, int assTol);

// The first p in 0..10000 for which |u| * Z1 / nw * (nw*p + 1) is integral to assTol places, or -1.
int LiteralFirstPassingAssemblyTry(const TGearVariant &variant, float ratio, int assTol);
