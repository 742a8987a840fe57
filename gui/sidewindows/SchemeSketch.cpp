// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/sidewindows/SchemeSketch.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "core/models/CommonConditions.h"
#include "core/models/SatelliteLayout.h"
#include "core/text/NumberText.h"

namespace {

// Turns a variant's tooth numbers into circles, lines and texts, and paints them. PlanSchemeSketch
// works out all the geometry first: the circles of each row, then the fixed lines of text at the
// top left, and last the labels, which TTextPlacer fits around everything already there.
// PaintSchemeSketch only draws that plan, and SchemeSketchImage wraps it in an image. With a
// module of 1 a wheel of z teeth has a pitch radius of z / 2 mm, so tooth numbers and centre
// distances times kUnit are radii in pixels.
constexpr double kUnit = kSketchPixelsPerMillimetre / 2.0;  // pixels per tooth number
constexpr int kMargin = 60;
constexpr int kCaptionHeight = 24;
constexpr int kTextLeft = 8;
constexpr int kTextTop = 4;
constexpr int kFontPixels = 11;
// A text keeps this much room to another text and to the line of a circle (half its pen and more).
constexpr double kTextClearance = 1.5;
constexpr double kSearchStep = 2.0;
constexpr int kDirectionsPerRing = 24;
// Indexed by the row's number, so a layout may have two rows at most.
const QColor kRowColours[2] = {QColor(20, 70, 170), QColor(20, 130, 60)};
const QColor kRejected(210, 0, 0);

// Used both for measuring in TTextPlacer and for painting; the two must agree, or texts would
// outgrow the rectangles kept free for them. The size is in pixels, like the rest of the plan.
QFont SketchFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(kFontPixels);
    return font;
}

// Angles run counter-clockwise from the right. The sine is subtracted because y grows downwards on
// the screen: centre (100, 100), radius 50 and 90 degrees give (100, 50), straight up.
QPointF Polar(QPointF centre, double radius, double degrees) {
    const double radians = qDegreesToRadians(degrees);
    return centre + QPointF(radius * std::cos(radians), -radius * std::sin(radians));
}

// The farthest reach from the centre, in pixels: the largest wheel's tip or the outer edge of a
// satellite on its orbit. A centre distance of 60 with a satellite of 20 reaches 80 plus the
// addendum. Signs are dropped, and the starting value of 20 keeps the sketch from shrinking to
// nothing.
double OuterRadius(const TSchemeSketch &sketch) {
    const TToothNumbers &z = sketch.variant.Z;
    double outer = 20;
    for (int wheel = 1; wheel <= 5; ++wheel)
        outer = std::max<double>(outer, std::abs(z[wheel]) + kTipAddendum);
    // Without a layout for the scheme, the wheels alone decide the size.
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
    // Three satellites stand at 90, 210 and 330 degrees. The lower bound of 1 keeps a count of
    // zero from dividing by zero.
    double angle = 90.0 + 360.0 * j / std::max<int>(nw, 1);
    if (row == 1 && layout.meshingPairs) {
        const int64_t c = int64_t{z[layout.rows[0].satellite]} + z[layout.rows[1].satellite];
        const std::optional<TPairGeometry> pair =
            PairGeometry(layout.rows[0].centreDistance, layout.rows[1].centreDistance, c, nw);
        // When the pair has no geometry, its second row is drawn halfway between the first row's
        // satellites: with three of them the turn is 60 degrees, so the first one goes from 90 to
        // 30.
        angle -= pair ? qRadiansToDegrees(static_cast<double>(pair->gamma)) : 180.0 / std::max<int>(nw, 1);
    }
    return angle;
}

// A gap in the unit of Zaz, half a module, written with the decimal separator of the task.
QString GapText(long double gap, char decimalSeparator) {
    const QChar separator = QLatin1Char(decimalSeparator);
    // QString::number writes a point whatever the locale, so it is replaced here: a gap of 3.26
    // with a comma as separator becomes "3,3 × 0,5 m".
    const QString figure =
        QString::number(static_cast<double>(gap), 'f', 1).replace(QLatin1Char('.'), separator);
    return QCoreApplication::translate("SchemeSketch", "%1 × %2 m")
        .arg(figure, QStringLiteral("0") + separator + '5');
}

// A text that wants to stand at its anchor, the point it names.
struct TWantedText {
    QString text;
    QColor colour;
    QPointF anchor;
};

