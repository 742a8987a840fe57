// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/ReportFile.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/results/CellTexts.h"
#include "core/system/FileIo.h"
#include "core/text/CodePage1251.h"

namespace {

constexpr int kRowsPerPart = 65536;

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

// The text of a cell as the table renders it, in Windows-1251. The numbers of a data row come
// straight from the stored row (a million rows must be written in well under a second).
class TReportCells {
  public:
    TReportCells(const TResultsTable &table, char decimalSeparator)
        : table_(table), decimalSeparator_(decimalSeparator), cells_(table, decimalSeparator) {}

    std::string_view Text(int col, int row) {
        if (const std::optional<std::string_view> text = cells_.StoredText(col, row)) return *text;
        fallback_ = table_.CellText(col, row, decimalSeparator_);
        // Cell texts are numbers and ASCII headers; only an unusual one needs converting.
        if (!IsAscii(fallback_)) fallback_ = Utf8ToCp1251(fallback_);
        return fallback_;
    }

  private:
    const TResultsTable &table_;
    const char decimalSeparator_;
    TCellTexts cells_;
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
    TReportCells cells(table, decimalSeparator);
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
