// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/sidewindows/Viewport.h"
#include "gui/sidewindows/PictureFile.h"
#include "gui/widgets/AtomicFileDevice.h"
#include "gui/widgets/GuiErrorReport.h"
#include "gui/widgets/WindowFrames.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QSvgGenerator>

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPen>
#include <QScreen>
#include <cmath>
#include <numbers>

namespace {

// Shows the picture of a table row in a small tool window and exports it as PNG or SVG. Pictures
// come from two sources: the scheme-1 drawing made here with whole-pixel geometry, and the
// to-scale sketch painted elsewhere. Both pass through SetPicture, which stores the image, fits
// the window to the screen and forgets the previous sketch. PNG export needs just the image, while
// SVG export repaints the remembered sketch and so is available only after ShowSchemeSketch.
constexpr int kInitialLeft = 519;
constexpr int kInitialTop = 203;
constexpr int kInitialWidth = 233;
constexpr int kInitialHeight = 232;
constexpr int kPictureMargin = 40;
constexpr int kCentreLineOverhang = 20;
constexpr long double kAxisOverhang = 10.0L;
constexpr int kRoomForFrame = 32;  // a frame's caption and borders, before the frame is known

// The direction of an angle in degrees: negated, so that angles run counter-clockwise on screen.
long double Theta(float angle) {
    return -static_cast<long double>(angle) * std::numbers::pi_v<long double> / 180.0L;
}

// Cuts towards zero, so 51.7 becomes 51 and -2.7 becomes -2.
int Trunc(long double value) { return static_cast<int>(std::trunc(value)); }

// Changes a copy of the current pen, so its colour is kept.
void SetPen(QPainter &canvas, Qt::PenStyle style, int width) {
    QPen pen = canvas.pen();
    pen.setStyle(style);
    pen.setWidth(width);
    canvas.setPen(pen);
}

// One pixel stands for one tooth of radius. An external wheel of 20 gets a circle of 25; a ring of
// 60 gets 55 and 75. Any other kind draws nothing.
void DrawOutline(QPainter &canvas, int x, int y, int z, int orbitRadius, float angle, int outlineKind,
                 Qt::BrushStyle brushStyle) {
    if (outlineKind == kOutlineExternal) {
        DrawWheelCircle(canvas, brushStyle, x, y, z + 5, orbitRadius, angle);
    } else if (outlineKind == kOutlineRing) {
        DrawWheelCircle(canvas, brushStyle, x, y, z - 5, orbitRadius, angle);
        DrawWheelCircle(canvas, brushStyle, x, y, z + 15, orbitRadius, angle);
    }
}

// Draws a cross through the centre and a horizontal line one orbit radius below it. For 20, 60, 20
// and c = 100 the cross runs from 20 to 180, and the lower line lies at 140, from 60 to 140.
void DrawCentreLines(QPainter &canvas, int c, const TGearVariant &variant) {
    const int z1 = variant.Z[1];
    const int z2 = variant.Z[2];
    const int z3 = variant.Z[3];
    SetPen(canvas, Qt::DashDotLine, 1);
    canvas.drawLine(c, c + z2 + kCentreLineOverhang, c, c - z2 - kCentreLineOverhang);
    canvas.drawLine(c + z2 + kCentreLineOverhang, c, c - z2 - kCentreLineOverhang, c);
    const int orbitY = c + z1 + z3;
    canvas.drawLine(c + z3 + kCentreLineOverhang, orbitY, c - z3 - kCentreLineOverhang, orbitY);
}

}  // namespace

TViewport::TViewport(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), Image1(new QLabel(this)) {
    setObjectName("Viewport");
    setWindowTitle("View");
    KeepFrameButtons(*this, TFrameButtons::CloseOnly, true);
    Image1->setObjectName("Image1");
    // SetPicture relies on this: it shrinks only the label, and the label scales the full pixmap
    // to fit.
    Image1->setScaledContents(true);
    Image1->setGeometry(0, 0, kInitialWidth, kInitialHeight);
    // The place is the whole window's, frame included; the size is the client's.
    move(kInitialLeft, kInitialTop);
    resize(kInitialWidth, kInitialHeight);
}

