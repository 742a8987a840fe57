// SPDX-License-Identifier: GPL-3.0-or-later
// Qi with any arguments: the coordinates of every valid point as the literal definition gives them,
// and nothing written (not a byte beyond the dimensions asked for) otherwise.
#include <array>
#include <cstdint>
#include <cstring>

#include "lpgen/lpgen.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/reference/LiteralQi.h"

namespace {

constexpr float kUntouched = -12345.0f;
constexpr int32_t kLastPoint = 1 << 20;
constexpr int kDimensions = 51;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    TFuzzInput input(data, size);
    int32_t pointNumber = 0;
    const std::string raw = input.Text(sizeof pointNumber);
    std::memcpy(&pointNumber, raw.data(), raw.size());
    const uint8_t count = input.Byte();
    std::array<float, 256 + 1> output;
    output.fill(kUntouched);
    Qi(pointNumber, count, output.data());
    const bool valid = pointNumber >= 1 && pointNumber <= kLastPoint && count <= kDimensions;
    std::array<float, 256 + 1> expected;
    expected.fill(kUntouched);
    if (valid) LiteralQi(pointNumber, count, expected.data());
    FUZZ_CHECK(std::memcmp(output.data(), expected.data(), sizeof output) == 0);
    for (size_t k = valid ? count : 0; k < output.size(); ++k) FUZZ_CHECK(output[k] == kUntouched);
    return 0;
}
