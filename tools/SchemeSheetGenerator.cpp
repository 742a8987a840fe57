// Draws the sheet of scheme sketches, SchemslPt2_640.bmp: the thirteen epicyclic schemes as
// kinematic diagrams (upper half of the train above its central axis), black on white, in the
// 4-column cell grid the program cuts the scheme buttons from, and writes it as a 16-colour bitmap.
//
// Notation: the central axis is a dash-dot line; a gear wheel is a bar across the axis direction
// reaching its pitch radius; a ring gear is a bar with a flange bent away from the axis; satellites
// turn on axles held by the carrier h; two satellites on one axle form a block; the held member is
// tied to the frame, drawn as a line with hatching. Wheels carry the numbers the evaluators use.
//
// Usage: trobix-scheme-sheet OUTPUT.bmp
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "mainwindow/SchemeCatalogue.h"

namespace {

constexpr int kAxisY = 92;  // the central axis, in cell coordinates
constexpr int kBarWidth = 4;

// Drawing in one 104 x 104 cell.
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

    void Axis() {
        painter_.setPen(QPen(Qt::black, 1, Qt::DashDotLine));
        painter_.drawLine(2, kAxisY, kSheetCellSize - 3, kAxisY);
    }

    // A shaft along the axis (or parallel to it at height y).
    void Shaft(int x1, int x2, int y = kAxisY) { Line(x1, y, x2, y, 2); }

    void Line(int x1, int y1, int x2, int y2, int width = 1) {
        painter_.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::FlatCap));
        painter_.drawLine(x1, y1, x2, y2);
    }

    // An external wheel centred at height centreY with pitch radius radius, as a bar.
    void Wheel(int x, int centreY, int radius) {
        painter_.setPen(QPen(Qt::black, 1));
        painter_.setBrush(Qt::NoBrush);
        painter_.drawRect(x - kBarWidth / 2, centreY - radius, kBarWidth, 2 * radius);
    }

    // A central wheel on the axis: the bar reaches from the axis to its pitch radius.
    void SunWheel(int x, int radius) {
        painter_.setPen(QPen(Qt::black, 1));
        painter_.setBrush(Qt::NoBrush);
        painter_.drawRect(x - kBarWidth / 2, kAxisY - radius, kBarWidth, radius);
    }

    // A ring gear: teeth at pitch radius, the rim above them and a flange bent toward side
    // (-1 left, +1 right) that ties it to its shaft or to the frame.
    void RingWheel(int x, int radius, int side) {
        const int top = kAxisY - radius - 7;
        painter_.setPen(QPen(Qt::black, 1));
        painter_.setBrush(Qt::NoBrush);
        painter_.drawRect(x - kBarWidth / 2, top, kBarWidth, 7);
        Line(x + side * kBarWidth / 2, top, x + side * 9, top, 2);
    }

    // A satellite axle: a short line through the satellite centres.
    void Axle(int x1, int x2, int y) { Line(x1, y, x2, y, 2); }

    // The frame: a line with hatching on the side away from the drawing.
    void Ground(int x, int y, bool hatchAbove = true) {
        Line(x - 7, y, x + 7, y, 2);
        const int dy = hatchAbove ? -4 : 4;
        for (int hx = x - 6; hx <= x + 6; hx += 4) Line(hx, y, hx + 3, y + dy);
    }

    // The frame at the end of a shaft on the axis.
    void GroundOnAxis(int x) {
        Line(x, kAxisY - 7, x, kAxisY + 7, 2);
        for (int hy = kAxisY - 6; hy <= kAxisY + 6; hy += 4) Line(x, hy, x - 4, hy + 3);
    }

    void Label(int x, int y, const char *text) {
        painter_.setPen(Qt::black);
        painter_.drawText(QRect(x - 6, y - 6, 12, 12), Qt::AlignCenter, QString::fromUtf8(text));
    }

    // The scheme number in the top-left corner.
    void Number(int scheme) {
        QFont font = painter_.font();
        font.setBold(true);
        painter_.save();
        painter_.setFont(font);
        painter_.drawText(QRect(2, 1, 24, 13), Qt::AlignLeft | Qt::AlignTop, QString::number(scheme));
        painter_.restore();
    }

  private:
    QPainter &painter_;
};

// Carrier h from the satellite axle at (x, y) down to the axis at xAxis, ending in a shaft.
void Carrier(TCellPainter &cell, int x, int y, int xAxis, int shaftEnd) {
    cell.Line(x, y, xAxis, y, 2);
    cell.Line(xAxis, y, xAxis, kAxisY, 2);
    cell.Shaft(xAxis, shaftEnd);
    cell.Label(xAxis + (shaftEnd > xAxis ? 6 : -6), y - 6, "h");
}

