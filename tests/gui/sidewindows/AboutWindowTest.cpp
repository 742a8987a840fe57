// SPDX-License-Identifier: GPL-3.0-or-later
// The About window: its frame and members, the version read from this test program's own version
// block (which the build configures with another version than the program's), the emblem and the
// mail link.
#include <QDesktopServices>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "core/system/VersionInfo.h"
#include "gui/sidewindows/AboutW.h"

#ifndef TROBIX_TEST_FILE_VERSION
#error "the test needs the version block configured for it"
#endif

// Builds a fresh TAboutW in each test that needs one and compares its public members with fixed
// values. Layout, texts and emblem are read from a window that is not shown; the tests of centring
// and of the painted edge show it and wait for exposure, since they depend on real placement and
// rendering. The mail test registers TUrlCatcher for the mailto scheme, so the click on the link
// is recorded as a URL.
class TUrlCatcher : public QObject {
    Q_OBJECT
  public:
    QList<QUrl> urls;

  public slots:
    // QDesktopServices calls this slot by name through the meta-object, so a new name must also go
    // into the setUrlHandler call.
    void Catch(const QUrl &url) { urls.push_back(url); }
};

class AboutWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void HasItsFrameAndMembers();
    void ShowsTheVersionOfItsProgramFile();
    void VersionTextKeepsItsFixedPart();
    void ShowsTheEmblemOnATransparentBackground();
    void MailLinkOpensANewMessage();
    void OkClosesTheModalWindow();
    void IsCentredWhenShown();
    void SupportLabelHasALineOnItsBottomEdgeOnly();
};

void AboutWindowTest::HasItsFrameAndMembers() {
    TAboutW window;
    QCOMPARE(window.windowTitle(), QString("О Программе"));
    QCOMPARE(window.size(), QSize(385, 204));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(window.Image2->geometry(), QRect(2, 4, 101, 130));
    QCOMPARE(window.StaticText1->geometry(), QRect(116, 4, 106, 27));
    QCOMPARE(window.StaticText1->text(), QString("Trobix"));
    QCOMPARE(window.StaticText1->font().pixelSize(), 19);
    QCOMPARE(window.StaticText2->geometry(), QRect(116, 40, 147, 19));
    QCOMPARE(window.Memo1->geometry(), QRect(114, 68, 265, 105));
    QVERIFY(window.Memo1->isReadOnly());
    // Seven parts mean six line breaks; an empty last line would count as a part too.
    QCOMPARE(window.Memo1->toPlainText().split('\n').size(), 7);
    // Designed at 36,183, 62 x 13; widened to the left where the font in use needs it.
    QCOMPARE(window.StaticText3->geometry().right(), 97);
    QCOMPARE(window.StaticText3->y(), 183);
    // QRect::right() is x + width - 1, so the designed label ends at 36 + 62 - 1 = 97. Widening
    // has to move the left edge only.
    QVERIFY(window.StaticText3->width() >= 62);
    QVERIFY(window.StaticText3->width() >= window.StaticText3->sizeHint().width());
    QCOMPARE(window.StaticText3->text(), QString("Поддержка:"));
    // The link starts in the column after the label's last one, 97, so the two touch without
    // overlapping.
    QCOMPARE(window.mailto->pos(), QPoint(98, 183));
    QCOMPARE(window.mailto->height(), 13);
    QVERIFY(window.mailto->width() >= std::max(110, window.mailto->sizeHint().width()));
    QCOMPARE(window.BitBtn1->geometry(), QRect(306, 176, 75, 25));
    QCOMPARE(window.BitBtn1->text(), QString("OK"));
    QVERIFY(!window.BitBtn1->icon().isNull());
}

void AboutWindowTest::ShowsTheVersionOfItsProgramFile() {
    const std::string ownVersion =
        ReadFileVersion(QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString());
    // Proves first that the configured version reached the executable. The window's text below is
    // compared with a literal, which has to change together with that version.
    QCOMPARE(QString::fromStdString(ownVersion), QString(TROBIX_TEST_FILE_VERSION));
    TAboutW window;
    QCOMPARE(window.StaticText2->text(), QString("Версия 1.0 (1.0.2.0)"));
}

