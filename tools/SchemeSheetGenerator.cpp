// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the sheet of scheme sketches, SchemslPt2_640.bmp: the thirteen epicyclic schemes as
// kinematic diagrams, black on white, in the 4-column cell grid the program cuts the scheme buttons
// from, and writes it as a 16-colour bitmap.
//
// Notation (the usual one of kinematic schemes of planetary trains): only the upper half of the
// train is drawn, above the dash-dot central axis. A gear wheel is a 2 px bar across the axis
// direction with a short 1 px tooth stroke at its pitch radius; where two wheels mesh their strokes
// coincide. A sun gear reaches from its shaft up to its pitch radius; a satellite is centred on its
// axle; a ring gear rises from its pitch radius to its rim, from where a flange leads to its shaft
// or the frame symbol (a line with hatching) holds it. A wide satellite (one wheel meshing two
// central wheels, or the two satellites of a meshing pair) is the outline of its axial section.
// Satellite axles are held by the carrier h, a crank from the axles down to the axis. Two
// satellites on one axle form a block. Small arrows under the axis mark the input shaft (pointing
// into the train) and the output shaft (pointing out of it). A single satellite is balanced by a
// counterweight on the carrier crank. Wheels carry the numbers of the wheel-role tables of the
// evaluators.
//
// Cell coordinates: x from the left edge of the cell, r the height above the central axis.
//
// Usage: trobix-scheme-sheet OUTPUT.bmp
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "core/models/SchemeCatalogue.h"

namespace {

constexpr int kAxisY = 84;      // row of the central axis in the cell
constexpr int kStrokeHalf = 4;  // a tooth stroke reaches this far to either side of its wheel
constexpr int kLeftEnd = 2;     // where shafts leave the cell
constexpr int kRightEnd = 101;
constexpr int kHubRadius = 5;  // hollow shafts and sleeves run at this height around the axis

enum class Side { Left, Right };
enum class Flow { In, Out };

// Pixel-exact drawing in one 104 x 104 cell. Thick lines are 2 px: a horizontal one at radius r
// covers the rows of r and r + 1, a vertical one at x the columns x - 1 and x, so that corners close.
class TCellPainter {
  public:
    TCellPainter(QPainter &painter, int originX, int originY) : painter_(painter) {
        painter_.save();
        painter_.translate(originX, originY);
        painter_.setClipRect(0, 0, kSheetCellSize, kSheetCellSize);
    }
    ~TCellPainter() { painter_.restore(); }
    TCellPainter(const TCellPainter &) = delete;
    TCellPainter &operator=(const TCellPainter &) = delete;

    static int Row(int r) { return kAxisY - r; }

    void ThickH(int x1, int x2, int r) { Fill(std::min(x1, x2), Row(r) - 1, std::abs(x2 - x1) + 1, 2); }
    void ThickV(int x, int r1, int r2) { Fill(x - 1, Row(std::max(r1, r2)) - 1, 2, std::abs(r2 - r1) + 2); }
    void ThinH(int x1, int x2, int r) { Fill(std::min(x1, x2), Row(r), std::abs(x2 - x1) + 1, 1); }
    void ThinV(int x, int r1, int r2) { Fill(x, Row(std::max(r1, r2)), 1, std::abs(r2 - r1) + 1); }
    // A thin line between two points given in pixel rows (for hatching and arrow heads).
    void ThinSegment(int x1, int y1, int x2, int y2) {
        painter_.setPen(QPen(Qt::black, 1));
        painter_.drawLine(x1, y1, x2, y2);
    }

    void DashDotAxis() {
        for (int x = 1; x < kSheetCellSize - 1; x += 10) {
            Fill(x, kAxisY, std::min(6, kSheetCellSize - 1 - x), 1);
            if (x + 8 < kSheetCellSize - 1) Fill(x + 8, kAxisY, 1, 1);
        }
    }

    // Text centred on (x, y) in pixel rows.
    void Text(int x, int y, const QString &text) {
        painter_.setPen(Qt::black);
        painter_.drawText(QRect(x - 10, y - 7, 20, 14), Qt::AlignCenter, text);
    }

    void TopLeftText(const QString &text) {
        painter_.save();
        QFont font = painter_.font();
        font.setBold(true);
        font.setPixelSize(11);
        painter_.setFont(font);
        painter_.setPen(Qt::black);
        painter_.drawText(QRect(2, 0, 24, 13), Qt::AlignLeft | Qt::AlignTop, text);
        painter_.restore();
    }

