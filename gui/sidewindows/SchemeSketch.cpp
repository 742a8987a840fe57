// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/sidewindows/SchemeSketch.h"

#include <QCoreApplication>
#include <QFont>
#include <QPen>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/models/CommonConditions.h"
#include "core/models/SatelliteLayout.h"

namespace {

constexpr double kUnit = kSketchPixelsPerMillimetre / 2.0;  // pixels per tooth number
constexpr int kMargin = 60;
constexpr int kCaptionHeight = 24;
const QColor kRowColours[2] = {QColor(20, 70, 170), QColor(20, 130, 60)};
const QColor kRejected(210, 0, 0);

QPointF Polar(QPointF centre, double radius, double degrees) {
    const double radians = qDegreesToRadians(degrees);
    return centre + QPointF(radius * std::cos(radians), -radius * std::sin(radians));
}

void Circle(QPainter &painter, QPointF centre, double radius) { painter.drawEllipse(centre, radius, radius); }

double OuterRadius(const TSchemeSketch &sketch) {
    const TToothNumbers &z = sketch.variant.Z;
    double outer = 20;
    for (int wheel = 1; wheel <= 5; ++wheel)
        outer = std::max<double>(outer, std::abs(z[wheel]) + kTipAddendum);
    if (const std::optional<TSatelliteLayout> layout = SatelliteLayoutOf(sketch.scheme, z)) {
        for (int k = 0; k < layout->rowCount; ++k) {
            const TSatelliteRow &row = layout->rows[static_cast<size_t>(k)];
            outer = std::max<double>(
                outer, std::abs(row.centreDistance) + std::abs(z[row.satellite]) + kTipAddendum);
        }
    }
    return outer * kUnit;
}

// The angle of satellite j of a row: the first row's first satellite straight up, the satellites of
// a meshing pair's second row turned by the pair's angle.
double SatelliteAngle(const TSatelliteLayout &layout, const TToothNumbers &z, int row, int j, uint8_t nw) {
    double angle = 90.0 + 360.0 * j / std::max<int>(nw, 1);
    if (row == 1 && layout.meshingPairs) {
        const int64_t c = int64_t{z[layout.rows[0].satellite]} + z[layout.rows[1].satellite];
        const std::optional<TPairGeometry> pair =
            PairGeometry(layout.rows[0].centreDistance, layout.rows[1].centreDistance, c, nw);
        angle -= pair ? qRadiansToDegrees(static_cast<double>(pair->gamma)) : 180.0 / std::max<int>(nw, 1);
    }
    return angle;
}

QString Number(long double value) {
    return QString::number(static_cast<double>(value), 'f', 1).replace('.', ',');
}

void PaintRow(QPainter &painter, QPointF centre, const TSatelliteLayout &layout, int k,
              const TSchemeSketch &sketch) {
    const TSatelliteRow &row = layout.rows[static_cast<size_t>(k)];
    const TToothNumbers &z = sketch.variant.Z;
    const uint8_t nw = sketch.variant.nw;
    const QColor colour = kRowColours[k];
    const Qt::PenStyle style = k == 0 ? Qt::SolidLine : Qt::DashLine;
    painter.setBrush(Qt::NoBrush);
    for (const TCentralWheel &central : row.central) {
        if (central.wheel == 0) continue;
        painter.setPen(QPen(colour, central.internal ? 2.5 : 1.8, style));
        const double radius = std::abs(z[central.wheel]) * kUnit;
        Circle(painter, centre, radius);
        painter.drawText(
            Polar(centre, radius + (central.internal ? 6 : -4), 225.0 + 20 * k + 15 * central.wheel) +
                QPointF(-16, 4),
            QStringLiteral("Z%1=%2").arg(central.wheel).arg(z[central.wheel]));
    }
    // The carrier's orbit: the centres of the row's satellites.
    painter.setPen(QPen(Qt::gray, 1, Qt::DashDotLine));
    const double orbit = std::abs(row.centreDistance) * kUnit;
    Circle(painter, centre, orbit);
    for (int j = 0; j < nw; ++j) {
        const QPointF at = Polar(centre, orbit, SatelliteAngle(layout, z, k, j, nw));
        painter.setPen(QPen(colour, 1.5, style));
        Circle(painter, at, std::abs(z[row.satellite]) * kUnit);
        painter.setPen(QPen(colour, 0.8, Qt::DotLine));
        Circle(painter, at, (std::abs(z[row.satellite]) + kTipAddendum) * kUnit);
        painter.setPen(QPen(Qt::gray, 1, Qt::DashDotLine));
        painter.drawLine(centre, at);
        if (j == 0) {
            painter.setPen(colour);
            painter.drawText(at + QPointF(-16, 4),
                             QStringLiteral("Z%1=%2").arg(row.satellite).arg(z[row.satellite]));
        }
    }
    if (nw < 2) return;
    // The gap between the first two satellites' tips, written between them.
    const bool passes = NeighbourTest(z[row.satellite], row.centreDistance, nw, sketch.halfGap);
    painter.setPen(passes ? QColor(Qt::black) : kRejected);
    const double between = SatelliteAngle(layout, z, k, 0, nw) + 180.0 / nw;
    painter.drawText(
        Polar(centre, orbit + 4, between) + QPointF(-30, 4),
        QCoreApplication::translate("SchemeSketch", "зазор %1").arg(Number(RowTipGap(row, z, nw))));
}

void PaintPairGap(QPainter &painter, const TSatelliteLayout &layout, const TSchemeSketch &sketch) {
    const TToothNumbers &z = sketch.variant.Z;
    const uint8_t nw = sketch.variant.nw;
    const int64_t c = int64_t{z[layout.rows[0].satellite]} + z[layout.rows[1].satellite];
    const bool passes = PairNeighbourTest(layout.rows[0].centreDistance, layout.rows[1].centreDistance, c, nw,
                                          sketch.halfGap);
    const std::optional<long double> gap = PairTipGap(layout, z, nw);
    painter.setPen(passes ? QColor(Qt::black) : kRejected);
    painter.drawText(
        QPointF(8, kCaptionHeight + 32),
        gap ? QCoreApplication::translate("SchemeSketch", "зазор между парами %1").arg(Number(*gap))
            : QCoreApplication::translate("SchemeSketch", "пары не зацепляются"));
}

}  // namespace

