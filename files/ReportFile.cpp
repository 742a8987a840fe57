#include "files/ReportFile.h"

#include <algorithm>
#include <string_view>

#include "platform/CodePage1251.h"
#include "platform/FileIo.h"

namespace {

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Field width of a column: its pixel width divided in floating point and truncated toward zero.
size_t FieldWidth(int pixelWidth, double charWidth) {
    const auto width = static_cast<long>(pixelWidth / charWidth);
    return width > 0 ? static_cast<size_t>(width) : 0;
}

// The cell right-aligned in the field; a text as long as the field or longer is written whole.
void AppendField(std::string &out, const std::string &utf8Text, size_t width) {
    // Cell texts are numbers and the ASCII headers; only an unusual one needs converting.
    const std::string text = IsAscii(utf8Text) ? utf8Text : Utf8ToCp1251(utf8Text);
    if (text.size() < width) out.append(width - text.size(), ' ');
    out += text;
}

}  // namespace

std::string FormatReport(const TResultsTable &table, int wheelCount, char decimalSeparator) {
    const int rowCount = table.RowCount();
    const int lastColumn = wheelCount + 2;
    std::vector<size_t> widths;
    for (int col = 0; col <= lastColumn; ++col) {
        widths.push_back(FieldWidth(table.ColWidth(col), col <= wheelCount ? 5.0 : 4.0));
    }
    std::string report;
    size_t lineWidth = 2;
    for (size_t width : widths) lineWidth += width;
    report.reserve(static_cast<size_t>(rowCount) * lineWidth);
    for (int row = 0; row < rowCount; ++row) {
        for (int col = 0; col <= lastColumn; ++col) {
            AppendField(report, table.CellText(col, row, decimalSeparator), widths[col]);
        }
        report += "\r\n";
    }
    return report;
}

void WriteReport(const std::string &path, const TResultsTable &table, int wheelCount, char decimalSeparator) {
    WriteFileAtomically(path, FormatReport(table, wheelCount, decimalSeparator));
}