// Places texts one by one, each at the free spot nearest its anchor.
class TTextPlacer {
  public:
    TTextPlacer(QRectF bounds, QPointF centre, const std::vector<TSketchCircle> &circles)
        : bounds_(bounds), centre_(centre), circles_(circles), metrics_(SketchFont()) {}

    // Two pixels wider than the text's advance, which leaves a little slack when the text is
    // centred in its rectangle.
    QSizeF SizeOf(const QString &text) const {
        return QSizeF(metrics_.horizontalAdvance(text) + 2, metrics_.height());
    }

    // Takes the rectangle as it is, without testing that it is free; later calls of Place then
    // avoid it.
    void Keep(const QRectF &rect) { placed_.push_back(rect); }

    // Tries the candidates in order and stops at the first free one. The rectangle is kept
    // whatever the outcome, so the order of the calls matters: an earlier text has the first
    // choice and later ones must give way to it.
    QRectF Place(const QString &text, QPointF anchor) {
        QRectF rect(QPointF(), SizeOf(text));
        for (const QPointF &at : Candidates(anchor)) {
            rect.moveCenter(at);
            if (IsFree(rect)) break;
        }
        // Tells a search that ended at a free spot from one that ran out of candidates. In the
        // second case the text goes back to its anchor and may overlap, rather than being left
        // out.
        if (!IsFree(rect)) rect.moveCenter(anchor);
        Keep(rect);
        return rect;
    }

