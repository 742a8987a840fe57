// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the emblem of the About window: four meshing spur gears in green, yellow, blue and red on
// white, 303 x 392 pixels, true colour. Usage: EmblemGenerator OUTPUT.png
//
// The gears share one module, so two gears mesh when their centres lie their two pitch radii
// apart; each gear after the first is turned so that a tooth of its neighbour sits in its gap.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

constexpr int kWidth = 303;
constexpr int kHeight = 392;
constexpr double kModule = 6.6;
constexpr double kPi = std::numbers::pi;

struct TGear {
    int teeth;
    QColor colour;
    double meshDirection;  // degrees, from the previous gear's centre to this one's
    QPointF centre;
    double rotation = 0;  // radians
};

double PitchRadius(int teeth) { return kModule * teeth / 2.0; }

QPointF Polar(const QPointF &centre, double radius, double angle) {
    return centre + QPointF(radius * std::cos(angle), -radius * std::sin(angle));
}

// The outline: for every tooth a flank up from the root circle, the tip land, a flank down.
QPolygonF GearOutline(const TGear &gear) {
    const double pitch = PitchRadius(gear.teeth);
    const double tip = pitch + kModule;
    const double root = pitch - 1.25 * kModule;
    const double step = 2 * kPi / gear.teeth;
    QPolygonF outline;
    for (int tooth = 0; tooth < gear.teeth; ++tooth) {
        const double middle = gear.rotation + tooth * step;
        outline << Polar(gear.centre, root, middle - 0.31 * step)
                << Polar(gear.centre, pitch, middle - 0.25 * step)
                << Polar(gear.centre, tip, middle - 0.14 * step)
                << Polar(gear.centre, tip, middle + 0.14 * step)
                << Polar(gear.centre, pitch, middle + 0.25 * step)
                << Polar(gear.centre, root, middle + 0.31 * step)
                << Polar(gear.centre, root, middle + 0.69 * step);
    }
    return outline;
}

// The body with a bore and, on the larger gears, four round lightening holes.
QPainterPath GearBody(const TGear &gear) {
    QPainterPath body;
    body.addPolygon(GearOutline(gear));
    body.closeSubpath();
    const double pitch = PitchRadius(gear.teeth);
    const double bore = std::max(6.0, pitch * 0.18);
    body.addEllipse(gear.centre, bore, bore);
    if (gear.teeth >= 16) {
        const double holeRadius = pitch * 0.17;
        for (int hole = 0; hole < 4; ++hole) {
            const QPointF at = Polar(gear.centre, pitch * 0.52, gear.rotation + kPi / 4 + hole * kPi / 2);
            body.addEllipse(at, holeRadius, holeRadius);
        }
    }
    body.setFillRule(Qt::OddEvenFill);
    return body;
}

// Places each gear against the previous one and turns it into mesh.
void PlaceGears(std::vector<TGear> &gears, QPointF firstCentre) {
    gears[0].centre = firstCentre;
    for (size_t i = 1; i < gears.size(); ++i) {
        const TGear &previous = gears[i - 1];
        TGear &gear = gears[i];
        const double direction = gear.meshDirection * kPi / 180.0;
        gear.centre =
            Polar(previous.centre, PitchRadius(previous.teeth) + PitchRadius(gear.teeth), direction);
        const double ratio = static_cast<double>(previous.teeth) / gear.teeth;
        gear.rotation = direction + kPi - ratio * (direction - previous.rotation) + kPi / gear.teeth;
    }
}

// Moves the group so that its bounding box lies in the middle of the picture.
void CentreGears(std::vector<TGear> &gears) {
    QRectF bounds;
    for (const TGear &gear : gears) {
        const double tip = PitchRadius(gear.teeth) + kModule;
        bounds |= QRectF(gear.centre - QPointF(tip, tip), gear.centre + QPointF(tip, tip));
    }
    const QPointF shift = QPointF(kWidth / 2.0, kHeight / 2.0) - bounds.center();
    for (TGear &gear : gears) {
        gear.centre += shift;
    }
}

void DrawGear(QPainter &painter, const TGear &gear) {
    painter.setPen(QPen(gear.colour.darker(160), 2.0));
    painter.setBrush(gear.colour);
    painter.drawPath(GearBody(gear));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(gear.colour.darker(130), 1.0));
    const double hub = PitchRadius(gear.teeth) * 0.3;
    painter.drawEllipse(gear.centre, hub, hub);
}

QImage DrawEmblem() {
    std::vector<TGear> gears = {
        {20, QColor(46, 160, 67), 0, {}},
        {13, QColor(245, 200, 20), -60, {}},
        {17, QColor(40, 100, 215), -125, {}},
        {12, QColor(215, 45, 45), -50, {}},
    };
    PlaceGears(gears, QPointF(0, 0));
    CentreGears(gears);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const TGear &gear : gears) {
        DrawGear(painter, gear);
    }
    return image;
}

}  // namespace

int main(int argc, char *argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    if (!DrawEmblem().save(argv[1], "PNG")) {
        std::fprintf(stderr, "Cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
