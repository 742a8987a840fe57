// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/SchemeCatalogue.h"

#include <stdexcept>

// Finds a scheme's table row at its number less one, after a range check that throws, and derives
// its note text and sheet position.
const TSchemeInfo &SchemeInfo(int scheme) {
    if (!IsSchemeNumber(scheme)) throw std::out_of_range("scheme number");
    return scheme_table::kSchemes[static_cast<size_t>(scheme - 1)];
}

std::string SchemeNoteText(int scheme) {
    return "№" + std::to_string(scheme) + "\n" + kNoteHeading + "\n" + SchemeInfo(scheme).note;
}

// Cell 6 is column 1, row 1 counted from 0: x = 107, y = 108.
TSheetCellOrigin SheetCellOrigin(int cell) {
    return {1 + 106 * ((cell - 1) % 4), 1 + 107 * ((cell - 1) / 4)};
}
