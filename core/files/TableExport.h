// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results table for spreadsheets and scripts, in the table's current order and with the texts
// the table shows.
//
// CSV: a header row of the column names, then one line per data row; fields separated by ";" where
// the decimal separator is "," (so that a spreadsheet of that locale reads the numbers) and by ","
// otherwise; quoted as RFC 4180 quotes them; CR LF after every line; UTF-8 with a byte order mark.
//
// JSON: one object, UTF-8:
//   {"task": {every input under its project key}, "status": [the status line's texts],
//    "columns": [the column names], "rows": [{name: number, ...}, ...]}
// Each number is its cell's text itself, written with the decimal point; a cell that is no finite
// number keeps its text as a JSON string.
#include <string>
#include <string_view>
#include <vector>

#include "core/files/OutputFormats.h"

// The field separator of a CSV file for a decimal separator.
char CsvSeparator(char decimalSeparator);

// The columns' names: the table's headers without their leading blanks.
std::vector<std::string> ExportColumnNames(const TResultsTable &table);

void FormatCsvInParts(const TOutputSource &source, const TOutputSink &sink);
void FormatJsonInParts(const TOutputSource &source, const TOutputSink &sink);
