#include "lpgen/lpgen.h"

extern "C" void Qi(int32_t, uint8_t, float *) {}
