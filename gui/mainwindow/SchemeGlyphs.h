// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures of the scheme buttons, cut from the scheme sheet. The sheet is looked for in the
// current working directory first, then in the program's data folders: beside the executable, the
// share folder beside its bin folder, and the installed data folder. A glyph is 105 x 105 pixels,
// white, with the sheet cell's 104 x 104 pixels copied unscaled into its top-left corner, so its last
// row and last column stay white.
#include <QIcon>
#include <QImage>
#include <QStringList>
#include <array>

#include "core/models/SchemeCatalogue.h"

inline constexpr int kGlyphSize = 105;

using TSchemeGlyphs = std::array<QImage, kSchemeCount>;  // scheme k at index k - 1

// The places the sheet is looked for, in order.
QStringList SchemeSheetCandidates();

// Reads the sheet from the first candidate that exists. Throws TrobixError with the file error:
// Cannot open file "<path>". <reason>
QImage LoadSchemeSheet();

// The white glyph of a button before a cell is copied into it.
QImage BlankGlyph();

// The glyph of every scheme, from the sheet's cells.
TSchemeGlyphs CutSchemeGlyphs(const QImage &sheet);

// How a button shows a glyph: its white (the colour of its bottom-left pixel) is transparent.
QIcon TransparentGlyphIcon(const QImage &glyph);
