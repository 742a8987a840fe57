// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/SchemeGlyphs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>

#include "core/system/FileIo.h"
#include "core/text/TrobixError.h"

#ifndef TROBIX_DATA_DIR
#define TROBIX_DATA_DIR ""
#endif

namespace {

QString SheetName() { return QString::fromUtf8(kSchemeSheetFileName); }

}  // namespace

// The current directory's entry goes in unconditionally, so the list is never empty and
// LoadSchemeSheet may take its front.
QStringList SchemeSheetCandidates() {
    QStringList candidates{QDir::current().absoluteFilePath(SheetName())};
    const QString programDir = QCoreApplication::applicationDirPath();
    if (!programDir.isEmpty()) {
        candidates << QDir(programDir).absoluteFilePath(SheetName());
        candidates << QDir(programDir + QStringLiteral("/../share/trobix")).absoluteFilePath(SheetName());
    }
    const QString installed = QString::fromUtf8(TROBIX_DATA_DIR);
    // An empty setting must add nothing, because QDir reads an empty path as the current
    // directory.
    if (!installed.isEmpty()) candidates << QDir(installed).absoluteFilePath(SheetName());
    // Cleaning comes before the duplicate check, so that two spellings of one path compare equal:
    // /opt/bin/../share/trobix becomes /opt/share/trobix.
    for (QString &candidate : candidates) candidate = QDir::cleanPath(candidate);
    candidates.removeDuplicates();
    return candidates;
}

QImage LoadSchemeSheet() {
    const QStringList candidates = SchemeSheetCandidates();
    // When no candidate is a file, the path stays the first one, so the error names the sheet in
    // the current directory.
    QString path = candidates.front();
    for (const QString &candidate : candidates) {
        if (QFileInfo(candidate).isFile()) {
            path = candidate;
            break;
        }
    }
    // Reading through the platform's file reader gives its message when the file is missing or unreadable.
    const std::string bytes = ReadWholeFile(path.toStdString());
    QImage sheet;
    if (!sheet.loadFromData(reinterpret_cast<const uchar *>(bytes.data()), static_cast<int>(bytes.size()),
                            "BMP"))
        throw TrobixError("Cannot open file \"" + path.toStdString() + "\". Bitmap image is not valid");
    return sheet;
}

QImage BlankGlyph() {
    QImage glyph(kGlyphSize, kGlyphSize, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels until it is filled.
    glyph.fill(Qt::white);
    return glyph;
}

TSchemeGlyphs CutSchemeGlyphs(const QImage &sheet) {
    TSchemeGlyphs glyphs;
    for (QImage &glyph : glyphs) glyph = BlankGlyph();
    for (int scheme = 1; scheme <= kSchemeCount; ++scheme) {
        const TSheetCellOrigin origin = SheetCellOrigin(SchemeInfo(scheme).sheetCell);
        // The painter lives for one pass of the loop, so it has ended before its glyph is
        // returned.
        QPainter painter(&glyphs[scheme - 1]);
        painter.drawImage(QPoint(0, 0), sheet, QRect(origin.x, origin.y, kSheetCellSize, kSheetCellSize));
    }
    return glyphs;
}

QIcon TransparentGlyphIcon(const QImage &glyph) {
    QImage transparent = glyph.convertToFormat(QImage::Format_ARGB32);
    // In a glyph from CutSchemeGlyphs this is row 104, below the copied rows 0 to 103, so the key
    // is white whatever the cell shows. Matching pixels inside the drawing turn transparent too,
    // not just the surround.
    const QRgb key = glyph.pixel(0, glyph.height() - 1);
    for (int y = 0; y < transparent.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(transparent.scanLine(y));
        for (int x = 0; x < transparent.width(); ++x)
            if ((line[x] & 0x00FFFFFFu) == (key & 0x00FFFFFFu)) line[x] = qRgba(0, 0, 0, 0);
    }
    return QIcon(QPixmap::fromImage(transparent));
}
