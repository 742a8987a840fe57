// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table of schemes: everything the program knows of each scheme apart from its kinematics. A
// scheme's evaluator, or none; its wheel count; its cell on the scheme sheet; what choosing it does
// to the satellite count and to the module mode; its note. Its picture button is enabled exactly
// when it has an evaluator. Every array and loop over the schemes takes its size from this table,
// so adding a scheme is one row here (and its evaluator).
#include <array>
#include <string>

#include "core/models/Evaluators.h"

inline constexpr const char *kSchemeSheetFileName = "SchemslPt2_640.bmp";
inline constexpr const char *kNoteHeading = "Ориентировочные значения:";

enum class ModuleModeRule { Enable, DisableAndUncheck, Keep };
// Single: the scheme works with one satellite; choosing it forces nw to 1, remembers the count
// before it and locks nw until another scheme is chosen.
enum class SatelliteRule { Free, Single };

struct TSchemeInfo {
    int number;
    int wheelCount;
    SchemeEvaluator evaluator;  // nullptr: a run on the scheme finds nothing, its button is disabled
    int sheetCell;              // 1..20, counted row by row, four to a row
    SatelliteRule satellites;
    ModuleModeRule moduleMode;
    const char *note;  // two lines joined by '\n', or empty

    constexpr bool ButtonEnabled() const { return evaluator != nullptr; }
};

namespace scheme_table {
using enum ModuleModeRule;
using enum SatelliteRule;
// Scheme 13 clears the module mode like every other scheme without module mode.
inline constexpr auto kSchemes = std::to_array<TSchemeInfo>({
    {1, 3, EvaluateScheme1, 1, Free, DisableAndUncheck, "I: 3...9,\nк.п.д.: 0,990...0,970"},
    {2, 3, EvaluateScheme2, 2, Free, DisableAndUncheck, "I: 1,13...1,15,\nк.п.д.: 0,990...0,996"},
    {3, 3, EvaluateScheme3, 3, Free, DisableAndUncheck, "I: -2...-8,\nк.п.д.: 0,985...0,960"},
    {4, 4, EvaluateScheme4, 5, Free, Enable, "I: 7...16,\nк.п.д.: 0,99...0,97"},
    {5, 4, EvaluateScheme5, 6, Free, Enable, ""},
    {6, 4, EvaluateSchemes6And7, 7, Free, Enable, "I: 8...30,\nк.п.д.: 0,80...0,75"},
    {7, 4, EvaluateSchemes6And7, 8, Single, DisableAndUncheck, "I: 25...300,\nк.п.д.: 0,90...0,40"},
    {8, 4, nullptr, 9, Free, DisableAndUncheck, "I: -2...-7,\nк.п.д.: 0,98...0,96"},
    {9, 4, EvaluateScheme9, 10, Free, DisableAndUncheck, "I: 2...3,\nк.п.д.: 0,97...0,95"},
    {10, 4, EvaluateScheme10, 11, Free, DisableAndUncheck, "I: ~2,\nк.п.д.: 0,99...0,96"},
    {11, 3, nullptr, 4, Free, Enable, ""},
    {12, 5, EvaluateScheme12, 13, Free, DisableAndUncheck, "I: 20...500,\nк.п.д.: 0,90...0,80"},
    {13, 4, nullptr, 14, Free, DisableAndUncheck, "I: 60...500,\nк.п.д.: 0,84...0,70"},
});
}  // namespace scheme_table

inline constexpr int kSchemeCount = static_cast<int>(scheme_table::kSchemes.size());

// Row k - 1 holds scheme k: the scheme number is the radio item and the button's place.
constexpr bool SchemesAreNumberedInOrder() {
    for (int index = 0; index < kSchemeCount; ++index) {
        if (scheme_table::kSchemes[static_cast<size_t>(index)].number != index + 1) return false;
    }
    return true;
}
static_assert(SchemesAreNumberedInOrder(), "the table of schemes lists schemes 1, 2, ... in order");

constexpr bool IsSchemeNumber(int scheme) { return scheme >= 1 && scheme <= kSchemeCount; }

// Scheme k = 1..kSchemeCount; throws std::out_of_range otherwise.
const TSchemeInfo &SchemeInfo(int scheme);

// "№" k, line feed, the heading, line feed, the note.
std::string SchemeNoteText(int scheme);

// Top-left corner of sheet cell p (1..20); each cell is 104 x 104 pixels.
struct TSheetCellOrigin {
    int x;
    int y;
};
TSheetCellOrigin SheetCellOrigin(int cell);
inline constexpr int kSheetCellSize = 104;
inline constexpr int kSheetWidth = 446;
inline constexpr int kSheetHeight = 634;
