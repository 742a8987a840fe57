// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printed report's pages, laid out once for every way of printing (the window's printer and
// trobix-cli's PDF writer draw the same texts at the same places). Each page has, from the top: the
// task's inputs as the project file names them, the status line's texts, the column headers, the
// rows of the table in its current order, and "Страница N из M" at the foot. The columns are the
// report's (#, Z1.. up to the WheelCount of the moment, I, DI,%), right-aligned, in a monospaced font.
// Lengths are in points (1/72 inch) from the top left corner of the paper; y is a text's baseline.
#include <string>
#include <vector>

#include "core/files/OutputFormats.h"

inline constexpr const char *kPrintFontFamily = "DejaVu Sans Mono";
inline constexpr double kPrintFontSize = 9.0;
inline constexpr double kPrintLineHeight = 12.0;

struct TPageGeometry {
    double width = 595.28;  // A4
    double height = 841.89;
    double margin = 42.5;  // 15 mm on every side
};

enum class PrintAlign { Left, Right, Center };

struct TPrintText {
    double x = 0;  // the left end, the right end or the middle, as align says
    double y = 0;
    std::string text;  // UTF-8
    PrintAlign align = PrintAlign::Left;
    bool bold = false;
    bool programText = false;  // of the program's own words (the page number): the window translates it
};

// How many table rows a page holds; at least one, however small the paper.
int PrintRowsPerPage(const TPageGeometry &geometry);
// At least one page, the headers alone when the table has no rows.
int PrintPageCount(const TOutputSource &source, const TPageGeometry &geometry);
// The texts of page pageIndex (0-based), laid out one page at a time so that a long table needs no
// copy of all its pages.
std::vector<TPrintText> LayOutPrintPage(const TOutputSource &source, const TPageGeometry &geometry,
                                        int pageIndex);

// trobix-cli's and the format table's PDF (A4), written by PdfFile.cpp.
void FormatPdfInParts(const TOutputSource &source, const TOutputSink &sink);
// The same on paper of the geometry given (the window's print to a PDF file on the paper chosen).
void FormatPdfPages(const TOutputSource &source, const TPageGeometry &geometry, const TOutputSink &sink);
