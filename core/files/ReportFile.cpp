// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/ReportFile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/system/FileIo.h"
#include "core/text/CodePage1251.h"

namespace {

constexpr int kRowsPerPart = 65536;

// Room for the longest text a fast cell can have: a sign, 15 digits, a separator and 5 zeros.
using TCellBuffer = std::array<char, 32>;

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Field width of a column: its pixel width divided in floating point and truncated toward zero.
size_t FieldWidth(int pixelWidth, double charWidth) {
    const auto width = static_cast<long>(pixelWidth / charWidth);
    return width > 0 ? static_cast<size_t>(width) : 0;
}

// The text right-aligned in the field; a text as long as the field or longer is written whole.
void AppendField(std::string &out, std::string_view text, size_t width) {
    if (text.size() < width) out.append(width - text.size(), ' ');
    out += text;
}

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

// The text of a cell as the table renders it. The numbers of a data row are written here straight
// from the stored row (a million rows must be written in well under a second); everything else,
// and a number outside the plain fixed notation, comes from the table itself.
class TCellTexts {
  public:
    TCellTexts(const TResultsTable &table, char decimalSeparator)
        : table_(table), decimalSeparator_(decimalSeparator) {}

    std::string_view Text(int col, int row) {
        if (table_.IsPrepared() && row >= 1 && row <= table_.DataRowCount() && col >= 0 &&
            col < table_.ColCount()) {
            if (const std::optional<std::string_view> text = DataText(table_.Row(row), col)) return *text;
        }
        fallback_ = table_.CellText(col, row, decimalSeparator_);
        // Cell texts are numbers and ASCII headers; only an unusual one needs converting.
        if (!IsAscii(fallback_)) fallback_ = Utf8ToCp1251(fallback_);
        return fallback_;
    }

  private:
    std::optional<std::string_view> DataText(const TResultRow &data, int col) {
        const int wheelCount = table_.WheelCount();
        if (col == 0) return IntegerText(data.number, buffer_);
        if (col <= wheelCount) return IntegerText(data.z[static_cast<size_t>(col - 1)], buffer_);
        if (col == wheelCount + 1) return RatioText(data.ratio, decimalSeparator_, buffer_);
        return DeviationText(data.deviationHundredths, decimalSeparator_, buffer_);
    }

    const TResultsTable &table_;
    const char decimalSeparator_;
    TCellBuffer buffer_{};
    std::string fallback_;
};

}  // namespace

void FormatReportInParts(const TResultsTable &table, int wheelCount, char decimalSeparator,
                         const std::function<void(std::string_view)> &sink) {
    const int rowCount = table.RowCount();
    const int lastColumn = wheelCount + 2;
    std::vector<size_t> widths;
    for (int col = 0; col <= lastColumn; ++col) {
        widths.push_back(FieldWidth(table.ColWidth(col), col <= wheelCount ? 5.0 : 4.0));
    }
    size_t lineWidth = 2;
    for (size_t width : widths) lineWidth += width;
    std::string part;
    part.reserve(static_cast<size_t>(std::min(rowCount, kRowsPerPart)) * lineWidth);
    TCellTexts cells(table, decimalSeparator);
    for (int row = 0; row < rowCount; ++row) {
        for (int col = 0; col <= lastColumn; ++col) {
            AppendField(part, cells.Text(col, row), widths[static_cast<size_t>(col)]);
        }
        part += "\r\n";
        if ((row + 1) % kRowsPerPart == 0 || row + 1 == rowCount) {
            sink(part);
            part.clear();
        }
    }
}

std::string FormatReport(const TResultsTable &table, int wheelCount, char decimalSeparator) {
    std::string report;
    const auto rowCount = static_cast<size_t>(table.RowCount());
    const auto firstPartRows = std::min(rowCount, static_cast<size_t>(kRowsPerPart));
    FormatReportInParts(table, wheelCount, decimalSeparator, [&](std::string_view part) {
        // The lines are as wide as the first part's unless a cell overflows its field.
        if (report.empty())
            report.reserve(part.size() / firstPartRows * rowCount + part.size() % firstPartRows);
        report += part;
    });
    return report;
}

void WriteReport(const std::string &path, const TResultsTable &table, int wheelCount, char decimalSeparator) {
    TAtomicFileWriter writer(path);
    FormatReportInParts(table, wheelCount, decimalSeparator,
                        [&](std::string_view part) { writer.Write(part); });
    writer.Commit();
}
