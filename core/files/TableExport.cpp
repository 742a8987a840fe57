// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/TableExport.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

#include "core/files/RowBlocks.h"
#include "core/results/CellTexts.h"
#include "core/task/TaskInputs.h"
#include "core/text/NumberText.h"

namespace {

using TJson = nlohmann::ordered_json;

// The JSON name of the list of the satellite rows' centre distances.
constexpr const char *kCentreDistancesName = "centre_distance_mm";

// A CSV row takes about 110 bytes, a JSON row about 320: a block of either fits the 64 or 128 KiB of
// memory it is written into, and on 15 threads about 8 and 6 MB are written ahead, no more than the
// report's.
constexpr TBlocks kCsvBlocks{512, 8};
constexpr TBlocks kJsonBlocks{384, 3};
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view TrimLeadingBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

int DataRowCount(const TResultsTable &table) { return table.IsPrepared() ? table.DataRowCount() : 0; }

// ---- CSV ----

// Whether a field must be quoted: it holds the separator, a quote or a line break. Plain
// comparisons: a library search for each character of a million rows' cells costs more than the
// comparisons themselves.
bool NeedsQuotes(std::string_view field, char separator) {
    for (char c : field) {
        if (c == separator || c == '"' || c == '\r' || c == '\n') return true;
    }
    return false;
}

void AppendCsvField(TBlockText &line, std::string_view field, char separator) {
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

void AppendCsvLine(TBlockText &out, const std::vector<std::string> &fields, char separator) {
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out += separator;
        AppendCsvField(out, fields[i], separator);
    }
    out += "\r\n";
}

// Writes a number's text straight into the block, where the number is stored in the row (a cell) or
// short (a figure); false where it is left to the text's own writing.
bool AppendStoredCell(TBlockText &out, const TCellTexts &cells, const TResultRow &data, int col) {
    char *room = out.Room(kStoredCellRoom);
    const char *end = cells.WriteStored(data, col, room);
    if (end != nullptr) out.EndAt(end);
    return end != nullptr;
}

// The table's own cells, then the train's figures, computed once for the row. A number's text holds
// digits, a sign and the decimal separator, which is never the field separator: only the other texts
// may need quotes, unless the separator itself does.
struct TCsvRowWriter {
    const TResultsTable &table;
    char separator;
    char decimalSeparator;
    bool numbersNeedQuotes;

    void Append(TBlockText &out, TCellTexts &cells, TFigureTexts &figureTexts, int row) const {
        const TResultRow &data = table.Row(row);
        for (int col = 0; col < table.ColCount(); ++col) {
            if (col > 0) out += separator;
            if (numbersNeedQuotes || !AppendStoredCell(out, cells, data, col))
                AppendCsvField(out, cells.Text(col, row), separator);
        }
        if (!table.FigureColumns().empty()) {
            const std::optional<TTrainFigures> figures = table.RowFigures(row);
            for (const TFigureColumn &column : table.FigureColumns()) {
                out += separator;
                AppendFigure(out, figureTexts, figures, column);
            }
        }
        out += "\r\n";
    }

    void AppendFigure(TBlockText &out, TFigureTexts &figureTexts, const std::optional<TTrainFigures> &figures,
                      const TFigureColumn &column) const {
        if (!numbersNeedQuotes) {
            char *room = out.Room(kShortFixedDecimalsRoom);
            if (const char *end = TFigureTexts::WriteShort(figures, column, decimalSeparator, room)) {
                out.EndAt(end);
                return;
            }
        }
        AppendCsvField(out, figureTexts.Text(figures, column, decimalSeparator), separator);
    }
};

// ---- JSON ----

// A decimal input as the number its field shows, with all its decimals.
void AddDecimal(TJson &task, const TDecimalInput &input, int32_t units) {
    task[input.key] = TJson::parse(FixedDecimalsText(input.Value(units), input.decimals, '.'));
}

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
    AddDecimal(task, kEtaExternalInput, values.etaExternal);
    AddDecimal(task, kEtaInternalInput, values.etaInternal);
    AddDecimal(task, kModuleInput, values.moduleMm);
    task[kExhaustiveInput.key] = values.exhaustive;
    return task;
}

// JSON's number grammar: an optional minus, a whole part without leading zeros, an optional
// fraction, an optional exponent.
bool IsJsonNumber(std::string_view text) {
    size_t at = 0;
    const auto digitsFrom = [&text](size_t from) {
        size_t end = from;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        return end - from;
    };
    if (at < text.size() && text[at] == '-') ++at;
    const size_t whole = digitsFrom(at);
    if (whole == 0 || (whole > 1 && text[at] == '0')) return false;
    at += whole;
    if (at < text.size() && text[at] == '.') {
        const size_t fraction = digitsFrom(at + 1);
        if (fraction == 0) return false;
        at += 1 + fraction;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        const size_t exponent = digitsFrom(at);
        if (exponent == 0) return false;
        at += exponent;
    }
    return at == text.size();
}

// The cell's text as a JSON number, digit for digit the table's (written with the decimal point);
// a text that is no number stays a string, in the table's own text. A number stored in the row is
// always one.
void AppendJsonCell(TBlockText &out, TCellTexts &pointCells, const TResultsTable &table,
                    const TResultRow &data, int col, int row, char decimalSeparator) {
    if (AppendStoredCell(out, pointCells, data, col)) return;
    const std::string_view text = pointCells.Text(col, row);
    if (IsJsonNumber(text)) {
        out += text;
    } else {
        out += TJson(table.CellText(col, row, decimalSeparator)).dump();
    }
}

