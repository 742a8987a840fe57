// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report step by step, for comparison with FormatReport: every cell through the table's own
// CellText, each field padded as the writing procedure pads it. Slow on purpose.
#include <string>

#include "core/results/ResultsTable.h"

std::string LiteralReport(const TResultsTable &table, int wheelCount, char decimalSeparator);
