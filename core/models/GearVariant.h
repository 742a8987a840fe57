// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One candidate epicyclic train. The ratio is not a field: evaluators return it separately as a
// float, 0 meaning rejected. A new variant has both module factors at 1, which makes module mode
// behave as module mode off (nothing in the program sets other factors).
#include <array>
#include <cstdint>

// Tooth numbers Z1 to Z5, indexed by wheel number 1 to 5 as on the scheme sheet.
class TToothNumbers {
  public:
    int32_t &operator[](int wheel) { return values_[wheel - 1]; }
    int32_t operator[](int wheel) const { return values_[wheel - 1]; }
    bool operator==(const TToothNumbers &) const = default;

  private:
    std::array<int32_t, 5> values_{};
};

struct TGearVariant {
    float Module1 = 1.0f;
    float Module2 = 1.0f;
    TToothNumbers Z;
    uint8_t nw = 1;
};
