// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/ReportFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/RowBlocks.h"
#include "core/results/CellTexts.h"
#include "core/text/CodePage1251.h"

namespace {

// A line takes about 90 bytes: on 15 threads about 5 MB are written ahead.
constexpr TBlocks kReportBlocks{512, 8};

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Field width of a column: its pixel width divided in floating point and truncated toward zero.
size_t FieldWidth(int pixelWidth, double charWidth) {
    const auto width = static_cast<long>(pixelWidth / charWidth);
    return width > 0 ? static_cast<size_t>(width) : 0;
}

// The text right-aligned in the field; a text as long as the field or longer is written whole.
void AppendField(TBlockText &out, std::string_view text, size_t width) {
    if (text.size() < width) out.Append(width - text.size(), ' ');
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

    // The stored row of a data row; nullptr for the header and beyond the rows.
    const TResultRow *DataRow(int row) const {
        return table_.IsPrepared() && row >= 1 && row <= table_.DataRowCount() ? &table_.Row(row) : nullptr;
    }
    int ColCount() const { return table_.ColCount(); }
    const TCellTexts &Stored() const { return cells_; }

  private:
    const TResultsTable &table_;
    const char decimalSeparator_;
    TCellTexts cells_;
    std::string fallback_;
};

// The field of every column the report writes: the table's own up to the wheel count's ratio and
// deviation columns.
std::vector<size_t> FieldWidths(const TResultsTable &table, int wheelCount) {
    const int lastColumn = wheelCount + 2;
    std::vector<size_t> widths;
    for (int col = 0; col <= lastColumn; ++col) {
        widths.push_back(FieldWidth(table.ColWidth(col), col <= wheelCount ? 5.0 : 4.0));
    }
    return widths;
}

// A number of the stored row right-aligned in its field, written straight into the block.
bool AppendStoredField(TBlockText &out, const TCellTexts &cells, const TResultRow &data, int col,
                       size_t width) {
    std::array<char, kStoredCellRoom> number;
    const char *end = cells.WriteStored(data, col, number.data());
    if (end == nullptr) return false;
    const auto length = static_cast<size_t>(end - number.data());
    const size_t blanks = length < width ? width - length : 0;
    char *room = out.Room(blanks + number.size());
    std::fill_n(room, blanks, ' ');
    std::memcpy(room + blanks, number.data(), number.size());
    out.EndAt(room + blanks + length);
    return true;
}

// A line of the report: row 0 is the header.
void AppendLine(TBlockText &out, TReportCells &cells, const std::vector<size_t> &widths, int row) {
    const TResultRow *data = cells.DataRow(row);
    for (size_t col = 0; col < widths.size(); ++col) {
        const int column = static_cast<int>(col);
        if (data == nullptr || column >= cells.ColCount() ||
            !AppendStoredField(out, cells.Stored(), *data, column, widths[col]))
            AppendField(out, cells.Text(column, row), widths[col]);
    }
    out += "\r\n";
}

}  // namespace

void FormatReportInParts(const TResultsTable &table, int wheelCount, char decimalSeparator,
                         const std::function<void(std::string_view)> &sink, unsigned threads) {
    const std::vector<size_t> widths = FieldWidths(table, wheelCount);
    const auto formatLines = [&](TBlockText &out, int first, int last) {
        TReportCells cells(table, decimalSeparator);
        for (int row = first; row <= last; ++row) AppendLine(out, cells, widths, row);
    };
    TBlockText head;
    formatLines(head, 0, 0);
    // Row 0 is the header; a table holds at least one line after it.
    FormatRowsInBlocks(head.View(), table.RowCount() - 1, kReportBlocks, threads, formatLines, sink);
}

std::string FormatReport(const TResultsTable &table, int wheelCount, char decimalSeparator) {
    std::string report;
    const auto lineCount = static_cast<size_t>(table.RowCount());
    FormatReportInParts(table, wheelCount, decimalSeparator, [&](std::string_view part) {
        // The first part is the header, as wide as every line unless a cell overflows its field.
        if (report.empty()) report.reserve(part.size() * lineCount);
        report += part;
    });
    return report;
}