// Schemes 1 to 3: sun 1, ring 2, satellite 3; what is held differs.
void SingleRow(TCellPainter &cell, int scheme) {
    const int x = 44;
    const int sunRadius = 20;
    const int satRadius = 14;
    const int axleY = kAxisY - sunRadius - satRadius;
    cell.SunWheel(x, sunRadius);
    cell.Wheel(x, axleY, satRadius);
    cell.RingWheel(x, sunRadius + 2 * satRadius, scheme == 1 ? +1 : -1);
    cell.Label(x - 9, kAxisY - 9, "1");
    cell.Label(x - 9, axleY, "3");
    cell.Label(x - 9, kAxisY - sunRadius - 2 * satRadius - 4, "2");
    const int ringTop = kAxisY - sunRadius - 2 * satRadius - 7;
    if (scheme == 1) {  // ring held, sun drives, carrier output
        cell.Ground(x + 9, ringTop);
        cell.Shaft(6, x);
        cell.Axle(x, x + 22, axleY);
        Carrier(cell, x + 22, axleY, x + 22, 98);
    } else if (scheme == 2) {  // sun held, ring drives, carrier output
        cell.Shaft(x, 14);
        cell.GroundOnAxis(14);
        cell.Line(x - 9, ringTop, 20, ringTop, 2);
        cell.Line(20, ringTop, 20, ringTop + 10, 2);
        cell.Axle(x, x + 22, axleY);
        Carrier(cell, x + 22, axleY, x + 22, 98);
    } else {  // carrier held, sun drives, ring output
        cell.Shaft(6, x);
        cell.Axle(x, x + 20, axleY);
        cell.Line(x + 20, axleY, x + 20, axleY + 14, 2);
        cell.Ground(x + 20, axleY + 14, false);
        cell.Label(x + 26, axleY - 6, "h");
        cell.Line(x - 9, ringTop, 18, ringTop, 2);
        cell.Line(18, ringTop, 18, kAxisY - 4, 2);
        cell.Shaft(18, 8, kAxisY - 4);
    }
}

// Scheme 4: sun 1 - satellite 3, block with satellite 4 in the held ring 2; carrier output.
// Scheme 5: the same with wheel 2 a second (held) sun meshing satellite 4.
void BlockWithSuns(TCellPainter &cell, bool secondSun) {
    const int x1 = 34;
    const int x2 = 58;
    const int axleY = kAxisY - 38;
    cell.SunWheel(x1, 20);
    cell.Wheel(x1, axleY, 18);
    cell.Wheel(x2, axleY, secondSun ? 10 : 12);
    cell.Axle(x1, x2 + 18, axleY);
    cell.Shaft(6, x1);
    cell.Label(x1 - 9, kAxisY - 9, "1");
    cell.Label(x1 - 9, axleY, "3");
    cell.Label(x2 + 9, axleY - 12, "4");
    if (secondSun) {
        cell.SunWheel(x2, 28);
        cell.Label(x2 + 9, kAxisY - 12, "2");
        cell.Line(x2, kAxisY - 2, x2 + 10, kAxisY - 2, 2);
        cell.Line(x2 + 10, kAxisY - 2, x2 + 10, kAxisY + 6, 2);
        cell.Ground(x2 + 10, kAxisY + 6, false);
    } else {
        cell.RingWheel(x2, 50, +1);
        cell.Label(x2 - 9, axleY - 16, "2");
        cell.Ground(x2 + 9, kAxisY - 57);
    }
    Carrier(cell, x2 + 18, axleY, x2 + 18, 98);
}

// Schemes 6, 7 and 13: two ring gears, ring 1 held meshes satellite 4, ring 2 meshes satellite 3
// of the same block; the carrier drives.
void TwoRings(TCellPainter &cell, int scheme) {
    const int x1 = 40;  // ring 1 and satellite 4
    const int x2 = 62;  // ring 2 and satellite 3
    const int axleY = kAxisY - 36;
    cell.Wheel(x1, axleY, 16);
    cell.Wheel(x2, axleY, scheme == 13 ? 12 : 10);
    cell.Axle(x1 - 8, x2, axleY);
    cell.RingWheel(x1, 52, -1);
    cell.Ground(x1 - 9, kAxisY - 59);
    cell.RingWheel(x2, scheme == 13 ? 48 : 46, +1);
    cell.Label(x1 - 9, kAxisY - 45, "1");
    cell.Label(x1 - 8, axleY + 12, "4");
    cell.Label(x2 + 8, axleY + 12, "3");
    cell.Label(x2 + 9, kAxisY - 45, "2");
    const int ring2Top = kAxisY - (scheme == 13 ? 48 : 46) - 7;
    cell.Line(x2 + 9, ring2Top, 96, ring2Top, 2);
    cell.Line(96, ring2Top, 96, kAxisY - 4, 2);
    cell.Shaft(96, 102, kAxisY - 4);
    // The carrier enters from the left; scheme 7 drives it through an eccentric (one satellite).
    cell.Line(x1 - 8, axleY, 20, axleY, 2);
    cell.Line(20, axleY, 20, kAxisY, 2);
    cell.Shaft(6, 20);
    cell.Label(14, axleY - 6, "h");
    if (scheme == 7) {
        cell.Line(x1 - 8, axleY + 6, x1 - 8, axleY - 6, 1);
    }
    if (scheme == 13) {  // a second block row: an extra wheel pair on the same axle
        cell.Wheel(x2 + 14, axleY, 6);
        cell.Axle(x2, x2 + 14, axleY);
    }
}