void AboutWindowTest::VersionTextKeepsItsFixedPart() {
    QCOMPARE(VersionText("1.0.1.85"), QString("Версия 1.0 (1.0.1.85)"));
    // Without a version the brackets stay, with nothing between them.
    QCOMPARE(VersionText(""), QString("Версия 1.0 ()"));
}

void AboutWindowTest::ShowsTheEmblemOnATransparentBackground() {
    TAboutW window;
    const QPixmap pixmap = window.Image2->pixmap();
    QVERIFY(!pixmap.isNull());
    QVERIFY(pixmap.width() <= 101 && pixmap.height() <= 130);
    // Together with the upper limits this lets the picture fall at most two pixels short of the
    // 101 x 130 label in each direction.
    QVERIFY(pixmap.width() >= 99 && pixmap.height() >= 128);
    QCOMPARE(window.Image2->alignment(), Qt::AlignCenter);
    const QImage image = pixmap.toImage();
    QVERIFY(image.hasAlphaChannel());
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(image.width() - 1, 0)), 0);
    // Four gears: green, yellow, blue and red pixels are all there.
    bool green = false, yellow = false, blue = false, red = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            // Leaves out blended edge pixels and greyish ones. QColor gives hue -1 for a
            // colourless pixel, which the test for hue <= 10 would otherwise take for red.
            if (colour.alpha() < 255 || colour.saturation() < 150) {
                continue;
            }
            const int hue = colour.hue();
            green = green || (hue >= 100 && hue <= 150);
            yellow = yellow || (hue >= 40 && hue <= 60);
            blue = blue || (hue >= 205 && hue <= 235);
            // Red lies across the point where the hue circle wraps from 359 to 0, so it needs two
            // ranges: 355 and 5 both count.
            red = red || hue <= 10 || hue >= 350;
        }
    }
    QVERIFY(green && yellow && blue && red);
}

void AboutWindowTest::MailLinkOpensANewMessage() {
    TUrlCatcher catcher;
    QDesktopServices::setUrlHandler("mailto", &catcher, "Catch");
    TAboutW window;
    // Two empty texts would satisfy the comparison that follows.
    QVERIFY(!TAboutW::SupportAddress().isEmpty());
    QCOMPARE(window.mailto->text(), TAboutW::SupportAddress());
    QCOMPARE(window.mailto->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(window.mailto, Qt::LeftButton);
    QCOMPARE(catcher.urls.size(), 1);
    QCOMPARE(catcher.urls[0], QUrl("mailto:" + TAboutW::SupportAddress()));
    QCOMPARE(catcher.urls[0].scheme(), QString("mailto"));
    // The registration holds for the whole process, while the catcher lives only in this method.
    QDesktopServices::unsetUrlHandler("mailto");
}

void AboutWindowTest::OkClosesTheModalWindow() {
    TAboutW window;
    // exec() blocks in its own event loop, so the click is queued beforehand and runs once that
    // loop turns.
    QTimer::singleShot(0, &window, [&window] { QTest::mouseClick(window.BitBtn1, Qt::LeftButton); });
    QCOMPARE(window.exec(), int(QDialog::Accepted));
    QVERIFY(!window.isVisible());
}

void AboutWindowTest::IsCentredWhenShown() {
    TAboutW window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint screenCentre = window.screen()->availableGeometry().center();
    const QPoint windowCentre = window.frameGeometry().center();
    // Leaves room for a pixel of rounding in each direction, as centres are whole numbers.
    QVERIFY((screenCentre - windowCentre).manhattanLength() <= 2);
}

void AboutWindowTest::SupportLabelHasALineOnItsBottomEdgeOnly() {
    TAboutW window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage image = window.StaticText3->grab().toImage();
    const QRgb background = window.palette().color(QPalette::Window).rgb();
    const int bottom = image.height() - 1;
    for (int x = 0; x < image.width(); ++x) {
        // The line must be more than 20 grey levels darker than the background: on 240, a pixel
        // has to be below 220. A failure prints the column.
        QVERIFY2(qGray(image.pixel(x, bottom)) < qGray(background) - 20, qPrintable(QString::number(x)));
    }
    for (int x = 0; x < image.width(); ++x) {
        QCOMPARE(image.pixel(x, 0), background);
    }
}

// The moc file is included here because the classes with Q_OBJECT are declared in a source file
// and not in a header.
QTEST_MAIN(AboutWindowTest)
#include "AboutWindowTest.moc"
