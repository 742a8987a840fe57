// SPDX-License-Identifier: GPL-3.0-or-later
// The view window and the scheme-1 sketch: the window's frame, the geometry of the worked example
// measured on the rendered picture, nw = 1, a row of another scheme, and closing the window.
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <numbers>

#include "gui/sidewindows/Viewport.h"

namespace {

constexpr int kDarkLimit = 128;

bool IsDark(const QImage &image, int x, int y) {
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
           qGray(image.pixel(x, y)) < kDarkLimit;
}

// A dark pixel within one pixel of the point.
bool DarkNear(const QImage &image, double x, double y) {
    const int cx = static_cast<int>(std::lround(x));
    const int cy = static_cast<int>(std::lround(y));
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (IsDark(image, cx + dx, cy + dy)) {
                return true;
            }
        }
    }
    return false;
}

QPointF AtAngle(QPointF centre, double distance, double degrees) {
    const double theta = -degrees * std::numbers::pi / 180.0;
    return centre + QPointF(distance * std::cos(theta), distance * std::sin(theta));
}

// The share of points of a circle, taken every 2 degrees, that have a dark pixel near them.
double CircleCoverage(const QImage &image, QPointF centre, double radius) {
    int dark = 0;
    constexpr int kSamples = 180;
    for (int i = 0; i < kSamples; ++i) {
        const QPointF point = AtAngle(centre, radius, i * 2.0);
        dark += DarkNear(image, point.x(), point.y()) ? 1 : 0;
    }
    return static_cast<double>(dark) / kSamples;
}

// Dark pixels within 1.5 pixels of a radial segment from distance `from` to `to`.
int DarkOnRay(const QImage &image, QPointF centre, double degrees, int from, int to) {
    const QPointF direction = AtAngle(QPointF(0, 0), 1, degrees);
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QPointF offset = QPointF(x, y) - centre;
            const double along = offset.x() * direction.x() + offset.y() * direction.y();
            const double across = offset.x() * direction.y() - offset.y() * direction.x();
            if (along >= from && along <= to && std::abs(across) <= 1.5 && IsDark(image, x, y)) {
                ++dark;
            }
        }
    }
    return dark;
}

int DarkCount(const QImage &image) {
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            dark += IsDark(image, x, y) ? 1 : 0;
        }
    }
    return dark;
}

TGearVariant Variant(int z1, int z2, int z3, int nw) {
    TGearVariant variant;
    variant.Z[1] = z1;
    variant.Z[2] = z2;
    variant.Z[3] = z3;
    variant.nw = static_cast<uint8_t>(nw);
    return variant;
}

const QPointF kCentre(120, 120);

}  // namespace

class ViewportTest : public QObject {
    Q_OBJECT

  private slots:
    void StartsAsAnEmptyToolWindow();
    void ShownWithItsFrameAtItsPlace();
    void WorkedExampleHasItsPictureSize();
    void WorkedExampleDrawsSunRingAndOutlines();
    void SatellitesStandAt45_165_285();
    void CentreLinesRunToTwentyPixelsFromTheEdge();
    void SeveralSatellitesDrawOrbitAndRadialLines();
    void OneSatelliteDrawsNoOrbitAndNoRadialLine();
    void DrawAxisLineReachesTenPixelsBeyondBothEnds();
    void PitchCircleIsDashDotAndOutlineSolid();
    void RowOfAnotherSchemeChangesOnlyTheCaption();
    void ClosingHidesAndSignals();
    void SavePicture();
};