// Scheme 8: carrier held, sun 1 drives satellite 3, block with 4 meshing ring 2 (output).
void HeldCarrierBlock(TCellPainter &cell) {
    const int x1 = 32;
    const int x2 = 56;
    const int axleY = kAxisY - 36;
    cell.SunWheel(x1, 18);
    cell.Wheel(x1, axleY, 18);
    cell.Wheel(x2, axleY, 12);
    cell.Axle(x1, x2 + 16, axleY);
    cell.RingWheel(x2, 48, +1);
    cell.Shaft(6, x1);
    cell.Line(x2 + 16, axleY, x2 + 16, axleY + 14, 2);
    cell.Ground(x2 + 16, axleY + 14, false);
    cell.Label(x2 + 22, axleY - 6, "h");
    cell.Label(x1 - 9, kAxisY - 9, "1");
    cell.Label(x1 - 9, axleY, "3");
    cell.Label(x2 - 8, axleY + 13, "4");
    cell.Label(x2 - 9, kAxisY - 52, "2");
    const int ringTop = kAxisY - 55;
    cell.Line(x2 + 9, ringTop, 96, ringTop, 2);
    cell.Line(96, ringTop, 96, kAxisY - 4, 2);
    cell.Shaft(96, 102, kAxisY - 4);
}

// A wide satellite reaching over [x1, x2] on an axle at height y.
void WideSatellite(TCellPainter &cell, int x1, int x2, int y, int radius) {
    cell.Line(x1 - 2, y - radius, x2 + 2, y - radius);
    cell.Line(x1 - 2, y + radius, x2 + 2, y + radius);
    cell.Line(x1 - 2, y - radius, x1 - 2, y + radius);
    cell.Line(x2 + 2, y - radius, x2 + 2, y + radius);
}

// Schemes 9 and 10: two central wheels and a pair of meshing satellites: satellite 3 on the lower
// axle meshes wheel 1, satellite 4 on the higher axle meshes wheel 2, and the two mesh where their
// faces overlap. The carrier holds the lower axle by its left arm and the higher one by its right
// arm, the arms joined by a hollow shaft around the axis.
void MeshingPair(TCellPainter &cell, bool rings) {
    const int x1 = 34;
    const int x2 = 50;
    const int x3 = 66;
    const int leftArm = 20;
    const int rightArm = 82;
    const int hollowY = kAxisY - 5;
    const int lowAxleY = rings ? kAxisY - 44 : kAxisY - 34;
    const int highAxleY = lowAxleY - 18;
    // With ring gears the satellite meshing wheel 1 sits on the higher axle, under its ring.
    const int axle3 = rings ? highAxleY : lowAxleY;
    const int axle4 = rings ? lowAxleY : highAxleY;
    WideSatellite(cell, x1, x2, axle3, 9);
    WideSatellite(cell, x2, x3, axle4, 9);
    cell.Label(x1 + 6, axle3 + (rings ? -14 : 14), "3");
    cell.Label(x3 - 6, axle4 + (rings ? 14 : -14), "4");
    cell.Axle(leftArm, x1 - 2, axle3);
    cell.Axle(x3 + 2, rightArm, axle4);
    cell.Line(leftArm, axle3, leftArm, hollowY, 2);
    cell.Line(rightArm, axle4, rightArm, hollowY, 2);
    cell.Line(leftArm, hollowY, rightArm + 16, hollowY, 2);
    cell.Label(rightArm + 7, axle4 - 6, "h");
    if (rings) {
        cell.RingWheel(x1, kAxisY - axle3 + 9, -1);
        cell.RingWheel(x3, kAxisY - axle4 + 9, +1);
        cell.Label(x1 + 9, axle3 - 20, "1");
        cell.Label(x3 - 9, axle4 - 15, "2");
        cell.Ground(x3 + 9, axle4 - 16);
        const int ring1Top = axle3 - 16;
        cell.Line(x1 - 9, ring1Top, 8, ring1Top, 2);
        cell.Line(8, ring1Top, 8, kAxisY, 2);
        cell.Shaft(8, 2);
    } else {
        cell.SunWheel(x1, kAxisY - axle3 - 9);
        cell.SunWheel(x3, kAxisY - axle4 - 9);
        cell.Label(x1 - 9, kAxisY - 12, "1");
        cell.Label(x3 + 9, kAxisY - 16, "2");
        cell.Shaft(4, x1);
        cell.Shaft(x3, 96);
        cell.GroundOnAxis(96);
    }
}