// The title changes in any case; without a scheme-1 variant the picture stays as it was.
void TViewport::ShowRow(const QString &variantNumberText, const std::optional<TGearVariant> &scheme1Variant,
                        const QString &note) {
    setWindowTitle("View № " + variantNumberText + (note.isEmpty() ? QString() : " — " + note));
    if (scheme1Variant) {
        DrawSketchScheme1(*scheme1Variant, *this);
    }
}

QImage TViewport::Picture() const { return picture_; }

void TViewport::ShowSchemeSketch(const TSchemeSketch &sketch) {
    // SetPicture drops the remembered sketch, so it must run before the new one is stored, or SVG
    // export would be lost.
    SetPicture(SchemeSketchImage(sketch));
    sketch_ = sketch;
}

// Announces a real change only. The picture is not redrawn here; that is left to whoever listens.
void TViewport::SetNewDrawing(bool on) {
    if (newDrawing_ == on) return;
    newDrawing_ = on;
    emit drawingChanged();
}

bool TViewport::ExportPng(const QString &path) const {
    if (picture_.isNull()) return false;
    WriteImageFile(path, picture_, "png");
    return true;
}

bool TViewport::ExportSvg(const QString &path) const {
    if (!sketch_) return false;
    WriteSvgFile(path, SketchSize(*sketch_), windowTitle(), [this](QSvgGenerator &generator) {
        QPainter painter;
        if (!painter.begin(&generator)) return false;
        PaintSchemeSketch(painter, *sketch_);
        return painter.end();
    });
    return true;
}

void TViewport::contextMenuEvent(QContextMenuEvent *event) {
    QMenu menu(this);
    QAction *toggle = menu.addAction(tr("Чертёж в масштабе для схемы 1"));
    toggle->setCheckable(true);
    toggle->setChecked(newDrawing_);
    QAction *png = menu.addAction(tr("Сохранить PNG..."));
    QAction *svg = menu.addAction(tr("Сохранить SVG..."));
    png->setEnabled(!picture_.isNull());
    svg->setEnabled(sketch_.has_value());
    // A dismissed menu returns null, which matches none of the actions, so nothing happens.
    QAction *chosen = menu.exec(event->globalPos());
    if (chosen == toggle) {
        // The click has already toggled the action, so its state is the wanted one.
        SetNewDrawing(toggle->isChecked());
    } else if (chosen == png || chosen == svg) {
        const bool asSvg = chosen == svg;
        const QString path =
            ChoosePictureFile(this, windowTitle(), asSvg ? TPictureType::Svg : TPictureType::Png);
        if (!path.isEmpty()) RunGuarded([&] { asSvg ? ExportSvg(path) : ExportPng(path); });
    }
}

// The window takes the picture's size, shrunk to the screen where the picture is larger than it (the
// image stretches it to its size); the picture itself, and what the exports write, stay whole.
void TViewport::SetPicture(const QImage &picture) {
    // A picture set directly has no sketch behind it; keeping the old one would let SVG export
    // write a different drawing from the one shown.
    sketch_.reset();
    picture_ = picture;
    QSize shown = picture_.size();
    if (const QScreen *place = screen(); place != nullptr && !shown.isEmpty()) {
        // The frame can be measured only while the window is shown; before that at least 32 pixels
        // are reserved each way. On a free area of 1920 × 1080 that leaves 1888 × 1048, and a
        // picture of 2000 × 1000 is shown at 1888 × 944.
        const QSize margins = isVisible() ? frameGeometry().size() - size() : QSize(0, 0);
        const QSize room =
            place->availableGeometry().size() - margins.expandedTo(QSize(kRoomForFrame, kRoomForFrame));
        if (shown.width() > room.width() || shown.height() > room.height())
            shown.scale(room, Qt::KeepAspectRatio);
    }
    Image1->setPixmap(QPixmap::fromImage(picture_));
    Image1->setGeometry(0, 0, shown.width(), shown.height());
    setFixedSize(shown);
}

void TViewport::closeEvent(QCloseEvent *event) {
    QWidget::closeEvent(event);
    FormClose();
}

void TViewport::FormClose() {
    // Hidden first, so listeners of closed find the window already gone from the screen.
    hide();
    emit closed();
}