  private:
    // The spots around the anchor on rings of growing radius, the nearest first; a spot towards the
    // sketch's centre counts as twice as far, so that a text names its wheel from outside where it can.
    std::vector<QPointF> Candidates(QPointF anchor) const {
        // The direction away from the sketch's centre. For an anchor on the centre itself atan2
        // gives 0, so the search starts to the right.
        const double outward = std::atan2(anchor.y() - centre_.y(), anchor.x() - centre_.x());
        // The diagonal of the bounds, so the rings can reach any corner from an anchor inside
        // them.
        const double reach = std::hypot(bounds_.width(), bounds_.height());
        std::vector<std::pair<double, QPointF>> spots = {{0.0, anchor}};
        for (double distance = kSearchStep; distance <= reach; distance += kSearchStep) {
            for (int k = 0; k < kDirectionsPerRing; ++k) {
                const double turn = 2 * M_PI * k / kDirectionsPerRing;
                // k = 0 points straight away from the centre and k = 12, half of the 24
                // directions, straight towards it. A spot 10 pixels inward is therefore ranked
                // like one 20 pixels outward.
                const double angle = outward + turn;
                const bool inward = std::cos(turn) < 0;
                spots.emplace_back(inward ? 2 * distance : distance,
                                   anchor + distance * QPointF(std::cos(angle), std::sin(angle)));
            }
        }
        // Stability settles ties by the order of generation: the smaller ring comes first, and
        // within a ring the direction nearer to k = 0. The same sketch thus always gets the same
        // layout.
        std::stable_sort(spots.begin(), spots.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        std::vector<QPointF> points;
        points.reserve(spots.size());
        for (const auto &spot : spots) points.push_back(spot.second);
        return points;
    }

    // The bounds are tested against the bare rectangle, texts and circles against the padded one.
    // The plan's straight lines are not considered, so a label may lie across them.
    bool IsFree(const QRectF &rect) const {
        if (!bounds_.contains(rect)) return false;
        const QRectF padded = rect.adjusted(-kTextClearance, -kTextClearance, kTextClearance, kTextClearance);
        for (const QRectF &other : placed_)
            if (padded.intersects(other)) return false;
        for (const TSketchCircle &circle : circles_)
            if (Crosses(circle, padded)) return false;
        return true;
    }

    // The circle's line passes through the rectangle: some of it lies inside the circle and some
    // outside.
    static bool Crosses(const TSketchCircle &circle, const QRectF &rect) {
        // Clamping the circle's centre to the rectangle gives the rectangle's point nearest to it,
        // at distance 0 when the centre lies inside. The farthest point is a corner. For a radius
        // of 10 around (0, 0), x from 8 to 20 and y from -2 to 2 give about 8 and 20.1, so the
        // line crosses; x from -3 to 3 gives at most 3.6, so the text fits inside the circle.
        const double nearX = std::clamp(circle.centre.x(), rect.left(), rect.right());
        const double nearY = std::clamp(circle.centre.y(), rect.top(), rect.bottom());
        const double nearest = std::hypot(nearX - circle.centre.x(), nearY - circle.centre.y());
        const double farX =
            std::max(std::abs(rect.left() - circle.centre.x()), std::abs(rect.right() - circle.centre.x()));
        const double farY =
            std::max(std::abs(rect.top() - circle.centre.y()), std::abs(rect.bottom() - circle.centre.y()));
        const double farthest = std::hypot(farX, farY);
        return nearest <= circle.radius && farthest >= circle.radius;
    }

    QRectF bounds_;
    QPointF centre_;
    // A reference, so the vector must outlive the placer; circles must be in it before a text is
    // placed for the text to avoid them.
    const std::vector<TSketchCircle> &circles_;
    QFontMetricsF metrics_;
    std::vector<QRectF> placed_;
};

// The caption strip is added above a square, and the centre is that square's. A size of 400 by 424
// gives (200, 224).
QPointF SketchCentre(const TSchemeSketch &sketch) {
    const QSize size = SketchSize(sketch);
    return QPointF(size.width() / 2.0, kCaptionHeight + (size.height() - kCaptionHeight) / 2.0);
}

// Appends one row to the plan: its central wheels, the orbit, and the satellites with their tip
// circles and carrier arms. Texts go to wanted instead of the plan, because they can be placed
// only when the circles of all rows are known.
void PlanRow(TSketchPlan &plan, std::vector<TWantedText> &wanted, QPointF centre,
             const TSatelliteLayout &layout, int k, const TSchemeSketch &sketch) {
    const TSatelliteRow &row = layout.rows[static_cast<size_t>(k)];
    const TToothNumbers &z = sketch.variant.Z;
    const uint8_t nw = sketch.variant.nw;
    const QColor colour = kRowColours[k];
    const Qt::PenStyle style = k == 0 ? Qt::SolidLine : Qt::DashLine;
    for (const TCentralWheel &central : row.central) {
        // Wheel 0 marks an unused place among the row's central wheels.
        if (central.wheel == 0) continue;
        const double radius = std::abs(z[central.wheel]) * kUnit;
        plan.circles.push_back({centre, radius, QPen(colour, central.internal ? 2.5 : 1.8, style)});
        // The angle depends on row and wheel, so labels on circles of similar size start apart:
        // wheel 1 of the first row is at 240 degrees, wheel 3 of the second at 290. These lie in
        // the lower half, away from the first satellite at the top.
        wanted.push_back({QStringLiteral("Z%1=%2").arg(central.wheel).arg(z[central.wheel]), colour,
                          Polar(centre, radius, 225.0 + 20 * k + 15 * central.wheel)});
    }
    // The carrier's orbit: the centres of the row's satellites.
    const double orbit = std::abs(row.centreDistance) * kUnit;
    plan.circles.push_back({centre, orbit, QPen(Qt::gray, 1, Qt::DashDotLine)});
    for (int j = 0; j < nw; ++j) {
        const QPointF at = Polar(centre, orbit, SatelliteAngle(layout, z, k, j, nw));
        plan.circles.push_back({at, std::abs(z[row.satellite]) * kUnit, QPen(colour, 1.5, style)});
        // The dotted circle runs through the tooth tips; the addendum is added before scaling
        // because it is counted in the same unit as the tooth numbers.
        plan.circles.push_back({at, static_cast<double>(std::abs(z[row.satellite]) + kTipAddendum) * kUnit,
                                QPen(colour, 0.8, Qt::DotLine)});
        plan.lines.push_back({centre, at, QPen(Qt::gray, 1, Qt::DashDotLine)});
        // The satellites of a row are alike, so only the first is labelled.
        if (j == 0)
            wanted.push_back({QStringLiteral("Z%1=%2").arg(row.satellite).arg(z[row.satellite]), colour, at});
    }
    // A single satellite has no neighbour to keep a gap to.
    if (nw < 2) return;
    // The gap between the first two satellites' tips, written between them.
    const bool passes = NeighbourTest(z[row.satellite], row.centreDistance, nw, sketch.halfGap);
    // Half a step on from the row's first satellite, so midway to the next: 150 degrees for three
    // satellites, 135 for four. It starts from SatelliteAngle, so a turned second row keeps its
    // label between its own satellites.
    const double between = SatelliteAngle(layout, z, k, 0, nw) + 180.0 / nw;
    wanted.push_back({QCoreApplication::translate("SchemeSketch", "зазор Z%1: %2")
                          .arg(row.satellite)
                          .arg(GapText(RowTipGap(row, z, nw), sketch.decimalSeparator)),
                      passes ? QColor(Qt::black) : kRejected, Polar(centre, orbit, between)});
}

QString PairGapText(const TSatelliteLayout &layout, const TSchemeSketch &sketch) {
    const std::optional<long double> gap = PairTipGap(layout, sketch.variant.Z, sketch.variant.nw);
    return gap ? QCoreApplication::translate("SchemeSketch", "зазор между парами %1")
                     .arg(GapText(*gap, sketch.decimalSeparator))
               : QCoreApplication::translate("SchemeSketch", "пары не зацепляются");
}

// The smallest tip clearance of the train, as the results table's columns give it.
std::optional<QString> TipClearanceText(const TSchemeSketch &sketch) {
    // The clearance comes from the figures already computed for the variant, and no line is
    // written without them. The millimetre value is expected to be set whenever the one in modules
    // is.
    if (!sketch.figures || !sketch.figures->tipClearanceModules) return std::nullopt;
    const auto number = [&sketch](long double value) {
        return QString::fromStdString(FixedDecimalsText(value, 2, sketch.decimalSeparator));
    };
    return QCoreApplication::translate("SchemeSketch", "наименьший зазор вершин %1 мод. = %2 мм")
        .arg(number(*sketch.figures->tipClearanceModules), number(*sketch.figures->tipClearanceMm));
}

bool PairPasses(const TSatelliteLayout &layout, const TSchemeSketch &sketch) {
    const TToothNumbers &z = sketch.variant.Z;
    // Widened to 64 bits before the addition, as in SatelliteAngle, so the sum is not limited by
    // the type of the tooth numbers.
    const int64_t c = int64_t{z[layout.rows[0].satellite]} + z[layout.rows[1].satellite];
    return PairNeighbourTest(layout.rows[0].centreDistance, layout.rows[1].centreDistance, c,
                             sketch.variant.nw, sketch.halfGap);
}

// A row that cannot mesh from one axle is drawn as its tooth numbers make it and marked in red: the
// pitch circle its second central wheel would need, dashed, and a line saying what that wheel has
// against what it needs; or a line saying that the satellite has no room in its ring gear.
std::optional<TSketchText> PlanRowThatCannotMesh(TSketchPlan &plan, QPointF centre,
                                                 const TSatelliteLayout &layout,
                                                 const TSchemeSketch &sketch) {
    // Only the first such row is reported, even if another one fails too.
    const std::optional<TRowMismatch> mismatch = FirstRowThatCannotMesh(layout, sketch.variant.Z);
    if (!mismatch) return std::nullopt;
    const int satellite = layout.rows[static_cast<size_t>(mismatch->row)].satellite;
    // Here the trouble is the satellite's size, not the second wheel's tooth number, so there is
    // no needed circle to draw.
    if (mismatch->noRoom) {
        return TSketchText{QCoreApplication::translate("SchemeSketch", "Z%1 не помещается в Z%2")
                               .arg(satellite)
                               .arg(mismatch->wheel),
                           kRejected,
                           {}};
    }
    plan.circles.push_back({centre, static_cast<double>(std::abs(mismatch->needed)) * kUnit,
                            QPen(kRejected, 1.2, Qt::DashLine)});
    return TSketchText{QCoreApplication::translate("SchemeSketch", "ряд не соосен: Z%1 = %2, нужно %3")
                           .arg(mismatch->wheel)
                           .arg(mismatch->teeth)
                           .arg(mismatch->needed),
                       kRejected,
                       {}};
}

}  // namespace