QSize SketchSize(const TSchemeSketch &sketch) {
    const int side = static_cast<int>(2 * OuterRadius(sketch)) + 2 * kMargin;
    return QSize(side, side + kCaptionHeight);
}

void PaintSchemeSketch(QPainter &painter, const TSchemeSketch &sketch) {
    const QSize size = SketchSize(sketch);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    painter.setPen(Qt::black);
    painter.drawText(QPointF(8, 16), sketch.caption);
    painter.drawText(
        QPointF(8, kCaptionHeight + 16),
        QStringLiteral("nw = %1, Zaz = %2, m = 1").arg(sketch.variant.nw).arg(2.0 * sketch.halfGap));
    const std::optional<TSatelliteLayout> layout = SatelliteLayoutOf(sketch.scheme, sketch.variant.Z);
    if (!layout) return;
    const QPointF centre(size.width() / 2.0, kCaptionHeight + (size.height() - kCaptionHeight) / 2.0);
    for (int k = 0; k < layout->rowCount; ++k) PaintRow(painter, centre, *layout, k, sketch);
    if (layout->meshingPairs && sketch.variant.nw >= 1) PaintPairGap(painter, *layout, sketch);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(centre + QPointF(-6, 0), centre + QPointF(6, 0));
    painter.drawLine(centre + QPointF(0, -6), centre + QPointF(0, 6));
}

QImage SchemeSketchImage(const TSchemeSketch &sketch) {
    QImage image(SketchSize(sketch), QImage::Format_RGB32);
    QPainter painter(&image);
    PaintSchemeSketch(painter, sketch);
    return image;
}
