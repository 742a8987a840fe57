// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/TableExport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "core/task/TaskInputs.h"

namespace {

using TJson = nlohmann::ordered_json;

// Parts of this many rows keep a million-row export from needing a second copy of its size.
constexpr int kRowsPerPart = 65536;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view TrimLeadingBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

int DataRowCount(const TResultsTable &table) { return table.IsPrepared() ? table.DataRowCount() : 0; }

// The part is handed on after every kRowsPerPart rows and after the last.
void FlushEvery(std::string &part, int row, int rowCount, const TOutputSink &sink) {
    if (row % kRowsPerPart == 0 || row == rowCount) {
        sink(part);
        part.clear();
    }
}

// ---- CSV ----

bool NeedsQuotes(std::string_view field, char separator) {
    return field.find_first_of(std::string{separator, '"', '\r', '\n'}) != std::string_view::npos;
}

void AppendCsvField(std::string &line, std::string_view field, char separator) {
    if (!NeedsQuotes(field, separator)) {
        line += field;
        return;
    }
    line += '"';
    for (char c : field) {
        if (c == '"') line += '"';
        line += c;
    }
    line += '"';
}

void AppendCsvLine(std::string &out, const std::vector<std::string> &fields, char separator) {
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out += separator;
        AppendCsvField(out, fields[i], separator);
    }
    out += "\r\n";
}

std::vector<std::string> RowTexts(const TResultsTable &table, int row, char decimalSeparator) {
    std::vector<std::string> texts;
    for (int col = 0; col < table.ColCount(); ++col)
        texts.push_back(table.CellText(col, row, decimalSeparator));
    return texts;
}

// ---- JSON ----

TJson TaskObject(const TProjectValues &values) {
    TJson task;
    task[kSchemeInput.key] = values.scheme;
    task[kMdlInput.key] = values.mdl;
    task[kRatioInput.key] = values.ratioText;
    task[kDiInput.key] = values.di;
    task[kDepthInput.key] = values.depth;
    task[kNwInput.key] = values.nw;
    task[kInZInput.key] = values.inZ;
    task[kOutZInput.key] = values.outZ;
    task[kZmaxInput.key] = values.zmax;
    task[kComAxInput.key] = values.comAx;
    task[kNbhInput.key] = values.nbh;
    task[kZazInput.key] = values.zaz;
    task[kAssemblyInput.key] = values.assembly;
    task[kAssTolInput.key] = values.assTol;
    task[kZSetModeNewInput.key] = values.zSetModeNew;
    return task;
}

// The cell's text as a JSON number: a whole number as an integer, any other as the double the text
// names (written back with the same digits, since the table shows at most 15 of them); a text that is
// no finite number stays a string.
TJson CellNumber(std::string text, char decimalSeparator) {
    std::replace(text.begin(), text.end(), decimalSeparator, '.');
    const char *first = text.data();
    const char *last = first + text.size();
    int64_t whole = 0;
    if (const auto parsed = std::from_chars(first, last, whole);
        parsed.ec == std::errc() && parsed.ptr == last) {
        return whole;
    }
    double value = 0;
    if (const auto parsed = std::from_chars(first, last, value);
        parsed.ec == std::errc() && parsed.ptr == last && std::isfinite(value)) {
        return value;
    }
    std::replace(text.begin(), text.end(), '.', decimalSeparator);
    return text;
}

TJson RowObject(const TResultsTable &table, const std::vector<std::string> &names, int row,
                char decimalSeparator) {
    TJson object = TJson::object();
    for (int col = 0; col < table.ColCount(); ++col) {
        object[names[static_cast<size_t>(col)]] =
            CellNumber(table.CellText(col, row, decimalSeparator), decimalSeparator);
    }
    return object;
}

}  // namespace

char CsvSeparator(char decimalSeparator) { return decimalSeparator == ',' ? ';' : ','; }

std::vector<std::string> ExportColumnNames(const TResultsTable &table) {
    std::vector<std::string> names;
    for (int col = 0; col < table.ColCount(); ++col) {
        names.emplace_back(TrimLeadingBlanks(table.HeaderText(col)));
    }
    return names;
}

void FormatCsvInParts(const TOutputSource &source, const TOutputSink &sink) {
    const TResultsTable &table = source.table;
    const char separator = CsvSeparator(source.decimalSeparator);
    std::string part(kByteOrderMark);
    AppendCsvLine(part, ExportColumnNames(table), separator);
    const int rowCount = DataRowCount(table);
    for (int row = 1; row <= rowCount; ++row) {
        AppendCsvLine(part, RowTexts(table, row, source.decimalSeparator), separator);
        FlushEvery(part, row, rowCount, sink);
    }
    if (!part.empty()) sink(part);
}

void FormatJsonInParts(const TOutputSource &source, const TOutputSink &sink) {
    const TResultsTable &table = source.table;
    const std::vector<std::string> names = ExportColumnNames(table);
    std::string part = "{\n\"task\": " + TaskObject(source.project).dump() +
                       ",\n\"status\": " + TJson(source.statusTexts).dump() +
                       ",\n\"columns\": " + TJson(names).dump() + ",\n\"rows\": [";
    const int rowCount = DataRowCount(table);
    for (int row = 1; row <= rowCount; ++row) {
        part += row == 1 ? "\n" : ",\n";
        part += RowObject(table, names, row, source.decimalSeparator).dump();
        FlushEvery(part, row, rowCount, sink);
    }
    part += "\n]\n}\n";
    sink(part);
}
