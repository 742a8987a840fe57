// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Integer powers of two: the scale between the direction numerators of Qi and the binary fractions
// they stand for. A constant expression, so that Qi's look-up tables are built by the compiler.
#include <cstdint>

// 2^exponent for exponent 0 to 31.
constexpr uint32_t PowerOfTwo(int exponent) { return uint32_t{1} << exponent; }
