// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/ReportPrinter.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>
#include <string>
#include <string_view>

#include "core/files/PrintLayout.h"
#include "core/system/FileIo.h"
#include "core/text/TrobixError.h"

namespace {

constexpr qint64 kCopyPartBytes = 1 << 20;

QFont PrintFont(bool bold) {
    QFont font(QString::fromUtf8(kPrintFontFamily));
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(kPrintFontSize);
    font.setBold(bold);
    return font;
}

TPageGeometry PaperOf(const QPrinter &printer) {
    const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Point);
    TPageGeometry geometry;
    geometry.width = paper.width();
    geometry.height = paper.height();
    return geometry;
}

// The layout is in points from the paper's corner; the painter works in the printer's dots.
void DrawText(QPainter &painter, const TPrintText &text, double dotsPerPoint) {
    if (text.text.empty()) return;
    const QFont font = PrintFont(text.bold);
    painter.setFont(font);
    const QString line = QString::fromStdString(text.text);
    double x = text.x * dotsPerPoint;
    if (text.align != PrintAlign::Left) {
        const double advance = QFontMetricsF(font, painter.device()).horizontalAdvance(line);
        x -= text.align == PrintAlign::Right ? advance : advance / 2;
    }
    painter.drawText(QPointF(x, text.y * dotsPerPoint), line);
}

[[noreturn]] void ThrowCreateError(const QString &path, const std::string &reason) {
    throw TrobixError("Cannot create file \"" + QFile::encodeName(path).toStdString() + "\". " + reason);
}

}  // namespace

void PrintReport(QPrinter &printer, const TOutputSource &source) {
    printer.setFullPage(true);
    const TPageGeometry geometry = PaperOf(printer);
    const double dotsPerPoint = printer.resolution() / 72.0;
    QPainter painter;
    if (!painter.begin(&printer)) throw TrobixError("Cannot start printing.");
    const int pages = PrintPageCount(source, geometry);
    for (int page = 0; page < pages; ++page) {
        if (page > 0) printer.newPage();
        for (const TPrintText &text : LayOutPrintPage(source, geometry, page)) {
            DrawText(painter, text, dotsPerPoint);
        }
    }
    painter.end();
}

void PrintReportToPdf(const QString &path, const TOutputSource &source) {
    QTemporaryFile printed;
    if (!printed.open()) ThrowCreateError(path, printed.errorString().toStdString());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setCreator(QStringLiteral("Trobix"));
    printer.setOutputFileName(printed.fileName());
    PrintReport(printer, source);
    // Copied in parts to the target as every file of the program is written: atomically.
    TAtomicFileWriter writer(QFile::encodeName(path).toStdString());
    QFile pages(printed.fileName());
    if (!pages.open(QIODevice::ReadOnly)) ThrowCreateError(path, pages.errorString().toStdString());
    while (!pages.atEnd()) {
        const QByteArray part = pages.read(kCopyPartBytes);
        if (part.isEmpty() && pages.error() != QFileDevice::NoError) {
            ThrowCreateError(path, pages.errorString().toStdString());
        }
        writer.Write(std::string_view(part.constData(), static_cast<size_t>(part.size())));
    }
    writer.Commit();
}
