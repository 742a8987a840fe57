// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/SidePlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr int kGap = 4;
const char *const kPlacedProperty = "trobixSidePlaced";

int64_t Overlap(const QRect &a, const QRect &b) {
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : static_cast<int64_t>(common.width()) * common.height();
}

// The frame moved by the least amount that brings it whole onto the screen (its top left corner
// wins when the frame is larger than the screen).
QRect OntoScreen(QRect frame, const QRect &screen) {
    if (frame.right() > screen.right()) frame.moveRight(screen.right());
    if (frame.bottom() > screen.bottom()) frame.moveBottom(screen.bottom());
    if (frame.left() < screen.left()) frame.moveLeft(screen.left());
    if (frame.top() < screen.top()) frame.moveTop(screen.top());
    return frame;
}

std::vector<QPoint> Candidates(const TSidePlacementInput &in) {
    const QRect &main = in.mainFrame;
    const int w = in.frame.width();
    const int h = in.frame.height();
    const std::vector<int> xs{main.right() + 1 + kGap, main.left() - w - kGap, main.left(),
                              main.right() - w + 1};
    std::vector<int> ys{main.top(), in.barsBottom + 1, main.bottom() + 1 + kGap, main.top() - h - kGap};
    for (const QRect &other : in.others) {
        ys.push_back(other.bottom() + 1 + kGap);
        ys.push_back(other.top() - h - kGap);
    }
    std::vector<QPoint> points;
    for (int x : xs)
        for (int y : ys) points.emplace_back(x, y);
    return points;
}

const char *const kPlacedFrameProperty = "trobixSidePlacedFrame";

// The frame a shown side window has or is about to get, at its tallest. A slow window manager frames
// a window, moves it to the corner it asked for and tells Qt the frame's extents well after it was
// shown; meanwhile Qt reports the bare client area, or a frame on its way. So the place it was given
// stays taken besides the one Qt reports, and nothing placed below it lands under its caption.
QRect ExpectedFrame(const TSideWindow &other) {
    QRect frame = other.window->frameGeometry();
    frame.setHeight(frame.height() + std::max(0, other.tallestHeight - other.window->height()));
    const QVariant placed = other.window->property(kPlacedFrameProperty);
    return placed.isValid() ? frame.united(placed.toRect()) : frame;
}

}  // namespace

QPoint SideWindowPlace(const TSidePlacementInput &in) {
    const QRect bars(in.mainFrame.left(), in.mainFrame.top(), in.mainFrame.width(),
                     std::max(0, in.barsBottom - in.mainFrame.top() + 1));
    QPoint best = OntoScreen(QRect(in.mainFrame.topRight(), in.frame), in.screen).topLeft();
    int64_t bestCost = std::numeric_limits<int64_t>::max();
    int64_t bestDistance = std::numeric_limits<int64_t>::max();
    for (const QPoint &corner : Candidates(in)) {
        const QRect frame = OntoScreen(QRect(corner, in.frame), in.screen);
        // Covering the bars is worse than anything else; then the main window, then the others.
        int64_t cost = Overlap(frame, bars) > 0 ? std::numeric_limits<int32_t>::max() : 0;
        cost += 4 * Overlap(frame, in.mainFrame);
        for (const QRect &other : in.others) cost += Overlap(frame, other);
        // Of equally good places the one nearest the main window's top right corner.
        const QPoint offset = frame.topLeft() - in.mainFrame.topRight();
        const int64_t distance =
            static_cast<int64_t>(offset.x()) * offset.x() + static_cast<int64_t>(offset.y()) * offset.y();
        if (cost < bestCost || (cost == bestCost && distance < bestDistance)) {
            bestCost = cost;
            bestDistance = distance;
            best = frame.topLeft();
        }
    }
    return best;
}

void PlaceBesideOnFirstShow(QWidget &side, int sideTallestHeight, const QWidget &main, int barsBottom,
                            const std::vector<TSideWindow> &others) {
    if (side.property(kPlacedProperty).toBool() || side.isVisible()) return;
    const QScreen *screen = main.screen() != nullptr ? main.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    // Before its first show a window's frame is not known: the main window's frame margins stand in.
    const QRect mainFrame = main.frameGeometry();
    const QSize margins = mainFrame.size() - main.size();
    TSidePlacementInput input;
    input.mainFrame = mainFrame;
    input.barsBottom = main.mapToGlobal(QPoint(0, barsBottom)).y();
    input.frame = QSize(side.width(), std::max(side.height(), sideTallestHeight)) + margins;
    input.screen = screen->availableGeometry();
    for (const TSideWindow &other : others) {
        if (other.window == nullptr || other.window == &side || !other.window->isVisible()) continue;
        input.others.push_back(ExpectedFrame(other));
    }
    const QPoint frameCorner = SideWindowPlace(input);
    // move() places the frame's corner for a top-level window.
    side.move(frameCorner);
    side.setProperty(kPlacedProperty, true);
    side.setProperty(kPlacedFrameProperty, QRect(frameCorner, input.frame));
}