// Scheme 11: ring 2 drives, sun 1 held, satellite 3; carrier output (three wheels, no evaluator).
void RingDrivenDifferential(TCellPainter &cell) {
    const int x = 46;
    cell.SunWheel(x, 16);
    cell.Wheel(x, kAxisY - 30, 14);
    cell.RingWheel(x, 44, -1);
    cell.Shaft(x, 70);
    cell.Line(70, kAxisY - 6, 70, kAxisY + 6, 2);
    cell.Ground(78, kAxisY + 6, false);
    cell.Line(70, kAxisY + 6, 78, kAxisY + 6, 2);
    cell.Label(x - 9, kAxisY - 8, "1");
    cell.Label(x - 9, kAxisY - 30, "3");
    cell.Label(x + 9, kAxisY - 47, "2");
    const int ringTop = kAxisY - 51;
    cell.Line(x - 9, ringTop, 14, ringTop, 2);
    cell.Line(14, ringTop, 14, kAxisY, 2);
    cell.Shaft(14, 4);
    cell.Axle(x, x + 24, kAxisY - 30);
    cell.Line(x + 24, kAxisY - 30, x + 24, kAxisY - 4, 2);
    cell.Shaft(x + 24, 100, kAxisY - 4);
    cell.Label(x + 30, kAxisY - 36, "h");
}

// Scheme 12: sun 1 drives satellite 4, which also meshes the held ring 3; satellite 5 on the same
// axle meshes ring 2, the output; the carrier is free.
void FiveWheels(TCellPainter &cell) {
    const int x1 = 38;
    const int x2 = 62;
    const int axleY = kAxisY - 36;
    cell.SunWheel(x1, 22);
    cell.Wheel(x1, axleY, 14);
    cell.Wheel(x2, axleY, 12);
    cell.Axle(x1, x2, axleY);
    cell.RingWheel(x1, 50, -1);
    cell.Ground(x1 - 9, kAxisY - 57);
    cell.RingWheel(x2, 48, +1);
    cell.Shaft(6, x1);
    cell.Label(x1 - 9, kAxisY - 10, "1");
    cell.Label(x1 - 9, kAxisY - 46, "3");
    cell.Label(x1 + 8, axleY + 10, "4");
    cell.Label(x2 - 8, axleY + 12, "5");
    cell.Label(x2 + 9, kAxisY - 46, "2");
    const int ring2Top = kAxisY - 55;
    cell.Line(x2 + 9, ring2Top, 96, ring2Top, 2);
    cell.Line(96, ring2Top, 96, kAxisY - 4, 2);
    cell.Shaft(96, 102, kAxisY - 4);
    cell.Line(x1, axleY, 20, axleY, 2);
    cell.Line(20, axleY, 20, kAxisY - 5, 2);
    cell.Line(20, kAxisY - 5, 30, kAxisY - 5, 2);
    cell.Label(14, axleY - 6, "h");
}

void DrawScheme(TCellPainter &cell, int scheme) {
    cell.Axis();
    switch (scheme) {
        case 1:
        case 2:
        case 3:
            SingleRow(cell, scheme);
            break;
        case 4:
            BlockWithSuns(cell, false);
            break;
        case 5:
            BlockWithSuns(cell, true);
            break;
        case 6:
        case 7:
        case 13:
            TwoRings(cell, scheme);
            break;
        case 8:
            HeldCarrierBlock(cell);
            break;
        case 9:
            MeshingPair(cell, false);
            break;
        case 10:
            MeshingPair(cell, true);
            break;
        case 11:
            RingDrivenDifferential(cell);
            break;
        case 12:
            FiveWheels(cell);
            break;
    }
    cell.Number(scheme);
}

QImage DrawSheet() {
    QImage sheet(kSheetWidth, kSheetHeight, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    QFont font("DejaVu Sans");
    font.setPixelSize(9);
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
