// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The assembly conditions. A real x is integral to assTol places when
// Int(Frac(x) * 10^assTol) = 0 in extended precision.
//
// AssemblyTestTwoRow gives exactly the answer of the literal procedure (p = 0..10000,
// x = |u| * Z1 / nw * (nw*p + 1) evaluated left to right in long double), but finds the first
// candidate p arithmetically instead of trying all 10001 values; the literal procedure is kept in
// tests/reference as the reference it is compared with.
#include "core/models/GearVariant.h"

bool AssemblyTestSingleRow(TGearVariant variant, int assTol);
bool AssemblyTestTwoRow(TGearVariant variant, float ratio, int assTol);

// The first p in 0..10000 that passes, or -1 when none does (what AssemblyTestTwoRow decides from).
int FirstPassingAssemblyTry(const TGearVariant &variant, float ratio, int assTol);
