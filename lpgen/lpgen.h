// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The interface of liblpgen.so, the LPτ (Sobol) point generator.
//
// Qi writes the coordinates of point pointNumber (counted from 1) in dimensions 1 to count into
// output[0 .. count-1], each an exact multiple of 2^-21 in [0, 1). The library keeps no state and may
// be called from any thread. A point number below 1 or above 2^20, or a count above 51, writes
// nothing; a count of 0 writes nothing either.
#include <cstdint>

#ifdef __cplusplus
extern "C" {
#endif

__attribute__((visibility("default"))) void Qi(int32_t pointNumber, uint8_t count, float *output);

#ifdef __cplusplus
}
#endif
