// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the results table's cells, as CellText renders them, for writers that go over a
// million rows: the numbers of a data row are written straight from the stored row with to_chars
// (no long-double formatting, no allocation); any other cell, and a number that needs the exponent
// notation, comes from the table itself.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/results/ResultsTable.h"

class TCellTexts {
  public:
    TCellTexts(const TResultsTable &table, char decimalSeparator)
        : table_(table), decimalSeparator_(decimalSeparator) {}

    // The text written from the stored row, or nullopt where only the table renders it. Valid until
    // the next call.
    std::optional<std::string_view> StoredText(int col, int row);

    // The cell's text, byte for byte CellText's. Valid until the next call.
    std::string_view Text(int col, int row);

  private:
    std::optional<std::string_view> DataText(const TResultRow &data, int col);

    const TResultsTable &table_;
    const char decimalSeparator_;
    // Room for the longest text a stored number can have: a sign, 15 digits, a separator, 5 zeros.
    std::array<char, 32> buffer_{};
    std::string fallback_;
};
