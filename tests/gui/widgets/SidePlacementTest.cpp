// SPDX-License-Identifier: GPL-3.0-or-later
// Where the windows beside the main window appear: the side windows (the check windows, the view
// window) beside it, clear of its bars, of the others and of their title bars; the larger windows of
// the application's own (the plot, the comparison, the run's figures) clear of every title bar,
// under no window kept on top, and smaller only when they must be.
#include <QTest>
#include <vector>

#include "gui/widgets/SidePlacement.h"

Q_DECLARE_METATYPE(std::vector<QRect>)
Q_DECLARE_METATYPE(std::vector<TPlacedWindow>)

namespace {

const QRect kScreen(0, 0, 1600, 1000);
const QRect kMain(100, 100, 600, 400);
constexpr int kTitle = 20;

}  // namespace

class SidePlacementTest : public QObject {
    Q_OBJECT
  private slots:
    void ASideWindowStandsBesideTheMainWindow_data();
    void ASideWindowStandsBesideTheMainWindow();
    void AnOwnWindowStandsClearOfTheTitleBars_data();
    void AnOwnWindowStandsClearOfTheTitleBars();
};

void SidePlacementTest::ASideWindowStandsBesideTheMainWindow_data() {
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("main");
    QTest::addColumn<std::vector<QRect>>("others");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("room on the right") << kScreen << kMain << std::vector<QRect>{} << QPoint(704, 100);
    // Below the main window's right end is nearer its top right corner than the left side.
    QTest::newRow("the main window at the screen's right edge")
        << kScreen << QRect(1000, 100, 600, 400) << std::vector<QRect>{} << QPoint(1300, 504);
    QTest::newRow("another side window on the right")
        << kScreen << kMain << std::vector<QRect>{QRect(704, 100, 300, 250)} << QPoint(704, 354);
    // Nowhere clear of the main window: as little of it covered as can be, never its bars.
    QTest::newRow("a screen as wide as the main window")
        << QRect(0, 0, 700, 600) << QRect(0, 0, 700, 500) << std::vector<QRect>{} << QPoint(400, 350);
}

void SidePlacementTest::ASideWindowStandsBesideTheMainWindow() {
    QFETCH(QRect, screen);
    QFETCH(QRect, main);
    QFETCH(std::vector<QRect>, others);
    QFETCH(QPoint, expected);
    TSidePlacementInput input;
    input.mainFrame = main;
    input.barsBottom = main.top() + 60;
    input.frame = QSize(300, 250);
    input.screen = screen;
    input.others = others;
    input.titleHeight = kTitle;
    QCOMPARE(SideWindowPlace(input), expected);
}

void SidePlacementTest::AnOwnWindowStandsClearOfTheTitleBars_data() {
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<std::vector<TPlacedWindow>>("others");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QRect>("expected");
    const TPlacedWindow main{kMain, kTitle, false};
    QTest::newRow("below the main window")
        << kScreen << std::vector<TPlacedWindow>{main} << QSize(500, 400) << QRect(100, 504, 500, 400);
    QTest::newRow("a window kept on top below it")
        << kScreen << std::vector<TPlacedWindow>{main, {QRect(100, 500, 600, 450), kTitle, true}}
        << QSize(500, 400) << QRect(704, 124, 500, 400);
    // Whole on the screen the window would cover the main window's title bar: a quarter smaller it
    // stands below that bar.
    QTest::newRow("a screen the main window fills")
        << QRect(0, 0, 800, 600) << std::vector<TPlacedWindow>{{QRect(0, 0, 800, 600), kTitle, false}}
        << QSize(800, 600) << QRect(0, 24, 700, 525);
}

void SidePlacementTest::AnOwnWindowStandsClearOfTheTitleBars() {
    QFETCH(QRect, screen);
    QFETCH(std::vector<TPlacedWindow>, others);
    QFETCH(QSize, frame);
    QFETCH(QRect, expected);
    const QRect &main = others.front().frame;
    const QPoint preferred(main.left(), main.top() + kTitle + 4);
    QCOMPARE(OwnWindowFrame(frame, frame / 2, kTitle, screen, others, preferred), expected);
}

QTEST_MAIN(SidePlacementTest)
#include "SidePlacementTest.moc"
