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

// The room WriteStored needs: a sign, 15 digits, a separator, 5 zeros.
inline constexpr size_t kStoredCellRoom = 32;

class TCellTexts {
  public:
    TCellTexts(const TResultsTable &table, char decimalSeparator)
        : table_(table), decimalSeparator_(decimalSeparator) {}

    // The text written from the stored row, or nullopt where only the table renders it. Valid until
    // the next call.
    std::optional<std::string_view> StoredText(int col, int row);

    // The cell's text, byte for byte CellText's. Valid until the next call.
    std::string_view Text(int col, int row);

    // Writes StoredText's text of a column of a data row at out (kStoredCellRoom bytes) and returns
    // its end; nullptr where only the table renders it, out then left as it was. For the writers of
    // a million rows, who read the row once for all its cells.
    char *WriteStored(const TResultRow &data, int col, char *out) const;

  private:
    const TResultsTable &table_;
    const char decimalSeparator_;
    std::array<char, kStoredCellRoom> buffer_{};
    std::string fallback_;
};
