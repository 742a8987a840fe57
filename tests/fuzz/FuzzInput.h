// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the fuzz targets share: the bytes of an input taken apart piece by piece, and the check that
// ends a run with a report the fuzzer keeps.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// Takes values off the front of the fuzzer's input; once it is used up, every value is 0 or empty.
class TFuzzInput {
  public:
    TFuzzInput(const uint8_t *data, size_t size) : bytes_(reinterpret_cast<const char *>(data), size) {}

    uint8_t Byte() {
        if (bytes_.empty()) return 0;
        const auto byte = static_cast<uint8_t>(bytes_.front());
        bytes_.remove_prefix(1);
        return byte;
    }
    bool Flag() { return (Byte() & 1) != 0; }
    // A value of first..last, spread over the range by two bytes.
    int32_t InRange(int32_t first, int32_t last) {
        const uint32_t raw = static_cast<uint32_t>(Byte()) << 8 | Byte();
        return first + static_cast<int32_t>(raw % static_cast<uint32_t>(last - first + 1));
    }
    // A text of up to maxLength bytes, its length taken first.
    std::string Text(size_t maxLength) {
        const size_t length = std::min<size_t>(Byte() % (maxLength + 1), bytes_.size());
        std::string text(bytes_.substr(0, length));
        bytes_.remove_prefix(length);
        return text;
    }
    std::string_view Rest() const { return bytes_; }
    bool Empty() const { return bytes_.empty(); }

  private:
    std::string_view bytes_;
};

// A property that failed: says which, and aborts, so that the fuzzer saves the input.
[[noreturn]] inline void FuzzFailure(const char *what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

#define FUZZ_CHECK(condition)                      \
    do {                                           \
        if (!(condition)) FuzzFailure(#condition); \
    } while (false)
