// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program knows of each scheme apart from its kinematics: wheel count, whether its button
// is enabled (it has an evaluator), its cell on the scheme sheet, what choosing it does to the module
// mode, and its note.
#include <string>

inline constexpr int kSchemeCount = 13;
inline constexpr const char *kSchemeSheetFileName = "SchemslPt2_640.bmp";
inline constexpr const char *kNoteHeading = "Ориентировочные значения:";

enum class ModuleModeRule { Enable, DisableAndUncheck, Keep };

struct TSchemeInfo {
    int wheelCount;
    bool buttonEnabled;
    int sheetCell;  // 1..20, counted row by row, four to a row
    ModuleModeRule moduleMode;
    const char *note;  // two lines joined by '\n', or empty
};

// Scheme k = 1..13.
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
