// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/ToolImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>

namespace {

using TDrawing = std::function<void(QPainter &)>;

const QColor kInk(40, 40, 40);

void DrawFloppy(QPainter &p) {
    p.setPen(QPen(QColor(20, 50, 110), 1));
    p.setBrush(QColor(50, 100, 190));
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 1.5, 9, 6));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
    p.fillRect(QRectF(9, 11, 2, 3), QColor(20, 50, 110));
}

void DrawOpen(QPainter &p) {
    p.setPen(QPen(QColor(140, 100, 20), 1));
    p.setBrush(QColor(240, 200, 90));
    p.drawPolygon(QPolygonF({QPointF(1.5, 3.5), QPointF(6.5, 3.5), QPointF(7.5, 5.5), QPointF(13.5, 5.5),
                             QPointF(13.5, 13.5), QPointF(1.5, 13.5)}));
    p.setBrush(QColor(250, 225, 130));
    p.drawPolygon(
        QPolygonF({QPointF(3.5, 7.5), QPointF(15.5, 7.5), QPointF(13.5, 13.5), QPointF(1.5, 13.5)}));
}

void DrawDocument(QPainter &p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(2.5, 0.5), QPointF(10.5, 0.5), QPointF(13.5, 3.5), QPointF(13.5, 15.5),
                             QPointF(2.5, 15.5)}));
    p.setPen(QPen(QColor(60, 110, 200), 1));
    for (int y = 5; y <= 13; y += 2) p.drawLine(QPointF(4.5, y + 0.5), QPointF(11.5, y + 0.5));
}

void DrawExit(QPainter &p) {
    p.setPen(QPen(QColor(90, 60, 30), 1));
    p.setBrush(QColor(170, 120, 70));
    p.drawRect(QRectF(1.5, 1.5, 8, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 30, 30));
    p.drawPolygon(QPolygonF({QPointF(7, 6), QPointF(11, 6), QPointF(11, 3.5), QPointF(15.5, 8),
                             QPointF(11, 12.5), QPointF(11, 10), QPointF(7, 10)}));
}

void DrawFont(QPainter &p) {
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(15);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(30, 30, 140));
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("A"));
}

void DrawStart(QPainter &p) {
    p.setPen(QPen(QColor(20, 110, 20), 1));
    p.setBrush(QColor(60, 180, 60));
    p.drawPolygon(QPolygonF({QPointF(3.5, 1.5), QPointF(14.5, 8), QPointF(3.5, 14.5)}));
}

void DrawStop(QPainter &p) {
    p.setPen(QPen(QColor(130, 20, 20), 1));
    p.setBrush(QColor(215, 45, 45));
    p.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 1.5, 1.5);
}

void DrawPlanetary(QPainter &p, double centre, double scale) {
    const QColor steel(60, 90, 140);
    p.setPen(QPen(steel, 1.0 * scale));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(centre, centre), 7.0 * scale, 7.0 * scale);
    p.setBrush(QColor(120, 160, 215));
    p.drawEllipse(QPointF(centre, centre), 2.2 * scale, 2.2 * scale);
    p.setBrush(QColor(235, 180, 60));
    for (int k = 0; k < 3; ++k) {
        const double angle = -std::numbers::pi / 2 + k * 2 * std::numbers::pi / 3;
        p.drawEllipse(QPointF(centre + 4.6 * scale * std::cos(angle), centre + 4.6 * scale * std::sin(angle)),
                      2.3 * scale, 2.3 * scale);
    }
}

void DrawCheckMark(QPainter &p) {
    p.setPen(QPen(QColor(20, 140, 40), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(8.5, 11.5), QPointF(11, 14), QPointF(15, 8.5)}));
}

void DrawCheckNumber(QPainter &p) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kInk);
    p.drawText(QRect(0, 0, 11, 12), Qt::AlignCenter, QStringLiteral("#"));
    DrawCheckMark(p);
}

void DrawGear(QPainter &p, QPointF centre, double radius, int teeth) {
    QPainterPath outline;
    for (int k = 0; k < 2 * teeth; ++k) {
        const double a0 = k * std::numbers::pi / teeth;
        const double a1 = (k + 1) * std::numbers::pi / teeth;
        const double r = (k % 2 == 0) ? radius : radius * 0.72;
        const QPointF from = centre + QPointF(r * std::cos(a0), r * std::sin(a0));
        const QPointF to = centre + QPointF(r * std::cos(a1), r * std::sin(a1));
        if (k == 0)
            outline.moveTo(from);
        else
            outline.lineTo(from);
        outline.lineTo(to);
    }
    outline.closeSubpath();
    p.setPen(QPen(QColor(70, 70, 80), 1));
    p.setBrush(QColor(160, 165, 175));
    p.drawPath(outline);
    p.setBrush(Qt::white);
    p.drawEllipse(centre, radius * 0.25, radius * 0.25);
}

void DrawCheckTeeth(QPainter &p) {
    DrawGear(p, QPointF(6.5, 6.5), 6.0, 8);
    DrawCheckMark(p);
}

const std::array<TDrawing, kToolImageCount> &Drawings() {
    static const std::array<TDrawing, kToolImageCount> drawings{
        DrawFloppy,      DrawOpen,      DrawDocument, DrawExit,
        DrawFont,        DrawStart,     DrawStop,     [](QPainter &p) { DrawPlanetary(p, 8.0, 1.0); },
        DrawCheckNumber, DrawCheckTeeth};
    return drawings;
}

// The normal images are the hot ones with their colours washed out towards grey.
QImage Muted(QImage image) {
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            const int grey = qGray(pixel);
            const auto mix = [grey](int channel) { return (channel * 2 + grey * 3) / 5; };
            line[x] = qRgba(mix(qRed(pixel)), mix(qGreen(pixel)), mix(qBlue(pixel)), qAlpha(pixel));
        }
    }
    return image;
}

}  // namespace

QImage HotToolImage(int index) {
    if (index < 0 || index >= kToolImageCount) throw std::out_of_range("tool image index");
    QImage image(kToolImageSize, kToolImageSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    Drawings()[index](painter);
    return image;
}

QImage NormalToolImage(int index) { return Muted(HotToolImage(index)); }

QIcon ToolButtonIcon(int index) {
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(NormalToolImage(index)), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(HotToolImage(index)), QIcon::Active);
    return icon;
}

QIcon MenuItemIcon(int index) { return QIcon(QPixmap::fromImage(HotToolImage(index))); }

QImage EmblemImage(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double scale = size / 16.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(235, 240, 248));
    painter.drawEllipse(QPointF(size / 2.0, size / 2.0), 7.8 * scale, 7.8 * scale);
    DrawPlanetary(painter, size / 2.0, scale);
    return image;
}

QIcon ApplicationIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64}) icon.addPixmap(QPixmap::fromImage(EmblemImage(size)));
    return icon;
}
