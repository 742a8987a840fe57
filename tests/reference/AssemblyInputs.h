// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Random inputs for the two-row assembly test, shared by its property test and its benchmark:
// the ratios that the two-row schemes produce from tooth numbers 17..400, simple fractions, floats
// of every magnitude as random bit patterns, and the special values (0, denormals, infinities,
// NaN), with satellites 1..5, precisions 2..16 and first tooth numbers that include negative and
// extreme values.
#include <cstdint>
#include <random>

#include "core/models/GearVariant.h"

struct TAssemblyInput {
    TGearVariant variant;
    float ratio = 0.0f;
    int assTol = 4;
};

enum class TAssemblyInputKind { SchemeRatio, SimpleFraction, RandomBits, SpecialValue, Mixed };

class TAssemblyInputSource {
  public:
    TAssemblyInputSource(uint64_t seed, TAssemblyInputKind kind = TAssemblyInputKind::Mixed);
    TAssemblyInput Next();

  private:
    int Uniform(int low, int high);
    float SchemeRatio(int32_t &z1);
    float SimpleFraction();
    float RandomBits();
    float SpecialValue();
    int32_t AnyFirstTooth();

    std::mt19937_64 random_;
    TAssemblyInputKind kind_;
};