QImage SketchScheme1(const TGearVariant &variant) {
    // Half the picture's side. The ring's outer outline reaches Z[2] + 15, which leaves 25 pixels
    // to the edge.
    const int c = variant.Z[2] + kPictureMargin;
    QImage picture(2 * c, 2 * c, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter canvas(&picture);
    canvas.setPen(QPen(Qt::black));
    DrawWheel(canvas, c, c, variant.Z[1], 0, 0.0f, kOutlineExternal, 1, Qt::NoBrush);
    DrawWheel(canvas, c, c, variant.Z[2], 0, 0.0f, kOutlineRing, 1, Qt::NoBrush);
    // These wheels are centred Z[1] + Z[3] from the middle, where their circles touch that of
    // Z[1]; the first stands at 45 degrees.
    DrawWheel(canvas, c, c, variant.Z[3], variant.Z[1] + variant.Z[3], 45.0f, kOutlineExternal, variant.nw,
              Qt::NoBrush);
    DrawCentreLines(canvas, c, variant);
    return picture;
}

void DrawSketchScheme1(TGearVariant variant, TViewport &viewport) {
    viewport.SetPicture(SketchScheme1(variant));
}

// Draws count copies at equal steps: three from 45 degrees stand at 45, 165 and 285. Several
// copies also get their common orbit and an axis line each. A count of 0 skips the loop, and with
// it the division by count.
void DrawWheel(QPainter &canvas, int x, int y, int z, int orbitRadius, float startAngle, int outlineKind,
               uint8_t count, Qt::BrushStyle brushStyle) {
    canvas.setBrush(QBrush(Qt::black, brushStyle));
    float angle = startAngle;
    for (int copy = 0; copy < count; ++copy) {
        SetPen(canvas, Qt::DashDotLine, 1);
        DrawWheelCircle(canvas, brushStyle, x, y, z, orbitRadius, angle);
        if (count > 1) {
            DrawWheelCircle(canvas, brushStyle, x, y, orbitRadius, 0, angle);
            DrawAxisLine(canvas, x, y, orbitRadius + z, angle);
        }
        // The thin dash-dot pen served the circles above; the outlines need a solid one, and the
        // next copy sets the thin pen again.
        SetPen(canvas, Qt::SolidLine, 2);
        DrawOutline(canvas, x, y, z, orbitRadius, angle, outlineKind, brushStyle);
        // The angle is kept in single precision between the copies.
        angle = static_cast<float>(angle + 360.0L / count);
    }
}

// Each edge is cut to a whole pixel by itself. Centre 100, distance 40, 45 degrees and radius 20
// put the middle at about 128.3, 71.7, so the box runs from 108, 51 to 148, 91.
void DrawWheelCircle(QPainter &canvas, Qt::BrushStyle brushStyle, float x0, float y0, float radius,
                     float distance, float angle) {
    QBrush brush = canvas.brush();
    brush.setStyle(brushStyle);
    canvas.setBrush(brush);
    const long double theta = Theta(angle);
    const long double cx = x0 + distance * std::cos(theta);
    const long double cy = y0 + distance * std::sin(theta);
    const int left = Trunc(cx - radius);
    const int top = Trunc(cy - radius);
    const int right = Trunc(cx + radius);
    const int bottom = Trunc(cy + radius);
    canvas.drawEllipse(QRect(left, top, right - left, bottom - top));
}

// Starts 10 pixels behind the centre and ends 10 past the given length. From 100 with length 60 at
// angle 0 the line runs from 90 to 170. The pen's width is kept.
void DrawAxisLine(QPainter &canvas, float x0, float y0, float length, float angle) {
    SetPen(canvas, Qt::DashDotLine, canvas.pen().width());
    const long double theta = Theta(angle);
    const long double cosTheta = std::cos(theta);
    const long double sinTheta = std::sin(theta);
    const QPoint from(Trunc(x0 - kAxisOverhang * cosTheta), Trunc(y0 - kAxisOverhang * sinTheta));
    const long double reach = length + kAxisOverhang;
    const QPoint to(Trunc(x0 + reach * cosTheta), Trunc(y0 + reach * sinTheta));
    canvas.drawLine(from, to);
}
