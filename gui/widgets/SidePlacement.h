// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a side window (the check windows, the view window) appears: beside the main window where the
// screen allows, else overlapping it as little as possible; never over the main window's menu and
// tool bars, never over another side window when that can be helped, and always whole on the screen.
// All rectangles are frames in screen coordinates.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

struct TSidePlacementInput {
    QRect mainFrame;
    int barsBottom = 0;         // screen y of the last row of the main window's tool bars
    QSize frame;                // the side window's frame size
    QRect screen;               // the available area of the main window's screen
    std::vector<QRect> others;  // frames of the side windows already shown
};

// The top left corner of the side window's frame.
QPoint SideWindowPlace(const TSidePlacementInput &input);

// A side window and the height its client area can grow to (a check window showing its help).
struct TSideWindow {
    const QWidget *window = nullptr;
    int tallestHeight = 0;
};

// Moves a side window that has not been shown yet to its place beside the main window, with room for
// it and for the others at their tallest; one shown before keeps the place it has (the user may have
// moved it). `barsBottom` is in the main window's coordinates; `others` may already be on the screen.
void PlaceBesideOnFirstShow(QWidget &side, int sideTallestHeight, const QWidget &main, int barsBottom,
                            const std::vector<TSideWindow> &others);