void ViewportTest::StartsAsAnEmptyToolWindow() {
    TViewport viewport;
    QCOMPARE(viewport.windowTitle(), QString("View"));
    QVERIFY(viewport.windowFlags().testFlag(Qt::Tool));
    QVERIFY(viewport.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(viewport.size(), QSize(233, 232));
    QCOMPARE(viewport.pos(), QPoint(519, 203));
    QVERIFY(viewport.Picture().isNull());
    QVERIFY(!viewport.isVisible());
}

// The place is that of the whole window, its frame included, as for the other windows.
void ViewportTest::ShownWithItsFrameAtItsPlace() {
    TViewport viewport;
    viewport.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewport));
    QVERIFY(viewport.frameGeometry().width() > viewport.width());
    QCOMPARE(viewport.frameGeometry().topLeft(), QPoint(519, 203));
    QCOMPARE(viewport.size(), QSize(233, 232));
}

void ViewportTest::WorkedExampleHasItsPictureSize() {
    TViewport viewport;
    DrawSketchScheme1(Variant(20, 80, 30, 3), viewport);
    QCOMPARE(viewport.Picture().size(), QSize(240, 240));
    QCOMPARE(viewport.size(), QSize(240, 240));
    const QImage picture = viewport.Picture();
    QCOMPARE(picture.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(picture.pixelColor(239, 239), QColor(Qt::white));
    // Another size follows the ring: c = Z2 + 40.
    DrawSketchScheme1(Variant(17, 61, 22, 3), viewport);
    QCOMPARE(viewport.Picture().size(), QSize(202, 202));
    QCOMPARE(viewport.size(), QSize(202, 202));
}

void ViewportTest::WorkedExampleDrawsSunRingAndOutlines() {
    const QImage picture = SketchScheme1(Variant(20, 80, 30, 3));
    // Solid outlines: the sun at 25, the ring at 75 and 95, closed all round.
    QVERIFY(CircleCoverage(picture, kCentre, 25) > 0.97);
    QVERIFY(CircleCoverage(picture, kCentre, 75) > 0.97);
    QVERIFY(CircleCoverage(picture, kCentre, 95) > 0.97);
    // The outlines are 2 pixels wide: the ring's outer circle straight up at 95 from the centre.
    QVERIFY(IsDark(picture, 120 + 7, 120 - 95) || IsDark(picture, 127, 26));
    int thickness = 0;
    for (int y = 20; y <= 30; ++y) {
        thickness += IsDark(picture, 150, y) ? 1 : 0;
    }
    QVERIFY2(thickness >= 2 && thickness <= 3, qPrintable(QString::number(thickness)));
    // The pitch circles: the sun at 20 and the ring at 80.
    QVERIFY(CircleCoverage(picture, kCentre, 20) > 0.9);
    QVERIFY(CircleCoverage(picture, kCentre, 80) > 0.9);
    // Nothing beyond the ring's outline but the centre lines.
    QVERIFY(CircleCoverage(picture, kCentre, 105) <= 4.0 / 180);
    // Unfilled: between the sun's outline and the satellites' orbit the picture is white off the lines.
    QVERIFY(!IsDark(picture, 120 + 30, 120 + 30));
}

void ViewportTest::SatellitesStandAt45_165_285() {
    const QImage picture = SketchScheme1(Variant(20, 80, 30, 3));
    for (double angle : {45.0, 165.0, 285.0}) {
        const QPointF centre = AtAngle(kCentre, 50, angle);
        QVERIFY2(CircleCoverage(picture, centre, 35) > 0.9, qPrintable(QString::number(angle)));
    }
    for (double angle : {0.0, 105.0, 225.0}) {
        const QPointF centre = AtAngle(kCentre, 50, angle);
        QVERIFY2(CircleCoverage(picture, centre, 35) < 0.85, qPrintable(QString::number(angle)));
    }
}

void ViewportTest::CentreLinesRunToTwentyPixelsFromTheEdge() {
    const QImage picture = SketchScheme1(Variant(20, 80, 30, 3));
    auto darkInColumn = [&](int x, int from, int to) {
        int dark = 0;
        for (int y = from; y <= to; ++y) {
            dark += IsDark(picture, x, y) ? 1 : 0;
        }
        return dark;
    };
    auto darkInRow = [&](int y, int from, int to) {
        int dark = 0;
        for (int x = from; x <= to; ++x) {
            dark += IsDark(picture, x, y) ? 1 : 0;
        }
        return dark;
    };
    // Vertical: from y = 220 to y = 20 at x = 120, nothing beyond; dash-dot between the ring's circles.
    QCOMPARE(darkInColumn(120, 0, 19), 0);
    QCOMPARE(darkInColumn(120, 221, 239), 0);
    QVERIFY(darkInColumn(120, 20, 24) > 0);
    QVERIFY(darkInColumn(120, 216, 220) > 0);
    const int broken = darkInColumn(120, 27, 43);
    QVERIFY2(broken > 5 && broken < 17, qPrintable(QString::number(broken)));
    // Horizontal: from x = 220 to x = 20 at y = 120.
    QCOMPARE(darkInRow(120, 0, 19), 0);
    QCOMPARE(darkInRow(120, 221, 239), 0);
    QVERIFY(darkInRow(120, 20, 24) > 0);
    QVERIFY(darkInRow(120, 216, 220) > 0);
    // The short line one orbit radius below the centre: y = 170, x from 170 down to 70.
    QVERIFY(darkInRow(170, 166, 170) > 0);
    QVERIFY(darkInRow(170, 70, 74) > 0);
    QCOMPARE(darkInRow(170, 171, 173), 0);
}

void ViewportTest::SeveralSatellitesDrawOrbitAndRadialLines() {
    const QImage picture = SketchScheme1(Variant(20, 80, 30, 3));
    // The orbit circle at 50, dash-dot, where no satellite lies (around 105 and 225 degrees).
    int orbitDark = 0;
    for (double angle = 95; angle <= 115; angle += 1) {
        const QPointF point = AtAngle(kCentre, 50, angle);
        orbitDark += IsDark(picture, static_cast<int>(std::lround(point.x())),
                            static_cast<int>(std::lround(point.y())));
    }
    QVERIFY2(orbitDark > 3 && orbitDark < 21, qPrintable(QString::number(orbitDark)));
    // Radial lines to each satellite, between the sun's outline and the satellite's pitch circle.
    for (double angle : {45.0, 165.0, 285.0}) {
        QVERIFY2(DarkOnRay(picture, kCentre, angle, 28, 44) >= 6, qPrintable(QString::number(angle)));
    }
    QCOMPARE(DarkOnRay(picture, kCentre, 105, 28, 44), 0);
}

void ViewportTest::OneSatelliteDrawsNoOrbitAndNoRadialLine() {
    const QImage picture = SketchScheme1(Variant(20, 80, 30, 1));
    QVERIFY(CircleCoverage(picture, AtAngle(kCentre, 50, 45), 35) > 0.9);
    QVERIFY(CircleCoverage(picture, AtAngle(kCentre, 50, 165), 35) < 0.5);
    int orbitDark = 0;
    for (double angle = 120; angle <= 340; angle += 1) {
        const QPointF point = AtAngle(kCentre, 50, angle);
        const int x = static_cast<int>(std::lround(point.x()));
        const int y = static_cast<int>(std::lround(point.y()));
        const bool onCentreLine = std::abs(x - 120) <= 1 || std::abs(y - 120) <= 1 || std::abs(y - 170) <= 1;
        orbitDark += !onCentreLine && IsDark(picture, x, y) ? 1 : 0;
    }
    QCOMPARE(orbitDark, 0);
    QCOMPARE(DarkOnRay(picture, kCentre, 45, 28, 44), 0);
}

void ViewportTest::DrawAxisLineReachesTenPixelsBeyondBothEnds() {
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter canvas(&picture);
        canvas.setPen(QPen(Qt::black, 1));
        DrawAxisLine(canvas, 50, 50, 100, 0);
    }
    int first = -1;
    int last = -1;
    for (int x = 0; x < picture.width(); ++x) {
        if (IsDark(picture, x, 50)) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    QCOMPARE(first, 40);
    QVERIFY2(last >= 155 && last <= 160, qPrintable(QString::number(last)));
    for (int x = 0; x < picture.width(); ++x) {
        QVERIFY(!IsDark(picture, x, 45));
    }
}

// Drawn alone on a blank canvas, a pitch circle (no outline kind) covers about 5 of every 9 pixels
// that the same circle drawn solid covers; the outline of kind 1 is solid and twice as wide.
void ViewportTest::PitchCircleIsDashDotAndOutlineSolid() {
    auto draw = [](auto paint) {
        QImage picture(200, 200, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter canvas(&picture);
        canvas.setPen(QPen(Qt::black));
        paint(canvas);
        canvas.end();
        return DarkCount(picture);
    };
    const int pitchOnly =
        draw([](QPainter &canvas) { DrawWheel(canvas, 100, 100, 60, 0, 0, 0, 1, Qt::NoBrush); });
    const int solid = draw([](QPainter &canvas) {
        canvas.setPen(QPen(Qt::black, 1));
        DrawWheelCircle(canvas, Qt::NoBrush, 100, 100, 60, 0, 0);
    });
    const double share = static_cast<double>(pitchOnly) / solid;
    QVERIFY2(share > 0.4 && share < 0.75, qPrintable(QString::number(share)));
    const int withOutline = draw(
        [](QPainter &canvas) { DrawWheel(canvas, 100, 100, 60, 0, 0, kOutlineExternal, 1, Qt::NoBrush); });
    const int wide = draw([](QPainter &canvas) {
        canvas.setPen(QPen(Qt::black, 2));
        DrawWheelCircle(canvas, Qt::NoBrush, 100, 100, 65, 0, 0);
    });
    QCOMPARE(withOutline - pitchOnly, wide);
    QCOMPARE(
        draw([](QPainter &canvas) { DrawWheel(canvas, 100, 100, 60, 0, 0, kOutlineRing, 0, Qt::NoBrush); }),
        0);
}

void ViewportTest::RowOfAnotherSchemeChangesOnlyTheCaption() {
    TViewport viewport;
    viewport.ShowRow("17", Variant(20, 80, 30, 3));
    QCOMPARE(viewport.windowTitle(), QString("View № 17"));
    const QImage sketch = viewport.Picture();
    QCOMPARE(sketch.size(), QSize(240, 240));
    viewport.ShowRow("402", std::nullopt);
    QCOMPARE(viewport.windowTitle(), QString("View № 402"));
    QCOMPARE(viewport.Picture(), sketch);
    QCOMPARE(viewport.size(), QSize(240, 240));
}

void ViewportTest::ClosingHidesAndSignals() {
    QWidget owner;
    auto *viewport = new TViewport(&owner);
    QPointer<TViewport> alive(viewport);
    QSignalSpy closed(viewport, &TViewport::closed);
    viewport->ShowRow("5", Variant(20, 80, 30, 3));
    viewport->show();
    QVERIFY(QTest::qWaitForWindowExposed(viewport));
    QVERIFY(viewport->close());
    QCOMPARE(closed.count(), 1);
    QVERIFY(alive);
    QVERIFY(!viewport->isVisible());
    viewport->show();
    QCOMPARE(viewport->Picture().size(), QSize(240, 240));
}

// With TROBIX_SCREENSHOT_DIR set, writes the sketch of the worked example.
void ViewportTest::SavePicture() {
    const QString folder = qEnvironmentVariable("TROBIX_SCREENSHOT_DIR");
    if (folder.isEmpty()) {
        QSKIP("TROBIX_SCREENSHOT_DIR is not set");
    }
    TViewport viewport;
    viewport.ShowRow("1", Variant(20, 80, 30, 3));
    viewport.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewport));
    QVERIFY(viewport.grab().save(folder + "/sketch.png"));
}

QTEST_MAIN(ViewportTest)
#include "ViewportTest.moc"
