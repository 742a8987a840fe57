// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The front view of any scheme with an evaluator, to scale at module 1: the pitch circles of the
// suns and rings, all nw satellites of each row (blocks on one axle, meshing pairs at their angle),
// their tip circles, the carrier's orbit, the tooth numbers, and beside each row the gap between
// neighbouring satellites' tips, red when the neighbourhood test rejects that row, and in red a row
// that cannot mesh from one axle (with the ring gear it would need, dashed). Everything is placed
// from the satellite layout and the geometry the conditions use.
//
// The sketch is planned before it is painted: its circles and lines first, then each text near the
// place it names, moved outwards until it is clear of every circle and of the texts placed before.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

#include "core/engineering/TrainFigures.h"
#include "core/models/GearVariant.h"

struct TSchemeSketch {
    int scheme = 0;
    TGearVariant variant;
    float halfGap = 4.0f;  // Zaz / 2 of the run
    QString caption;
    char decimalSeparator = ',';  // of the gap figures
    // The train's figures under the task, for the smallest tip clearance in modules and millimetres.
    std::optional<TTrainFigures> figures;
};

// Pixels per millimetre at module 1: one pixel per tooth number of pitch radius, the scale of the
// first scheme-1 drawing.
inline constexpr double kSketchPixelsPerMillimetre = 2.0;

struct TSketchCircle {
    QPointF centre;
    double radius = 0;
    QPen pen;
};

struct TSketchLine {
    QPointF from, to;
    QPen pen;
};

struct TSketchText {
    QString text;
    QColor colour;
    QRectF rect;  // the box the text is drawn in
};

struct TSketchPlan {
    std::vector<TSketchCircle> circles;
    std::vector<TSketchLine> lines;
    std::vector<TSketchText> texts;
};

// The picture's size for the sketch.
QSize SketchSize(const TSchemeSketch &sketch);
// What the sketch draws, every text in its place.
TSketchPlan PlanSchemeSketch(const TSchemeSketch &sketch);
// Paints the sketch into a painter of SketchSize (a picture, an SVG file).
void PaintSchemeSketch(QPainter &painter, const TSchemeSketch &sketch);
QImage SchemeSketchImage(const TSchemeSketch &sketch);
