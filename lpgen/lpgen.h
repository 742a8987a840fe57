// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The interface of liblpgen.so, the LPτ (Sobol) point generator.
//
// Qi writes the coordinates of point pointNumber (counted from 1) in dimensions 1 to count into
// output[0 .. count-1], each an exact multiple of 2^-21 in [0, 1). The library keeps no state and may
// be called from any thread. A point number below 1 or above 2^20, or a count above 51, writes
// nothing; a count of 0 writes nothing either.
#include <cstdint>

// A caller compiled with GCC calls Qi through its entry in the global offset table, bound when the
// library is loaded, rather than through a lazily bound stub: one jump less on each of a search's
// million calls. (Clang has no such attribute; its callers keep the stub.)
#if defined(__GNUC__) && !defined(__clang__)
#define LPGEN_BOUND_AT_LOAD __attribute__((noplt))
#else
#define LPGEN_BOUND_AT_LOAD
#endif

#ifdef __cplusplus
extern "C" {
#endif

__attribute__((visibility("default"))) LPGEN_BOUND_AT_LOAD void Qi(int32_t pointNumber, uint8_t count,
                                                                   float *output);

#ifdef __cplusplus
}
#endif
