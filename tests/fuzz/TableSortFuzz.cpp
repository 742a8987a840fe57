// SPDX-License-Identifier: GPL-3.0-or-later
// The table's sort order on small tables of any keys, against the literal selection sort: ties,
// keys that share a float, keys at and above the running minimum's start, zeros and infinities.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/results/TableSort.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/reference/LiteralSelectionSort.h"

namespace {

constexpr size_t kLargestTable = 64;

// A key as a cell's text gives it: a few digits and an exponent, or the bits of a float nudged by a
// fraction of its spacing, or the bits of a long double outright.
long double KeyOf(TFuzzInput &input) {
    switch (input.Byte() % 3) {
        case 0:
            return std::ldexp(static_cast<long double>(input.InRange(-20000, 20000)), input.InRange(-40, 40));
        case 1: {
            uint32_t bits = static_cast<uint32_t>(input.InRange(0, 65535)) << 16 | input.InRange(0, 65535);
            float value = 0;
            std::memcpy(&value, &bits, sizeof value);
            return static_cast<long double>(value) * (1.0L + input.InRange(-4, 4) * 0x1p-26L);
        }
        default: {
            double value = 0;
            for (size_t k = 0; k < sizeof value; ++k) reinterpret_cast<uint8_t *>(&value)[k] = input.Byte();
            return value;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    TFuzzInput input(data, size);
    std::vector<long double> keys;
    while (!input.Empty() && keys.size() < kLargestTable) {
        const long double key = KeyOf(input);
        if (std::isnan(key)) continue;  // a cell's text never converts to NaN
        keys.push_back(key);
    }
    FUZZ_CHECK(SelectionSortOrder(keys) == LiteralSelectionSortOrder(keys));
    return 0;
}