// The names of the figures in a JSON row: the centre distances of the satellite rows make one list.
std::vector<std::string> JsonFigureNames(const TResultsTable &table) {
    std::vector<std::string> names;
    for (const TFigureColumn &column : table.FigureColumns()) {
        if (column.figure == TFigure::CentreDistanceMm) {
            if (column.row == 0) names.emplace_back(kCentreDistancesName);
        } else {
            names.push_back(column.name);
        }
    }
    return names;
}

// A figure as a JSON value with the digits of its cell; null where the train has none.
void AppendJsonFigure(TBlockText &out, TFigureTexts &figureTexts, const std::optional<TTrainFigures> &figures,
                      const TFigureColumn &column) {
    char *room = out.Room(kShortFixedDecimalsRoom);
    const char *end = TFigureTexts::WriteShort(figures, column, '.', room);
    const std::string_view text = end != nullptr ? std::string_view(room, static_cast<size_t>(end - room))
                                                 : figureTexts.Text(figures, column, '.');
    if (text.empty()) {
        out += "null";
    } else if (column.figure == TFigure::SelfLocking) {
        out += text == "1" ? "true" : "false";
    } else if (end != nullptr) {
        out.EndAt(end);
    } else {
        out += text;
    }
}

// What a JSON row writes before each value, made once for the table: the cells' names with their
// separators ("{\"#\":", ",\"Z1\":", ...), and the figures' ones, where the centre distances of the
// satellite rows make one list.
struct TJsonKeys {
    std::vector<TPaddedText> cells;
    std::vector<TPaddedText> figures;
    std::vector<bool> closesList;  // after the figure: the list of centre distances ends
};

TJsonKeys JsonKeysOf(const TResultsTable &table, const std::vector<std::string> &names) {
    TJsonKeys keys;
    for (size_t col = 0; col < names.size(); ++col)
        keys.cells.emplace_back((col == 0 ? "{" : ",") + TJson(names[col]).dump() + ":");
    const std::vector<TFigureColumn> &columns = table.FigureColumns();
    for (size_t k = 0; k < columns.size(); ++k) {
        const TFigureColumn &column = columns[k];
        const bool distance = column.figure == TFigure::CentreDistanceMm;
        if (!distance) {
            keys.figures.emplace_back("," + TJson(column.name).dump() + ":");
        } else if (column.row == 0) {
            keys.figures.emplace_back("," + TJson(kCentreDistancesName).dump() + ":[");
        } else {
            keys.figures.emplace_back(",");
        }
        keys.closesList.push_back(
            distance && (k + 1 == columns.size() || columns[k + 1].figure != TFigure::CentreDistanceMm));
    }
    return keys;
}

// One row as a JSON object of the columns' names and the cells, then the train's figures.
void AppendJsonRow(TBlockText &out, TCellTexts &pointCells, TFigureTexts &figureTexts,
                   const TResultsTable &table, const TJsonKeys &keys, int row, char decimalSeparator) {
    const TResultRow &data = table.Row(row);
    for (int col = 0; col < table.ColCount(); ++col) {
        out += keys.cells[static_cast<size_t>(col)];
        AppendJsonCell(out, pointCells, table, data, col, row, decimalSeparator);
    }
    const std::vector<TFigureColumn> &columns = table.FigureColumns();
    const std::optional<TTrainFigures> figures = columns.empty() ? std::nullopt : table.RowFigures(row);
    for (size_t k = 0; k < columns.size(); ++k) {
        out += keys.figures[k];
        AppendJsonFigure(out, figureTexts, figures, columns[k]);
        if (keys.closesList[k]) out += ']';
    }
    out += '}';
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

std::vector<std::string> CsvColumnNames(const TResultsTable &table) {
    std::vector<std::string> names = ExportColumnNames(table);
    for (const TFigureColumn &column : table.FigureColumns()) names.push_back(column.name);
    return names;
}

void FormatCsvInParts(const TOutputSource &source, const TOutputSink &sink) {
    const TResultsTable &table = source.table;
    const char separator = CsvSeparator(source.decimalSeparator);
    TBlockText head;
    head += kByteOrderMark;
    AppendCsvLine(head, CsvColumnNames(table), separator);
    const char decimalSeparator = source.decimalSeparator;
    const TCsvRowWriter rows{table, separator, decimalSeparator,
                             NeedsQuotes(std::string_view(&decimalSeparator, 1), separator)};
    const auto formatBlock = [&](TBlockText &out, int first, int last) {
        TCellTexts cells(table, decimalSeparator);
        TFigureTexts figureTexts;
        for (int row = first; row <= last; ++row) rows.Append(out, cells, figureTexts, row);
    };
    FormatRowsInBlocks(head.View(), DataRowCount(table), kCsvBlocks, source.threads, formatBlock, sink);
}

void FormatJsonInParts(const TOutputSource &source, const TOutputSink &sink) {
    const TResultsTable &table = source.table;
    const std::vector<std::string> names = ExportColumnNames(table);
    const TJsonKeys keys = JsonKeysOf(table, names);
    std::vector<std::string> columns = names;
    for (const std::string &name : JsonFigureNames(table)) columns.push_back(name);
    std::string part = "{\n\"task\": " + TaskObject(source.project).dump() +
                       ",\n\"status\": " + TJson(source.statusTexts).dump() +
                       ",\n\"columns\": " + TJson(columns).dump() + ",\n\"rows\": [";
    const auto formatBlock = [&](TBlockText &out, int first, int last) {
        TCellTexts pointCells(table, '.');
        TFigureTexts figureTexts;
        for (int row = first; row <= last; ++row) {
            out += row == 1 ? "\n" : ",\n";
            AppendJsonRow(out, pointCells, figureTexts, table, keys, row, source.decimalSeparator);
        }
    };
    FormatRowsInBlocks(part, DataRowCount(table), kJsonBlocks, source.threads, formatBlock, sink);
    sink("\n]\n}\n");
}