  private:
    void Fill(int x, int y, int width, int height) { painter_.fillRect(x, y, width, height, Qt::black); }

    QPainter &painter_;
};

// ---- Wheels -------------------------------------------------------------------------------------

void ToothStroke(TCellPainter &cell, int x, int r) { cell.ThinH(x - kStrokeHalf, x + kStrokeHalf - 1, r); }

// A sun gear (external teeth) on its shaft or hub at height hub, pitch radius pitch.
void SunGear(TCellPainter &cell, int x, int pitch, int hub = 0) {
    cell.ThickV(x, hub, pitch);
    ToothStroke(cell, x, pitch);
}

// A satellite centred on its axle at height centre.
void Satellite(TCellPainter &cell, int x, int centre, int radius) {
    cell.ThickV(x, centre - radius, centre + radius);
    ToothStroke(cell, x, centre - radius);
    ToothStroke(cell, x, centre + radius);
}

// A wide satellite over [x1, x2]: the outline of its axial section, its axle through it.
void WideSatellite(TCellPainter &cell, int x1, int x2, int centre, int radius) {
    cell.ThinH(x1, x2, centre - radius);
    cell.ThinH(x1, x2, centre + radius);
    cell.ThinV(x1, centre - radius, centre + radius);
    cell.ThinV(x2, centre - radius, centre + radius);
    cell.ThickH(x1, x2, centre);
}

// A ring gear (internal teeth): teeth at pitch, the rim at rim.
void RingGear(TCellPainter &cell, int x, int pitch, int rim) {
    cell.ThickV(x, pitch, rim);
    ToothStroke(cell, x, pitch);
}

// The flange of a ring gear from its rim over to flangeX and down to its shaft at height shaft.
void RingFlange(TCellPainter &cell, int x, int rim, int flangeX, int shaft) {
    cell.ThickH(x, flangeX, rim);
    cell.ThickV(flangeX, rim, shaft);
}

// ---- Frame, carrier, shafts ---------------------------------------------------------------------

// The frame symbol on top of a member ending at (x, r): a line with hatching above it.
void FrameAbove(TCellPainter &cell, int x, int r) {
    cell.ThinH(x - 6, x + 5, r + 1);
    const int y = TCellPainter::Row(r + 1);
    for (int hx = x - 6; hx <= x + 3; hx += 3) cell.ThinSegment(hx, y - 1, hx + 3, y - 4);
}

// The frame as a wall across a shaft or axle at x, from r1 to r2, hatched on the given side.
void FrameWall(TCellPainter &cell, int x, int r1, int r2, Side hatch) {
    cell.ThickV(x, r1, r2);
    const int from = hatch == Side::Left ? x - 2 : x + 1;
    const int dx = hatch == Side::Left ? -3 : 3;
    for (int r = r1 + 3; r <= r2 + 1; r += 4) {
        const int y = TCellPainter::Row(r);
        cell.ThinSegment(from, y, from + dx, y - 3);
    }
}

// A satellite axle at height r from x1 to x2.
void Axle(TCellPainter &cell, int x1, int x2, int r) { cell.ThickH(x1, x2, r); }

// A carrier arm at x from the axle at height from down to height to.
void CarrierArm(TCellPainter &cell, int x, int from, int to) { cell.ThickV(x, from, to); }

void Shaft(TCellPainter &cell, int x1, int x2, int r = 0) { cell.ThickH(x1, x2, r); }

// An arrow under the axis at the shaft end x: pointing into the train for the input, out of it for
// the output. side says at which end of the cell the shaft leaves.
void FlowArrow(TCellPainter &cell, int x, Side side, Flow flow) {
    const int y = kAxisY + 6;
    const int inner = side == Side::Left ? x + 10 : x - 10;
    cell.ThinSegment(x, y, inner, y);
    const bool pointsRight = (side == Side::Left) == (flow == Flow::In);
    const int tip = pointsRight ? std::max(x, inner) : std::min(x, inner);
    const int back = pointsRight ? -3 : 3;
    cell.ThinSegment(tip + back, y - 2, tip, y);
    cell.ThinSegment(tip + back, y + 2, tip, y);
}

void Label(TCellPainter &cell, int x, int r, const char *text) {
    cell.Text(x, TCellPainter::Row(r), QString::fromUtf8(text));
}

// ---- The schemes --------------------------------------------------------------------------------

void InputAtLeft(TCellPainter &cell) { FlowArrow(cell, kLeftEnd, Side::Left, Flow::In); }
void OutputAtRight(TCellPainter &cell) { FlowArrow(cell, kRightEnd, Side::Right, Flow::Out); }

// Scheme 1: sun 1 drives, ring gear 2 held, the carrier is the output.
void DrawScheme1(TCellPainter &cell) {
    const int x = 40;
    Shaft(cell, kLeftEnd, x);
    SunGear(cell, x, 22);
    Satellite(cell, x, 37, 15);
    RingGear(cell, x, 52, 62);
    FrameAbove(cell, x, 62);
    Axle(cell, x, 64, 37);
    CarrierArm(cell, 64, 37, 0);
    Shaft(cell, 64, kRightEnd);
    Label(cell, 33, 11, "1");
    Label(cell, 33, 37, "3");
    Label(cell, 32, 57, "2");
    Label(cell, 70, 24, "h");
    InputAtLeft(cell);
    OutputAtRight(cell);
}

// Scheme 2: ring gear 2 drives, sun 1 held on a sleeve tied to the frame, the carrier is the
// output; the carrier shaft runs through the sleeve.
void DrawScheme2(TCellPainter &cell) {
    const int x = 48;
    SunGear(cell, x, 22, kHubRadius);
    Shaft(cell, x, 72, kHubRadius);
    FrameWall(cell, 72, 3, 17, Side::Right);
    Satellite(cell, x, 37, 15);
    RingGear(cell, x, 52, 62);
    RingFlange(cell, x, 62, 14, 0);
    Shaft(cell, kLeftEnd, 14);
    Axle(cell, 30, x, 37);
    CarrierArm(cell, 30, 37, 0);
    Shaft(cell, 30, kRightEnd);
    Label(cell, 55, 15, "1");
    Label(cell, 55, 37, "3");
    Label(cell, 56, 57, "2");
    Label(cell, 23, 24, "h");
    InputAtLeft(cell);
    OutputAtRight(cell);
}

// Scheme 3: the carrier is held (the satellite axle sits in the frame), sun 1 drives, ring gear 2
// is the output and turns the other way.
void DrawScheme3(TCellPainter &cell) {
    const int x = 44;
    Shaft(cell, kLeftEnd, x);
    SunGear(cell, x, 22);
    Satellite(cell, x, 37, 15);
    RingGear(cell, x, 52, 62);
    RingFlange(cell, x, 62, 72, 0);
    Shaft(cell, 72, kRightEnd);
    Axle(cell, 26, x, 37);
    FrameWall(cell, 26, 30, 45, Side::Left);
    Label(cell, 51, 11, "1");
    Label(cell, 51, 37, "3");
    Label(cell, 52, 57, "2");
    Label(cell, 32, 47, "h");
    InputAtLeft(cell);
    OutputAtRight(cell);
}

// Scheme 4: sun 1 drives satellite 3; satellite 4 of the same block rolls in the held ring gear 2;
// the carrier is the output.
void DrawScheme4(TCellPainter &cell) {
    const int x1 = 34;
    const int x2 = 56;
    Shaft(cell, kLeftEnd, x1);
    SunGear(cell, x1, 16);
    Satellite(cell, x1, 38, 22);
    Satellite(cell, x2, 38, 12);
    Axle(cell, x1, 76, 38);
    RingGear(cell, x2, 50, 60);
    FrameAbove(cell, x2, 60);
    CarrierArm(cell, 76, 38, 0);
    Shaft(cell, 76, kRightEnd);
    Label(cell, 28, 9, "1");
    Label(cell, 28, 40, "3");
    Label(cell, 62, 30, "4");
    Label(cell, 48, 55, "2");
    Label(cell, 82, 24, "h");
    InputAtLeft(cell);
    OutputAtRight(cell);
}

// Scheme 5: as scheme 4 with wheel 2 a second sun gear, held on a sleeve tied to the frame; the
// shaft of sun 1 runs through it.
void DrawScheme5(TCellPainter &cell) {
    const int x2 = 42;
    const int x1 = 64;
    Shaft(cell, kLeftEnd, x1);
    SunGear(cell, x1, 16);
    SunGear(cell, x2, 24, kHubRadius);
    Shaft(cell, 18, x2, kHubRadius);
    FrameWall(cell, 18, 3, 17, Side::Left);
    Satellite(cell, x2, 38, 14);
    Satellite(cell, x1, 38, 22);
    Axle(cell, x2, 84, 38);
    CarrierArm(cell, 84, 38, 0);
    Shaft(cell, 84, kRightEnd);
    Label(cell, 36, 17, "2");
    Label(cell, 36, 40, "4");
    Label(cell, 70, 9, "1");
    Label(cell, 70, 48, "3");
    Label(cell, 90, 24, "h");
    InputAtLeft(cell);
    OutputAtRight(cell);
}

// A single satellite needs balancing: the carrier crank carries a counterweight opposite it.
void Counterweight(TCellPainter &cell, int x) {
    cell.ThickV(x, 0, -9);
    cell.ThickH(x - 4, x + 3, -9);
    cell.ThickH(x - 4, x + 3, -11);
}

// Schemes 6 and 7: two ring gears; ring gear 1 (held) meshes satellite 4, ring gear 2 (the output)
// meshes satellite 3 of the same block; the carrier drives. Scheme 7 has a single satellite.
void DrawTwoRingBlock(TCellPainter &cell, bool singleSatellite) {
    const int x1 = 40;
    const int x2 = 62;
    Shaft(cell, kLeftEnd, 20);
    CarrierArm(cell, 20, 36, 0);
    if (singleSatellite) Counterweight(cell, 20);
    Axle(cell, 20, x2, 36);
    Satellite(cell, x1, 36, 15);
    Satellite(cell, x2, 36, 12);
    RingGear(cell, x1, 51, 61);
    FrameAbove(cell, x1, 61);
    RingGear(cell, x2, 48, 58);
    RingFlange(cell, x2, 58, 82, 0);
    Shaft(cell, 82, kRightEnd);
    Label(cell, 32, 56, "1");
    Label(cell, 34, 43, "4");
    Label(cell, 68, 29, "3");
    Label(cell, 70, 53, "2");
    Label(cell, 27, 25, "h");
    InputAtLeft(cell);
    OutputAtRight(cell);
}

// Scheme 8: the carrier is held; sun 1 drives satellite 3, satellite 4 of the same block drives
// ring gear 2, the output, the other way round.
void DrawScheme8(TCellPainter &cell) {
    const int x1 = 38;
    const int x2 = 58;
    Shaft(cell, kLeftEnd, x1);
    SunGear(cell, x1, 16);
    Satellite(cell, x1, 36, 20);
    Satellite(cell, x2, 36, 12);
    Axle(cell, 20, x2, 36);
    FrameWall(cell, 20, 29, 44, Side::Left);
    RingGear(cell, x2, 48, 58);
    RingFlange(cell, x2, 58, 78, 0);
    Shaft(cell, 78, kRightEnd);
    Label(cell, 44, 9, "1");
    Label(cell, 32, 25, "3");
    Label(cell, 64, 28, "4");
    Label(cell, 66, 53, "2");
    Label(cell, 27, 47, "h");
    InputAtLeft(cell);
    OutputAtRight(cell);
}

// Scheme 9: sun 1 drives satellite 3, which meshes satellite 4 of its pair where their faces
// overlap; satellite 4 rolls on sun 2, held on a sleeve tied to the frame; the carrier, holding
// both axles, is the output.
void DrawScheme9(TCellPainter &cell) {
    const int x2 = 38;
    const int x1 = 62;
    Shaft(cell, kLeftEnd, x1);
    SunGear(cell, x1, 16);
    SunGear(cell, x2, 32, kHubRadius);
    Shaft(cell, 16, x2, kHubRadius);
    FrameWall(cell, 16, 3, 17, Side::Left);
    WideSatellite(cell, 48, 70, 24, 8);
    WideSatellite(cell, 32, 56, 40, 8);
    Axle(cell, 70, 84, 24);
    Axle(cell, 56, 84, 40);
    CarrierArm(cell, 84, 40, 0);
    Shaft(cell, 84, kRightEnd);
    Label(cell, 32, 18, "2");
    Label(cell, 68, 8, "1");
    Label(cell, 77, 16, "3");
    Label(cell, 26, 41, "4");
    Label(cell, 90, 46, "h");
    InputAtLeft(cell);
    OutputAtRight(cell);
}

// Scheme 10: ring gear 1 drives satellite 3, which meshes satellite 4 of its pair where their faces
// overlap; satellite 4 rolls in the held ring gear 2; the carrier, a cage holding the axle of
// satellite 3 by its left arm and that of satellite 4 by its right arm, is the output.
void DrawScheme10(TCellPainter &cell) {
    const int x1 = 34;
    const int x2 = 60;
    RingGear(cell, x1, 38, 48);
    RingFlange(cell, x1, 48, 12, 0);
    Shaft(cell, kLeftEnd, 12);
    WideSatellite(cell, 26, 52, 31, 7);
    WideSatellite(cell, 44, 68, 45, 7);
    RingGear(cell, x2, 52, 62);
    FrameAbove(cell, x2, 62);
    Axle(cell, 20, 26, 31);
    CarrierArm(cell, 20, 31, 0);
    Axle(cell, 68, 84, 45);
    CarrierArm(cell, 84, 45, 0);
    Shaft(cell, 20, kRightEnd);
    Label(cell, 24, 53, "1");
    Label(cell, 39, 17, "3");
    Label(cell, 75, 38, "4");
    Label(cell, 52, 57, "2");
    Label(cell, 90, 30, "h");
    InputAtLeft(cell);
    OutputAtRight(cell);
}

// Scheme 11 (three wheels): one wide satellite 3 meshes both ring gears, ring gear 1 held and ring
// gear 2 the output, their tooth numbers apart by a small difference taken up by the modules; the
// carrier drives.
void DrawScheme11(TCellPainter &cell) {
    const int x1 = 40;
    const int x2 = 64;
    Shaft(cell, kLeftEnd, 20);
    CarrierArm(cell, 20, 38, 0);
    Axle(cell, 20, 34, 38);
    WideSatellite(cell, 34, 70, 38, 12);
    RingGear(cell, x1, 50, 60);
    FrameAbove(cell, x1, 60);
    RingGear(cell, x2, 50, 60);
    RingFlange(cell, x2, 60, 84, 0);
    Shaft(cell, 84, kRightEnd);
    Label(cell, 32, 55, "1");
    Label(cell, 72, 55, "2");
    Label(cell, 52, 18, "3");
    Label(cell, 27, 25, "h");
    InputAtLeft(cell);
    OutputAtRight(cell);
}

// The carrier of a three-central-wheel train is free: its crank turns on a hub on the input shaft.
void FreeCarrier(TCellPainter &cell, int armX, int axleTo, int axleR) {
    Axle(cell, armX, axleTo, axleR);
    CarrierArm(cell, armX, axleR, kHubRadius);
    Shaft(cell, armX - 5, armX + 5, kHubRadius);
}

// Scheme 12: sun 1 drives satellite 4, which also meshes the held ring gear 3; satellite 5 of the
// same block drives ring gear 2, the output; the carrier is free.
void DrawScheme12(TCellPainter &cell) {
    const int x1 = 38;
    const int x2 = 60;
    Shaft(cell, kLeftEnd, x1);
    SunGear(cell, x1, 18);
    Satellite(cell, x1, 32, 14);
    Satellite(cell, x2, 32, 11);
    FreeCarrier(cell, 22, x2, 32);
    RingGear(cell, x1, 46, 56);
    FrameAbove(cell, x1, 56);
    RingGear(cell, x2, 43, 53);
    RingFlange(cell, x2, 53, 80, 0);
    Shaft(cell, 80, kRightEnd);
    Label(cell, 44, 9, "1");
    Label(cell, 46, 40, "4");
    Label(cell, 66, 24, "5");
    Label(cell, 30, 51, "3");
    Label(cell, 68, 48, "2");
    Label(cell, 15, 22, "h");
    InputAtLeft(cell);
    OutputAtRight(cell);
}

// Scheme 13 (four wheels): one wide satellite 4 meshes sun 1, the held ring gear 3 and ring gear 2,
// the output; the carrier is free.
void DrawScheme13(TCellPainter &cell) {
    const int x1 = 36;
    const int x2 = 62;
    Shaft(cell, kLeftEnd, x1);
    SunGear(cell, x1, 21);
    WideSatellite(cell, 30, 68, 34, 13);
    FreeCarrier(cell, 20, 30, 34);
    RingGear(cell, x1, 47, 57);
    FrameAbove(cell, x1, 57);
    RingGear(cell, x2, 47, 57);
    RingFlange(cell, x2, 57, 82, 0);
    Shaft(cell, 82, kRightEnd);
    Label(cell, 42, 10, "1");
    Label(cell, 56, 14, "4");
    Label(cell, 28, 52, "3");
    Label(cell, 70, 52, "2");
    Label(cell, 13, 22, "h");
    InputAtLeft(cell);
    OutputAtRight(cell);
}

void DrawScheme(TCellPainter &cell, int scheme) {
    cell.DashDotAxis();
    switch (scheme) {
        case 1:
            DrawScheme1(cell);
            break;
        case 2:
            DrawScheme2(cell);
            break;
        case 3:
            DrawScheme3(cell);
            break;
        case 4:
            DrawScheme4(cell);
            break;
        case 5:
            DrawScheme5(cell);
            break;
        case 6:
            DrawTwoRingBlock(cell, false);
            break;
        case 7:
            DrawTwoRingBlock(cell, true);
            break;
        case 8:
            DrawScheme8(cell);
            break;
        case 9:
            DrawScheme9(cell);
            break;
        case 10:
            DrawScheme10(cell);
            break;
        case 11:
            DrawScheme11(cell);
            break;
        case 12:
            DrawScheme12(cell);
            break;
        case 13:
            DrawScheme13(cell);
            break;
    }
    cell.TopLeftText(QString::number(scheme));
}

QImage DrawSheet() {
    QImage sheet(kSheetWidth, kSheetHeight, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    QFont font("DejaVu Sans");
    font.setPixelSize(9);
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    for (int scheme = 1; scheme <= kSchemeCount; ++scheme) {
        const TSheetCellOrigin origin = SheetCellOrigin(SchemeInfo(scheme).sheetCell);
        TCellPainter cell(painter, origin.x, origin.y);
        DrawScheme(cell, scheme);
    }
    painter.end();
    return sheet;
}

// The 16 colours of the standard palette; the sheet uses black and white only, so every pixel is
// thresholded to one of those two.
constexpr std::array<uint32_t, 16> kPalette{0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                            0x008080, 0x808080, 0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00,
                                            0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
constexpr uint8_t kBlackIndex = 0;
constexpr uint8_t kWhiteIndex = 15;

void PutLittleEndian(std::vector<uint8_t> &bytes, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

std::vector<uint8_t> SixteenColourBitmap(const QImage &image) {
    const int width = image.width();
    const int height = image.height();
    const int rowBytes = ((width + 1) / 2 + 3) / 4 * 4;
    const uint32_t pixelOffset = 14 + 40 + 16 * 4;
    const uint32_t imageSize = static_cast<uint32_t>(rowBytes * height);
    std::vector<uint8_t> bytes;
    bytes.push_back('B');
    bytes.push_back('M');
    PutLittleEndian(bytes, pixelOffset + imageSize, 4);
    PutLittleEndian(bytes, 0, 4);
    PutLittleEndian(bytes, pixelOffset, 4);
    PutLittleEndian(bytes, 40, 4);
    PutLittleEndian(bytes, static_cast<uint32_t>(width), 4);
    PutLittleEndian(bytes, static_cast<uint32_t>(height), 4);
    PutLittleEndian(bytes, 1, 2);
    PutLittleEndian(bytes, 4, 2);
    PutLittleEndian(bytes, 0, 4);  // BI_RGB
    PutLittleEndian(bytes, imageSize, 4);
    PutLittleEndian(bytes, 3780, 4);  // 96 dpi
    PutLittleEndian(bytes, 3780, 4);
    PutLittleEndian(bytes, 16, 4);
    PutLittleEndian(bytes, 16, 4);
    for (uint32_t colour : kPalette) PutLittleEndian(bytes, colour, 4);  // B, G, R, 0
    for (int y = height - 1; y >= 0; --y) {                              // bottom-up rows
        std::vector<uint8_t> row(static_cast<size_t>(rowBytes), 0);
        for (int x = 0; x < width; ++x) {
            const bool dark = qGray(image.pixel(x, y)) < 160;
            const uint8_t index = dark ? kBlackIndex : kWhiteIndex;
            row[static_cast<size_t>(x / 2)] |= (x % 2 == 0) ? static_cast<uint8_t>(index << 4) : index;
        }
        bytes.insert(bytes.end(), row.begin(), row.end());
    }
    return bytes;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.bmp\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const std::vector<uint8_t> bytes = SixteenColourBitmap(DrawSheet());
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
