// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printed report on a Qt printer: the pages the core lays out (core/files/PrintLayout.h) for the
// printer's paper, so that a printout and trobix-cli's PDF show the same texts in the same places.
#include <QString>

#include "core/files/OutputFormats.h"

class QPrinter;

// Draws every page on the printer, whose paper and orientation are chosen already.
void PrintReport(QPrinter &printer, const TOutputSource &source);

// The pages as a PDF file by Qt's printer in PDF mode (A4), printed to a temporary file and then
// written atomically (an earlier file stays whole when anything fails). Throws TrobixError with the
// file error's text.
void PrintReportToPdf(const QString &path, const TOutputSource &source);
