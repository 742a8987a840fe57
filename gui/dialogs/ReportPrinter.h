// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printed report on a Qt printer: the pages the core lays out (core/files/PrintLayout.h) for the
// printer's paper, so that a printout and trobix-cli's PDF show the same texts in the same places.
// A PDF file is written by the core's PDF writer, as trobix-cli writes it. The page numbers are in
// the windows' language.
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <functional>

#include "core/files/OutputFormats.h"

class QPrinter;

// Told after each page the pages printed and all pages; returns false to stop the print there.
using TPagesPrinted = std::function<bool(int done, int total)>;

// The source as the windows print it: the page numbers in the windows' language, the pages told to
// pagesPrinted.
TOutputSource PrintedSource(const TOutputSource &source, const TPagesPrinted &pagesPrinted);

// Draws every page on the printer, whose paper and orientation are chosen already. A printer that
// prints to a PDF file writes it as PrintReportToPdf does. False when pagesPrinted stopped it: the
// print job is aborted.
bool PrintReport(QPrinter &printer, const TOutputSource &source, const TPagesPrinted &pagesPrinted = {});

// The pages as a PDF file by the core's PDF writer (A4 unless told), written straight into the atomic
// replacement of the file: a failed write throws TrobixError with the file's name and the system's
// reason, and the earlier file stays whole; so does it when pagesPrinted stops the print (false).
bool PrintReportToPdf(const QString &path, const TOutputSource &source,
                      const TPagesPrinted &pagesPrinted = {},
                      const QPageLayout &paper = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                                             QMarginsF()));