// The canvas and SketchCentre both derive from this, which keeps drawing and image in step. An
// outer radius of 150.4 pixels gives a side of 300 + 120 = 420 and a height of 444.
QSize SketchSize(const TSchemeSketch &sketch) {
    const int side = static_cast<int>(2 * OuterRadius(sketch)) + 2 * kMargin;
    return QSize(side, side + kCaptionHeight);
}

TSketchPlan PlanSchemeSketch(const TSchemeSketch &sketch) {
    TSketchPlan plan;
    // The caption and the task's lines stand top left, one below the other.
    std::vector<TSketchText> fixed = {
        {sketch.caption, Qt::black, {}},
        {QStringLiteral("nw = %1, Zaz = %2, m = 1").arg(sketch.variant.nw).arg(2.0 * sketch.halfGap),
         Qt::black,
         {}}};
    // A scheme without a layout still gets its caption and task line, but no drawing.
    const std::optional<TSatelliteLayout> layout = SatelliteLayoutOf(sketch.scheme, sketch.variant.Z);
    const QPointF centre = SketchCentre(sketch);
    std::vector<TWantedText> wanted;
    if (layout) {
        for (int k = 0; k < layout->rowCount; ++k) PlanRow(plan, wanted, centre, *layout, k, sketch);
        // The gap between pairs only has a meaning when satellites of both rows mesh with each
        // other and there is at least one pair.
        if (layout->meshingPairs && sketch.variant.nw >= 1)
            fixed.push_back({PairGapText(*layout, sketch),
                             PairPasses(*layout, sketch) ? QColor(Qt::black) : kRejected,
                             {}});
        if (const std::optional<QString> clearance = TipClearanceText(sketch))
            fixed.push_back({*clearance, Qt::black, {}});
        if (const std::optional<TSketchText> cannotMesh =
                PlanRowThatCannotMesh(plan, centre, *layout, sketch))
            fixed.push_back(*cannotMesh);
        // A small cross marks the common axis.
        plan.lines.push_back({centre + QPointF(-6, 0), centre + QPointF(6, 0), QPen(Qt::black, 1)});
        plan.lines.push_back({centre + QPointF(0, -6), centre + QPointF(0, 6), QPen(Qt::black, 1)});
    }
    const QSize size = SketchSize(sketch);
    // Built after the last circle has been added, so every label is tested against all of them,
    // including the red one of a row that cannot mesh. The bounds leave 2 pixels free at the edge.
    TTextPlacer placer(QRectF(QPointF(0, 0), size).adjusted(2, 2, -2, -2), centre, plan.circles);
    double top = kTextTop;
    for (size_t k = 0; k < fixed.size(); ++k) {
        fixed[k].rect = QRectF(QPointF(kTextLeft, top), placer.SizeOf(fixed[k].text));
        // The caption has the strip above the drawing to itself: the second line starts at 24 + 4
        // = 28 whatever the caption's height, and each later one directly below its predecessor.
        top = (k == 0 ? kCaptionHeight + kTextTop : top + fixed[k].rect.height());
        // Must happen before the loop below, or labels could land on these lines.
        placer.Keep(fixed[k].rect);
        plan.texts.push_back(fixed[k]);
    }
    // Labels are placed in the order the rows were planned, so the first row's get the better
    // spots.
    for (const TWantedText &text : wanted)
        plan.texts.push_back({text.text, text.colour, placer.Place(text.text, text.anchor)});
    return plan;
}

