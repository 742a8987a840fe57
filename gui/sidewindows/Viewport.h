// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The view window and the front-view sketch of a scheme-1 train: the sun gear, the ring gear and
// the satellites as circles at their true relative sizes, one tooth number being one pixel of
// pitch-circle radius, with dash-dot centre lines. Angles are in degrees and run counter-clockwise
// on the screen from the positive x direction (y grows downwards, so the angle is negated); every
// point is truncated toward zero, as the sketch was designed on an integer canvas.
#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "core/models/GearVariant.h"
#include "gui/sidewindows/SchemeSketch.h"

class QLabel;
class QPainter;
class QCloseEvent;
class QContextMenuEvent;

class TViewport : public QWidget {
    Q_OBJECT
  public:
    explicit TViewport(QWidget *parent = nullptr);

    // A row click of the results table: caption "View № " and the row's variant number, followed by
    // the note when there is one (a row of an earlier task); a sketch only when a scheme-1 variant is
    // given, otherwise the last picture stays.
    void ShowRow(const QString &variantNumberText, const std::optional<TGearVariant> &scheme1Variant,
                 const QString &note = {});

    // The picture the window shows (null before the first sketch).
    QImage Picture() const;

    // Replaces the picture and sizes the image and the window to it.
    void SetPicture(const QImage &picture);
    // The to-scale sketch of any scheme with an evaluator; it is also what the PNG and SVG exports
    // write.
    void ShowSchemeSketch(const TSchemeSketch &sketch);
    // The context menu's toggle: scheme 1 drawn as the other schemes rather than as first designed.
    bool NewDrawing() const { return newDrawing_; }
    void SetNewDrawing(bool on);
    // Write the picture (the sketch, for SVG) as the plot's exports write theirs; false when there is
    // none to write.
    bool ExportPng(const QString &path) const;
    bool ExportSvg(const QString &path) const;

  signals:
    void closed();
    // The toggle changed: the current row is to be drawn again.
    void drawingChanged();

  protected:
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

  private:
    void FormClose();

    QLabel *Image1;
    QImage picture_;
    std::optional<TSchemeSketch> sketch_;  // the sketch shown, when it is a to-scale one
    bool newDrawing_ = false;
};

inline constexpr int kOutlineExternal = 1;  // a wheel with external teeth
inline constexpr int kOutlineRing = 2;      // a ring gear

// Draws the sketch of the variant (Z1 sun, Z2 ring, Z3 satellite, nw satellites) on a fresh white
// picture of 2c x 2c, c = Z2 + 40, and gives it to the window.
void DrawSketchScheme1(TGearVariant variant, TViewport &viewport);

// The same picture without a window.
QImage SketchScheme1(const TGearVariant &variant);

// count copies of a wheel of pitch radius z whose centres lie on a circle of orbitRadius around
// (x, y), from startAngle on, spaced 360/count degrees; count 0 draws nothing.
void DrawWheel(QPainter &canvas, int x, int y, int z, int orbitRadius, float startAngle, int outlineKind,
               uint8_t count, Qt::BrushStyle brushStyle);

// One circle of the radius whose centre lies at distance from (x0, y0) in the direction of angle.
void DrawWheelCircle(QPainter &canvas, Qt::BrushStyle brushStyle, float x0, float y0, float radius,
                     float distance, float angle);

// A dash-dot radial line from (x0, y0) in the direction of angle, 10 pixels longer at both ends.
void DrawAxisLine(QPainter &canvas, float x0, float y0, float length, float angle);
