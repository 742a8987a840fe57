// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report: every row of the results table as it stands, header first, each field right-aligned
// in a width that follows the on-screen column width (columns 0..n: width/5, columns n+1 and n+2:
// width/4, truncated), no separators, CR LF after every line, Windows-1251.
#include <functional>
#include <string>
#include <string_view>

#include "core/results/ResultsTable.h"

// wheelCount is the main window's WheelCount at the moment of writing, which may differ from the
// table's layout.
std::string FormatReport(const TResultsTable &table, int wheelCount, char decimalSeparator);

// The same text in consecutive parts of whole lines, for a writer that streams it (a million rows
// make about 90 MB). The lines are written on `threads` threads (0: one per core); the bytes do not
// depend on it.
void FormatReportInParts(const TResultsTable &table, int wheelCount, char decimalSeparator,
                         const std::function<void(std::string_view)> &sink, unsigned threads = 1);
