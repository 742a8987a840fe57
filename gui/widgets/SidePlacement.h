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
    int titleHeight = 0;        // of the others' frames, whose title bars stay clear where they can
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

// A window of the application on the screen: its frame, the height of its title bar, and whether it
// is kept on top of the others.
struct TPlacedWindow {
    QRect frame;
    int titleHeight = 0;
    bool onTop = false;
};

// Where a larger window of the application's own (the plot, the comparison, the run's figures)
// appears: whole on the screen; over no other window's title bar and with its own title bar under no
// window kept on top, where that can be; then as little as can be under the windows kept on top and
// over the others. Of equally good places the one nearest `preferred`. The window may shrink down to
// `smallest` (frames both): the largest of a few sizes for which a place clear of the title bars
// exists, and that place.
QRect OwnWindowFrame(QSize frame, QSize smallest, int titleHeight, const QRect &screen,
                     const std::vector<TPlacedWindow> &others, QPoint preferred);

// Before a window's first show: its size and place by OwnWindowFrame among the main window and the
// others that are shown. One shown before keeps its place and size.
void PlaceOwnWindowOnFirstShow(QWidget &window, const QWidget &main,
                               const std::vector<const QWidget *> &others);

// A shown side window whose size changed (the view window with another sketch): moved, as on its first
// show, only when it no longer lies whole on the screen or now covers one of the others or the bars.
void KeepSideWindowWholeAndClear(QWidget &side, const QWidget &main, int barsBottom,
                                 const std::vector<TSideWindow> &others);
