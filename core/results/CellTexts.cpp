// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/results/CellTexts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

// Writes the numbers of a stored data row as cell text into a buffer and leaves every other cell
// to the table's own rendering. Text asks StoredText first, which checks the position and passes
// the row to WriteStored, and that picks a writer by column. A writer that refuses a value returns
// nullptr before its first character, so the buffer stays untouched and the caller can fall back.
// The returned views point into buffer_ or fallback_, which later calls overwrite.
char *IntegerTo(char *out, int64_t value) { return std::to_chars(out, out + kStoredCellRoom, value).ptr; }

// The general format of a single-precision ratio: its 15 significant digits, trailing zeros dropped,
// fixed notation. nullptr where the value needs the exponent notation, left to the table's own
// rendering.
char *RatioTo(char *out, float ratio, char decimalSeparator) {
    // Negative zero compares equal too, so it gives 0 without a sign.
    if (ratio == 0.0f) {
        *out = '0';
        return out + 1;
    }
    if (!std::isfinite(ratio)) return nullptr;
    const TRatioDigits rounded = RatioDigits(ratio);
    const int exponent = rounded.exponent;
    if (exponent < -4 || exponent > 14) return nullptr;
    const std::array<char, 15> &digits = rounded.digits;
    size_t digitCount = digits.size();
    while (digitCount > 1 && digits[digitCount - 1] == '0') --digitCount;

    if (rounded.negative) *out++ = '-';
    // The zeros between the separator and the first digit number -exponent - 1: 0.03125 has digits
    // 3125 and exponent -2, hence one zero.
    if (exponent < 0) {
        *out++ = '0';
        *out++ = decimalSeparator;
        out = std::fill_n(out, -exponent - 1, '0');
        return std::copy_n(digits.begin(), digitCount, out);
    }
    // 1200 has digits 12 and exponent 3, so two zeros fill its four integer places; 2.5 has
    // exponent 0, so its second digit goes behind the separator.
    const auto integerDigits = static_cast<size_t>(exponent) + 1;
    out = std::copy_n(digits.begin(), std::min(digitCount, integerDigits), out);
    if (digitCount < integerDigits) out = std::fill_n(out, integerDigits - digitCount, '0');
    if (digitCount > integerDigits) {
        *out++ = decimalSeparator;
        out = std::copy(digits.begin() + static_cast<long>(integerDigits), digits.begin() + digitCount, out);
    }
    return out;
}

// The deviation R/100 of a whole R below 10^15: its 15 significant digits are the exact decimal
// R/100, so the text is R with a separator before its last two digits, trailing zeros dropped.
char *DeviationTo(char *out, double hundredths, char decimalSeparator) {
    // The negated comparison also turns NaN away, before the cast to an integer.
    if (!(std::fabs(hundredths) < 1e15) || hundredths != std::trunc(hundredths)) return nullptr;
    const auto whole = static_cast<int64_t>(hundredths);
    const int64_t magnitude = whole < 0 ? -whole : whole;
    // The sign is written apart because the integer part may be 0: -5 gives -0.05.
    if (whole < 0) *out++ = '-';
    out = IntegerTo(out, magnitude / 100);
    const int64_t fraction = magnitude % 100;
    if (fraction != 0) {
        *out++ = decimalSeparator;
        *out++ = static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) *out++ = static_cast<char>('0' + fraction % 10);
    }
    return out;
}

}  // namespace

std::optional<std::string_view> TCellTexts::StoredText(int col, int row) {
    // Row 0, the header, and the figure columns from ColCount() on are left to CellText.
    if (!table_.IsPrepared() || row < 1 || row > table_.DataRowCount() || col < 0 || col >= table_.ColCount())
        return std::nullopt;
    const char *end = WriteStored(table_.Row(row), col, buffer_.data());
    if (end == nullptr) return std::nullopt;
    return std::string_view(buffer_.data(), static_cast<size_t>(end - buffer_.data()));
}

std::string_view TCellTexts::Text(int col, int row) {
    if (const std::optional<std::string_view> text = StoredText(col, row)) return *text;
    fallback_ = table_.CellText(col, row, decimalSeparator_);
    return fallback_;
}

char *TCellTexts::WriteStored(const TResultRow &data, int col, char *out) const {
    const int wheelCount = table_.WheelCount();
    if (col == 0) return IntegerTo(out, data.number);
    if (col <= wheelCount) return IntegerTo(out, data.z[static_cast<size_t>(col - 1)]);
    if (col == wheelCount + 1) return RatioTo(out, data.ratio, decimalSeparator_);
    if (col == wheelCount + 2) return DeviationTo(out, data.deviationHundredths, decimalSeparator_);
    return nullptr;
}
