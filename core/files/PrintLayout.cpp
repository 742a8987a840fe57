// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/PrintLayout.h"

#include <algorithm>
#include <string_view>

#include "core/files/TableExport.h"
#include "core/task/TaskInputs.h"

namespace {

// Lines above the rows: two of inputs, one of status texts, a blank one, the column headers; below
// them a blank line and the page number.
constexpr int kHeadLines = 5;
constexpr int kFootLines = 2;

// Right ends of the columns, in characters of the monospaced font from the left margin: the variant
// number, each tooth number, the ratio (up to 16 digits, a sign and a separator), the deviation.
constexpr int kNumberChars = 9;
constexpr int kToothChars = 6;
constexpr int kRatioChars = 20;
constexpr int kDeviationChars = 12;
// The advance of a DejaVu Sans Mono character: 0.602 of the font size.
constexpr double kCharWidth = 0.602 * kPrintFontSize;

// Gives the same 1 or 0 that the project file stores for a check box, so a printed input reads
// like its line there.
std::string Flag(bool value) { return value ? "1" : "0"; }

std::string Setting(const char *key, const std::string &value) { return std::string(key) + "=" + value; }

// Empty parts are dropped together with their separator, so an empty status text leaves no gap:
// "a", "", "b" gives "a   b" with three blanks as the separator. A part made by Setting is never
// empty, because it holds at least the "=", so an empty ratio text still prints its key.
std::string Joined(const std::vector<std::string> &parts, std::string_view separator) {
    std::string text;
    for (const std::string &part : parts) {
        if (part.empty()) continue;
        if (!text.empty()) text += separator;
        text += part;
    }
    return text;
}

// Each string returned takes one line of the page. kHeadLines counts two of them, so another
// string here needs a larger kHeadLines, or the rows run down into the foot.
std::vector<std::string> InputLines(const TProjectValues &v) {
    using std::to_string;
    return {
        Joined({Setting(kSchemeInput.key, to_string(v.scheme)), Setting(kRatioInput.key, v.ratioText),
                Setting(kDiInput.key, to_string(v.di)), Setting(kDepthInput.key, to_string(v.depth)),
                Setting(kNwInput.key, to_string(v.nw)), Setting(kZmaxInput.key, to_string(v.zmax)),
                Setting(kZazInput.key, to_string(v.zaz)), Setting(kAssTolInput.key, to_string(v.assTol))},
               "   "),
        Joined({Setting(kMdlInput.key, Flag(v.mdl)), Setting(kInZInput.key, Flag(v.inZ)),
                Setting(kOutZInput.key, Flag(v.outZ)), Setting(kComAxInput.key, Flag(v.comAx)),
                Setting(kNbhInput.key, Flag(v.nbh)), Setting(kAssemblyInput.key, Flag(v.assembly)),
                Setting(kZSetModeNewInput.key, Flag(v.zSetModeNew))},
               "   "),
    };
}

// The right end of each of the report's columns.
std::vector<double> ColumnRightEdges(int wheelCount, double left) {
    // The widths add up in characters and are turned into points at each edge. With two wheels the
    // edges lie at 9, 15, 21, 41 and 53 characters; from a left margin of 42.5 the first is at
    // 91.262 points and the last at 329.654.
    std::vector<double> edges;
    int chars = kNumberChars;
    edges.push_back(left + chars * kCharWidth);
    for (int wheel = 0; wheel < wheelCount; ++wheel) {
        chars += kToothChars;
        edges.push_back(left + chars * kCharWidth);
    }
    chars += kRatioChars;
    edges.push_back(left + chars * kCharWidth);
    chars += kDeviationChars;
    edges.push_back(left + chars * kCharWidth);
    return edges;
}

// A table that is not prepared counts as having no rows, so its page shows the headers alone.
int TableRowCount(const TResultsTable &table) { return table.IsPrepared() ? table.DataRowCount() : 0; }

double LineY(const TPageGeometry &geometry, int line) {
    return geometry.margin + kPrintFontSize + line * kPrintLineHeight;
}

}  // namespace

int PrintRowsPerPage(const TPageGeometry &geometry) {
    // The first line needs only the font size and each later one a full line height, hence the +
    // 1. The default A4 gives 747.89 / 12 + 1 = 63.3, cut to 63 lines, which leaves 56 rows.
    const double lines = (geometry.height - 2 * geometry.margin - kPrintFontSize) / kPrintLineHeight + 1;
    return std::max(1, static_cast<int>(lines) - kHeadLines - kFootLines);
}

int PrintPageCount(const TOutputSource &source, const TPageGeometry &geometry) {
    const int rows = TableRowCount(source.table);
    const int perPage = PrintRowsPerPage(geometry);
    // Rounds up: with 56 rows a page, 56 rows make one page and 57 make two. perPage is at least
    // 1, so the division is always defined.
    return std::max(1, (rows + perPage - 1) / perPage);
}

std::vector<TPrintText> LayOutPrintPage(const TOutputSource &source, const TPageGeometry &geometry,
                                        int pageIndex) {
    const TResultsTable &table = source.table;
    const double left = geometry.margin;
    std::vector<TPrintText> texts;
    int line = 0;
    for (const std::string &inputs : InputLines(source.project)) {
        texts.push_back({left, LineY(geometry, line++), inputs, PrintAlign::Left, false});
    }
    texts.push_back(
        {left, LineY(geometry, line++), Joined(source.statusTexts, "   "), PrintAlign::Left, false});
    // The blank line holds no text but is counted in kHeadLines.
    ++line;

    // The number, the ratio and the deviation join the wheels; ColumnRightEdges returns exactly
    // this many edges, so the two must change together.
    const int columns = source.wheelCount + 3;
    const std::vector<double> edges = ColumnRightEdges(source.wheelCount, left);
    const std::vector<std::string> names = ExportColumnNames(table);
    for (int col = 0; col < columns; ++col) {
        const auto index = static_cast<size_t>(col);
        // The wheel count comes from the source and not from the table, so there may be fewer
        // names than columns; a column without a name gets an empty header.
        const std::string name = index < names.size() ? names[index] : std::string();
        texts.push_back({edges[index], LineY(geometry, line), name, PrintAlign::Right, true});
    }
    ++line;

    const int perPage = PrintRowsPerPage(geometry);
    // Data rows count from 1, as row 0 is the header: at 56 rows a page, page index 1 starts at
    // row 57. An empty table gives last = 0, and the loop below does not run.
    const int first = pageIndex * perPage + 1;
    const int last = std::min(TableRowCount(table), first + perPage - 1);
    for (int row = first; row <= last; ++row, ++line) {
        for (int col = 0; col < columns; ++col) {
            texts.push_back({edges[static_cast<size_t>(col)], LineY(geometry, line),
                             table.CellText(col, row, source.decimalSeparator), PrintAlign::Right, false});
        }
    }

    const std::string pageNumber = "Страница " + std::to_string(pageIndex + 1) + " из " +
                                   std::to_string(PrintPageCount(source, geometry));
    // Placed from the bottom edge and not by line number, so it stays at the foot of a page that
    // is only partly filled.
    texts.push_back(
        {geometry.width / 2, geometry.height - geometry.margin, pageNumber, PrintAlign::Center, false, true});
    return texts;
}
