// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/results/CellTexts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

using TCellBuffer = std::array<char, 32>;

std::string_view IntegerText(int64_t value, TCellBuffer &buffer) {
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return {buffer.data(), static_cast<size_t>(result.ptr - buffer.data())};
}

// The general format of a single-precision ratio: its 15 significant digits, trailing zeros dropped,
// fixed notation. nullopt where the value needs the exponent notation, left to the table's own
// rendering.
std::optional<std::string_view> RatioText(float ratio, char decimalSeparator, TCellBuffer &buffer) {
    if (ratio == 0.0f) return "0";
    if (!std::isfinite(ratio)) return std::nullopt;
    const TRatioDigits rounded = RatioDigits(ratio);
    const int exponent = rounded.exponent;
    if (exponent < -4 || exponent > 14) return std::nullopt;
    const std::array<char, 15> &digits = rounded.digits;
    size_t digitCount = digits.size();
    while (digitCount > 1 && digits[digitCount - 1] == '0') --digitCount;

    char *out = buffer.data();
    if (rounded.negative) *out++ = '-';
    if (exponent < 0) {
        *out++ = '0';
        *out++ = decimalSeparator;
        out = std::fill_n(out, -exponent - 1, '0');
        out = std::copy_n(digits.begin(), digitCount, out);
    } else {
        const auto integerDigits = static_cast<size_t>(exponent) + 1;
        out = std::copy_n(digits.begin(), std::min(digitCount, integerDigits), out);
        if (digitCount < integerDigits) out = std::fill_n(out, integerDigits - digitCount, '0');
        if (digitCount > integerDigits) {
            *out++ = decimalSeparator;
            out = std::copy(digits.begin() + static_cast<long>(integerDigits), digits.begin() + digitCount,
                            out);
        }
    }
    return std::string_view(buffer.data(), static_cast<size_t>(out - buffer.data()));
}

// The deviation R/100 of a whole R below 10^15: its 15 significant digits are the exact decimal
// R/100, so the text is R with a separator before its last two digits, trailing zeros dropped.
std::optional<std::string_view> DeviationText(double hundredths, char decimalSeparator, TCellBuffer &buffer) {
    if (!(std::fabs(hundredths) < 1e15) || hundredths != std::trunc(hundredths)) return std::nullopt;
    if (hundredths == 0) return "0";
    const auto whole = static_cast<int64_t>(hundredths);
    const int64_t magnitude = whole < 0 ? -whole : whole;
    char *out = buffer.data();
    if (whole < 0) *out++ = '-';
    out = std::to_chars(out, buffer.data() + buffer.size(), magnitude / 100).ptr;
    const int64_t fraction = magnitude % 100;
    if (fraction != 0) {
        *out++ = decimalSeparator;
        *out++ = static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) *out++ = static_cast<char>('0' + fraction % 10);
    }
    return std::string_view(buffer.data(), static_cast<size_t>(out - buffer.data()));
}

}  // namespace

std::optional<std::string_view> TCellTexts::StoredText(int col, int row) {
    if (!table_.IsPrepared() || row < 1 || row > table_.DataRowCount() || col < 0 || col >= table_.ColCount())
        return std::nullopt;
    return DataText(table_.Row(row), col);
}

std::string_view TCellTexts::Text(int col, int row) {
    if (const std::optional<std::string_view> text = StoredText(col, row)) return *text;
    fallback_ = table_.CellText(col, row, decimalSeparator_);
    return fallback_;
}

std::optional<std::string_view> TCellTexts::DataText(const TResultRow &data, int col) {
    const int wheelCount = table_.WheelCount();
    if (col == 0) return IntegerText(data.number, buffer_);
    if (col <= wheelCount) return IntegerText(data.z[static_cast<size_t>(col - 1)], buffer_);
    if (col == wheelCount + 1) return RatioText(data.ratio, decimalSeparator_, buffer_);
    if (col == wheelCount + 2) return DeviationText(data.deviationHundredths, decimalSeparator_, buffer_);
    return std::nullopt;
}
