// SPDX-License-Identifier: GPL-3.0-or-later
// The scheme pictures: the sheet is found in the working directory, each cell is copied unscaled into
// a white 105 x 105 glyph whose last row and column stay white, the buttons show the glyph with its
// white transparent and SchDisp shows it opaque; a sheet that is not a bitmap is reported.
//
// The tests draw a sheet of their own in a temporary folder: every cell holds a pattern that tells
// its cell number and each pixel's place, and the gaps between the cells are black, so a cell copied
// from the wrong place or one pixel too far shows.
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "core/models/SchemeCatalogue.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/SchemeGlyphs.h"
#include "gui/widgets/FlatButton.h"
#include "gui/widgets/GuiErrorReport.h"
#include "gui/widgets/PageControl.h"

namespace {

// Red names the cell and stays below 255 (cell 20 gives 240), so no patterned pixel can pass for
// white. 5 and 7 share no factor with 256, so green and blue do not repeat within 256 steps: x =
// 51 gives 255 and x = 52 gives 260 % 256 = 4.
QRgb CellPattern(int cell, int x, int y) { return qRgb(cell * 12, (x * 5) % 256, (y * 7) % 256); }

QImage TestSheet() {
    QImage sheet(kSheetWidth, kSheetHeight, QImage::Format_RGB32);
    sheet.fill(Qt::black);
    for (int cell = 1; cell <= 20; ++cell) {
        const TSheetCellOrigin origin = SheetCellOrigin(cell);
        // A cell that reaches past the right or bottom edge of the sheet is clipped, as setPixel
        // takes only positions inside the image.
        for (int y = 0; y < kSheetCellSize; ++y)
            for (int x = 0; x < kSheetCellSize; ++x)
                if (origin.x + x < kSheetWidth && origin.y + y < kSheetHeight)
                    sheet.setPixel(origin.x + x, origin.y + y, CellPattern(cell, x, y));
    }
    return sheet;
}

// The mask drops the alpha byte, so a pixel counts as white by its colour alone, whatever its
// opacity.
bool IsWhite(QRgb pixel) { return (pixel & 0x00FFFFFFu) == 0x00FFFFFFu; }

}  // namespace

class SchemeCatalogueTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir sheetFolder_;
    // The working directory before the tests, put back in cleanupTestCase ahead of the removal of
    // sheetFolder_, since Windows does not delete a directory that is still current.
    QString home_;
    std::vector<QString> errors_;

  private slots:
    void initTestCase() {
        QVERIFY(sheetFolder_.isValid());
        QVERIFY(TestSheet().save(sheetFolder_.filePath(QString::fromUtf8(kSchemeSheetFileName)), "BMP"));
        home_ = QDir::currentPath();
        QVERIFY(QDir::setCurrent(sheetFolder_.path()));
        // The lambda holds this, so cleanupTestCase replaces it before the test object goes.
        SetErrorRecorder([this](const QString &, const QString &text) { errors_.push_back(text); });
    }
    void cleanupTestCase() {
        SetErrorRecorder({});
        QDir::setCurrent(home_);
    }
    // Qt Test calls this before each test function, so the errors counted there belong to that
    // function alone.
    void init() { errors_.clear(); }

    void sheetIsLookedForInTheWorkingDirectoryFirst() {
        const QStringList candidates = SchemeSheetCandidates();
        // Checked before front(), which needs a list that is not empty.
        QVERIFY(candidates.size() >= 2);
        QCOMPARE(candidates.front(),
                 QDir(sheetFolder_.path()).absoluteFilePath(QStringLiteral("SchemslPt2_640.bmp")));
        QVERIFY(candidates.contains(QDir(QCoreApplication::applicationDirPath())
                                        .absoluteFilePath(QStringLiteral("SchemslPt2_640.bmp"))));
    }

    void glyphsAreTheCellsUnscaledWithAWhiteLastRowAndColumn() {
        const QImage sheet = LoadSchemeSheet();
        QCOMPARE(sheet.size(), QSize(446, 634));
        const TSchemeGlyphs glyphs = CutSchemeGlyphs(sheet);
        for (int scheme = 1; scheme <= kSchemeCount; ++scheme) {
            const QImage &glyph = glyphs[scheme - 1];
            QCOMPARE(glyph.size(), QSize(105, 105));
            // The cell comes from the scheme's table entry; the scheme number itself is not taken
            // for a cell number.
            const int cell = SchemeInfo(scheme).sheetCell;
            for (int y = 0; y < kSheetCellSize; ++y)
                for (int x = 0; x < kSheetCellSize; ++x)
                    if (glyph.pixel(x, y) != CellPattern(cell, x, y))
                        QFAIL(qPrintable(QStringLiteral("scheme %1 pixel %2,%3").arg(scheme).arg(x).arg(y)));
            // The index runs along the whole edge, so the corner (104, 104) is covered too.
            for (int i = 0; i < kGlyphSize; ++i) {
                QVERIFY(IsWhite(glyph.pixel(104, i)));
                QVERIFY(IsWhite(glyph.pixel(i, 104)));
            }
        }
    }

    void buttonsShowTheGlyphWithItsWhiteTransparent() {
        QImage glyph = BlankGlyph();
        glyph.setPixel(10, 20, qRgb(0, 0, 0));
        const QImage shown = TransparentGlyphIcon(glyph).pixmap(QSize(kGlyphSize, kGlyphSize)).toImage();
        QCOMPARE(shown.size(), QSize(105, 105));
        // One white point in the last row and one in the middle: both turn transparent, while the
        // black pixel keeps its colour and full opacity.
        QCOMPARE(qAlpha(shown.pixel(0, 104)), 0);
        QCOMPARE(qAlpha(shown.pixel(50, 50)), 0);
        QCOMPARE(qAlpha(shown.pixel(10, 20)), 255);
        QCOMPARE(shown.pixel(10, 20) & 0x00FFFFFFu, 0u);
    }

    void mainWindowCutsTheSheetFromTheWorkingDirectory() {
        TVintorMF window;
        // The window has been constructed by now, so an error reported while it read the sheet
        // would already be in errors_.
        QVERIFY(errors_.empty());
        const TSchemeGlyphs expected = CutSchemeGlyphs(TestSheet());
        for (int scheme = 1; scheme <= kSchemeCount; ++scheme) {
            QCOMPARE(window.SchemeGlyph(scheme), expected[scheme - 1]);
            const QImage icon = window.SchemeButtons[scheme - 1]->icon().pixmap(QSize(105, 105)).toImage();
            QCOMPARE(qAlpha(icon.pixel(104, 104)), 0);
            QCOMPARE(qAlpha(icon.pixel(3, 3)), 255);
        }
        // Index 5 is scheme 6, in the buttons and in the glyphs alike.
        window.SchemeButtons[5]->click();
        // QImage treats images of different formats as unequal, so the label's picture is brought
        // to RGB32 before the comparison.
        const QImage shown = window.SchDisp->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown, expected[5]);
        QVERIFY(IsWhite(shown.pixel(104, 0)));
    }

    void sheetThatIsNotABitmapIsReported() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("SchemslPt2_640.bmp"));
        QFile broken(path);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // The text starts with the two signature letters of a BMP file, so only what follows them
        // gives it away.
        const QByteArray notABitmap("BM not a bitmap at all");
        QCOMPARE(broken.write(notABitmap), notABitmap.size());
        QVERIFY(broken.flush());
        broken.close();
        QVERIFY(QDir::setCurrent(folder.path()));
        TVintorMF window;
        // Put back before the first check on the window: a failing QCOMPARE returns at once and
        // would otherwise leave the later tests in a folder that is about to be deleted.
        QVERIFY(QDir::setCurrent(sheetFolder_.path()));
        // One report for the sheet as a whole, not one for each of the buttons left without a
        // picture.
        QCOMPARE(errors_.size(), size_t{1});
        QCOMPARE(errors_[0],
                 QStringLiteral("Cannot open file \"%1\". Bitmap image is not valid.")
                     .arg(QDir(folder.path()).absoluteFilePath(QStringLiteral("SchemslPt2_640.bmp"))));
        for (const TFlatButton *button : window.SchemeButtons) QVERIFY(button->icon().isNull());
        QCOMPARE(window.PageControl1->currentWidget(), window.TabSheet1);
    }
};

QTEST_MAIN(SchemeCatalogueTest)
#include "SchemeCatalogueTest.moc"
