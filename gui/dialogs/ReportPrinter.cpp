// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/ReportPrinter.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <stdexcept>
#include <string>
#include <string_view>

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

// The whole paper of a page layout, in points: the report has margins of its own.
TPageGeometry PaperOf(const QPageLayout &paper) {
    const QRectF full = paper.fullRect(QPageLayout::Point);
    TPageGeometry geometry;
    geometry.width = full.width();
    geometry.height = full.height();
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
    const TPageGeometry geometry = PaperOf(device.pageLayout());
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

}  // namespace

TOutputSource PrintedSource(const TOutputSource &source, const TPagesPrinted &pagesPrinted) {
    TOutputSource printed = source;
    printed.progress = pagesPrinted;
    printed.programText = [](const std::string &text) { return CoreText(text).toStdString(); };
    return printed;
}

bool PrintReport(QPrinter &printer, const TOutputSource &source, const TPagesPrinted &pagesPrinted) {
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        return PrintReportToPdf(printer.outputFileName(), source, pagesPrinted, printer.pageLayout());
    }
    printer.setFullPage(true);
    return PrintPages(printer, printer.resolution(), source, pagesPrinted, [&printer] { printer.abort(); });
}

bool PrintReportToPdf(const QString &path, const TOutputSource &source, const TPagesPrinted &pagesPrinted,
                      const QPageLayout &paper) {
    const TOutputSource printed = PrintedSource(source, pagesPrinted);
    try {
        WriteFileThroughDevice(path, [&](QIODevice &device) {
            FormatPdfPages(printed, PaperOf(paper), [&device](std::string_view part) {
                // The device keeps the failure's reason, which WriteFileThroughDevice reports.
                const auto size = static_cast<qint64>(part.size());
                if (device.write(part.data(), size) != size) throw std::runtime_error("write failed");
            });
        });
    } catch (const TOutputStopped &) {
        return false;
    }
    return true;
}
