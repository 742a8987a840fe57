// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/reference/LiteralReport.h"

#include <cmath>

#include "core/text/CodePage1251.h"

namespace {

// Writes the cell right-aligned in a field of trunc(width / divisor) characters.
void WriteField(std::string &out, const std::string &cell, int width, double divisor) {
    // The fraction is dropped: width 64 with divisor 5 gives 12.8, so 12 characters.
    const auto fieldWidth = static_cast<long>(std::trunc(width / divisor));
    // Converted before measuring, because code page 1251 has one byte per character; a UTF-8
    // length would count Cyrillic letters twice and pad too little.
    const std::string text = Utf8ToCp1251(cell);
    const auto textLength = static_cast<long>(text.size());
    // A cell longer than its field is written whole, moving the rest of the row right.
    if (textLength < fieldWidth) out.append(static_cast<size_t>(fieldWidth - textLength), ' ');
    out += text;
}

}  // namespace

std::string LiteralReport(const TResultsTable &table, int wheelCount, char decimalSeparator) {
    std::string out;
    const int n = wheelCount;
    const int rowCount = table.RowCount();
    for (int r = 0; r < rowCount; ++r) {
        // Columns 0..n use divisor 5, the two after them 4.
        for (int c = 0; c <= n; ++c)
            WriteField(out, table.CellText(c, r, decimalSeparator), table.ColWidth(c), 5);
        WriteField(out, table.CellText(n + 1, r, decimalSeparator), table.ColWidth(n + 1), 4);
        WriteField(out, table.CellText(n + 2, r, decimalSeparator), table.ColWidth(n + 2), 4);
        out += "\r\n";
    }
    return out;
}
