// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qi exactly as the LPτ sequence defines it, digit by digit, for comparison with the fast Qi of
// liblpgen.so. Slow on purpose: it follows the definition, not a faster equivalent.
#include <cstdint>

// The coordinate of point pointNumber (1 to 2^20) in dimension (1 to 51): the k-th binary digit after
// the point is the parity of the sum over l = k..m of b_l times bit (l-k) of r^(l).
float LiteralQiCoordinate(int32_t pointNumber, int dimension);

// Same contract as Qi: nothing is written for a point number outside 1..2^20 or a count above 51.
void LiteralQi(int32_t pointNumber, uint8_t count, float *output);