// Circles and lines come first and texts last, so that no line is drawn over a label. The
// painter's pen, brush, font and render hint stay changed afterwards; a caller that needs its own
// must save and restore them.
void PaintSchemeSketch(QPainter &painter, const TSchemeSketch &sketch) {
    const TSketchPlan plan = PlanSchemeSketch(sketch);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRect(QPoint(0, 0), SketchSize(sketch)), Qt::white);
    // Circles are outlines only; a brush would make later ones cover those beneath.
    painter.setBrush(Qt::NoBrush);
    for (const TSketchCircle &circle : plan.circles) {
        painter.setPen(circle.pen);
        painter.drawEllipse(circle.centre, circle.radius, circle.radius);
    }
    for (const TSketchLine &line : plan.lines) {
        painter.setPen(line.pen);
        painter.drawLine(line.from, line.to);
    }
    painter.setFont(SketchFont());
    for (const TSketchText &text : plan.texts) {
        painter.setPen(text.colour);
        painter.drawText(text.rect, Qt::AlignCenter, text.text);
    }
}

// A new QImage starts with undefined pixels. The white fill in PaintSchemeSketch has exactly the
// size used here, so it covers them all.
QImage SchemeSketchImage(const TSchemeSketch &sketch) {
    QImage image(SketchSize(sketch), QImage::Format_RGB32);
    QPainter painter(&image);
    PaintSchemeSketch(painter, sketch);
    return image;
}
