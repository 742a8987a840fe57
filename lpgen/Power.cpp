// SPDX-License-Identifier: GPL-3.0-or-later
#include "lpgen/Power.h"

// The routine is used only in constant expressions; these pin its range at build time.
static_assert(PowerOfTwo(0) == 1);
static_assert(PowerOfTwo(20) == 1048576);
static_assert(PowerOfTwo(31) == 2147483648u);
