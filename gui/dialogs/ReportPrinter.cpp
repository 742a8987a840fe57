// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/ReportPrinter.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include "core/files/PrintLayout.h"
#include "core/text/TrobixError.h"
#include "gui/widgets/AtomicFileDevice.h"
#include "gui/widgets/Language.h"

namespace {

QFont PrintFont(bool bold) {
    QFont font(QString::fromUtf8(kPrintFontFamily));
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(kPrintFontSize);
    font.setBold(bold);
    return font;
}

// The paper of a device that draws from the paper's corner (no margins of its own).
TPageGeometry PaperOf(const QPagedPaintDevice &device) {
    const QRectF paper = device.pageLayout().fullRect(QPageLayout::Point);
    TPageGeometry geometry;
    geometry.width = paper.width();
    geometry.height = paper.height();
    return geometry;
}

// The layout is in points from the paper's corner; the painter works in the device's dots.
void DrawText(QPainter &painter, const TPrintText &text, double dotsPerPoint) {
    if (text.text.empty()) return;
    const QFont font = PrintFont(text.bold);
    painter.setFont(font);
    const QString line = text.programText ? CoreText(text.text) : QString::fromStdString(text.text);
    double x = text.x * dotsPerPoint;
    if (text.align != PrintAlign::Left) {
        const double advance = QFontMetricsF(font, painter.device()).horizontalAdvance(line);
        x -= text.align == PrintAlign::Right ? advance : advance / 2;
    }
    painter.drawText(QPointF(x, text.y * dotsPerPoint), line);
}

// False when pagesPrinted stopped the print; abandon is called then, while the painter is still
// active, so that a printer can drop the job before the end of the painting would send it.
bool PrintPages(QPagedPaintDevice &device, double dotsPerInch, const TOutputSource &source,
                const TPagesPrinted &pagesPrinted, const std::function<void()> &abandon = {}) {
    const TPageGeometry geometry = PaperOf(device);
    const double dotsPerPoint = dotsPerInch / 72.0;
    QPainter painter;
    if (!painter.begin(&device)) throw TrobixError("Cannot start printing.");
    const int pages = PrintPageCount(source, geometry);
    for (int page = 0; page < pages; ++page) {
        if (page > 0) device.newPage();
        for (const TPrintText &text : LayOutPrintPage(source, geometry, page)) {
            DrawText(painter, text, dotsPerPoint);
        }
        if (pagesPrinted && !pagesPrinted(page + 1, pages)) {
            if (abandon) abandon();
            return false;
        }
    }
    painter.end();
    return true;
}

// Thrown through the atomic file's writer when the print is stopped, so that nothing is committed.
struct TPrintStopped {};

}  // namespace

bool PrintReport(QPrinter &printer, const TOutputSource &source, const TPagesPrinted &pagesPrinted) {
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        return PrintReportToPdf(printer.outputFileName(), source, pagesPrinted, printer.pageLayout());
    }
    printer.setFullPage(true);
    return PrintPages(printer, printer.resolution(), source, pagesPrinted, [&printer] { printer.abort(); });
}

bool PrintReportToPdf(const QString &path, const TOutputSource &source, const TPagesPrinted &pagesPrinted,
                      const QPageLayout &paper) {
    try {
        WriteFileThroughDevice(path, [&](QIODevice &device) {
            QPdfWriter writer(&device);
            writer.setCreator(QStringLiteral("Trobix"));
            writer.setPageLayout(paper);
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            if (!PrintPages(writer, writer.resolution(), source, pagesPrinted)) throw TPrintStopped();
        });
    } catch (const TPrintStopped &) {
        return false;
    }
    return true;
}
