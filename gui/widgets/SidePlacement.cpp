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

// The lefts and the tops a window's frame is tried at.
struct TCandidates {
    std::vector<int> xs;
    std::vector<int> ys;
};

struct TPlace {
    QPoint corner;
    int64_t cost = std::numeric_limits<int64_t>::max();
};

// Of the frames at every left and top of the candidates, each moved whole onto the screen, the one of
// the least cost; of equally good ones the one nearest `near`, which is also the place when the
// candidates are none.
template <class Cost>
TPlace CheapestPlace(const TCandidates &candidates, QSize frame, const QRect &screen, QPoint near,
                     const Cost &costOf) {
    TPlace best{OntoScreen(QRect(near, frame), screen).topLeft()};
    int64_t bestDistance = std::numeric_limits<int64_t>::max();
    for (const int x : candidates.xs) {
        for (const int y : candidates.ys) {
            const QRect placed = OntoScreen(QRect(QPoint(x, y), frame), screen);
            const int64_t cost = costOf(placed);
            const QPoint offset = placed.topLeft() - near;
            const int64_t distance =
                static_cast<int64_t>(offset.x()) * offset.x() + static_cast<int64_t>(offset.y()) * offset.y();
            if (cost < best.cost || (cost == best.cost && distance < bestDistance)) {
                best = {placed.topLeft(), cost};
                bestDistance = distance;
            }
        }
    }
    return best;
}

TCandidates SideCandidates(const TSidePlacementInput &in) {
    const QRect &main = in.mainFrame;
    const int w = in.frame.width();
    const int h = in.frame.height();
    TCandidates candidates{
        {main.right() + 1 + kGap, main.left() - w - kGap, main.left(), main.right() - w + 1},
        {main.top(), in.barsBottom + 1, main.bottom() + 1 + kGap, main.top() - h - kGap}};
    for (const QRect &other : in.others) {
        candidates.ys.push_back(other.bottom() + 1 + kGap);
        candidates.ys.push_back(other.top() - h - kGap);
    }
    return candidates;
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
    // Covering the bars is worse than anything else; then the main window, then the others. Of
    // equally good places the one nearest the main window's top right corner.
    const auto cost = [&](const QRect &frame) {
        int64_t sum = Overlap(frame, bars) > 0 ? std::numeric_limits<int32_t>::max() : 0;
        sum += 4 * Overlap(frame, in.mainFrame);
        for (const QRect &other : in.others) {
            sum += Overlap(frame, other);
            if (frame.intersects(QRect(other.topLeft(), QSize(other.width(), in.titleHeight))))
                sum += std::numeric_limits<int32_t>::max() / 2;
        }
        return sum;
    };
    return CheapestPlace(SideCandidates(in), in.frame, in.screen, in.mainFrame.topRight(), cost).corner;
}

namespace {

const QScreen *ScreenOf(const QWidget &main) {
    return main.screen() != nullptr ? main.screen() : QGuiApplication::primaryScreen();
}

// A window's frame margins; before its first show they are not known, and the main window's stand in.
QSize FrameMargins(const QWidget &window, const QWidget &main) {
    const QSize own = window.frameGeometry().size() - window.size();
    return window.isVisible() && !own.isEmpty() ? own : main.frameGeometry().size() - main.size();
}

TSidePlacementInput SideInput(const QWidget &side, QSize frame, const QWidget &main, int barsBottom,
                              const std::vector<TSideWindow> &others) {
    TSidePlacementInput input;
    input.mainFrame = main.frameGeometry();
    input.barsBottom = main.mapToGlobal(QPoint(0, barsBottom)).y();
    input.frame = frame;
    input.screen = ScreenOf(main)->availableGeometry();
    input.titleHeight = main.geometry().top() - main.frameGeometry().top();
    for (const TSideWindow &other : others) {
        if (other.window == nullptr || other.window == &side || !other.window->isVisible()) continue;
        input.others.push_back(ExpectedFrame(other));
    }
    return input;
}

void MoveSideWindow(QWidget &side, const TSidePlacementInput &input) {
    const QPoint frameCorner = SideWindowPlace(input);
    // move() places the frame's corner for a top-level window.
    side.move(frameCorner);
    side.setProperty(kPlacedProperty, true);
    side.setProperty(kPlacedFrameProperty, QRect(frameCorner, input.frame));
}

QRect TitleBar(const TPlacedWindow &window) {
    return QRect(window.frame.topLeft(), QSize(window.frame.width(), window.titleHeight));
}

TPlacedWindow PlacedWindowOf(const QWidget &window) {
    const QRect frame = window.frameGeometry();
    return {frame, window.geometry().top() - frame.top(),
            window.windowFlags().testFlag(Qt::WindowStaysOnTopHint)};
}

}  // namespace

void PlaceBesideOnFirstShow(QWidget &side, int sideTallestHeight, const QWidget &main, int barsBottom,
                            const std::vector<TSideWindow> &others) {
    if (side.property(kPlacedProperty).toBool() || side.isVisible() || ScreenOf(main) == nullptr) return;
    const QSize frame =
        QSize(side.width(), std::max(side.height(), sideTallestHeight)) + FrameMargins(side, main);
    MoveSideWindow(side, SideInput(side, frame, main, barsBottom, others));
}

void KeepSideWindowWholeAndClear(QWidget &side, const QWidget &main, int barsBottom,
                                 const std::vector<TSideWindow> &others) {
    if (!side.isVisible() || ScreenOf(main) == nullptr) return;
    const QRect frame(side.frameGeometry().topLeft(), side.size() + FrameMargins(side, main));
    const TSidePlacementInput input = SideInput(side, frame.size(), main, barsBottom, others);
    const QRect bars(input.mainFrame.topLeft(), QPoint(input.mainFrame.right(), input.barsBottom));
    const bool clear = input.screen.contains(frame) && !frame.intersects(bars) &&
                       std::none_of(input.others.begin(), input.others.end(),
                                    [&frame](const QRect &other) { return frame.intersects(other); });
    if (!clear) MoveSideWindow(side, input);
}

namespace {

constexpr int64_t kOnATitleBar = int64_t{1} << 40;

TCandidates OwnCandidates(QSize frame, const QRect &screen, const std::vector<TPlacedWindow> &others,
                          QPoint preferred) {
    TCandidates candidates{{screen.left(), screen.right() - frame.width() + 1, preferred.x()},
                           {screen.top(), screen.bottom() - frame.height() + 1, preferred.y()}};
    for (const TPlacedWindow &other : others) {
        candidates.xs.insert(
            candidates.xs.end(),
            {other.frame.right() + 1 + kGap, other.frame.left() - frame.width() - kGap, other.frame.left()});
        candidates.ys.insert(candidates.ys.end(),
                             {other.frame.bottom() + 1 + kGap, other.frame.top() - frame.height() - kGap,
                              other.frame.top() + other.titleHeight + kGap});
    }
    return candidates;
}

TPlace BestOwnPlace(QSize frame, int titleHeight, const QRect &screen,
                    const std::vector<TPlacedWindow> &others, QPoint preferred) {
    const auto cost = [&](const QRect &placed) {
        const QRect ownTitle(placed.topLeft(), QSize(placed.width(), titleHeight));
        int64_t sum = 0;
        for (const TPlacedWindow &other : others) {
            // A window kept on top covers this one; this one covers any other.
            if (!other.onTop && placed.intersects(TitleBar(other))) sum += kOnATitleBar;
            if (other.onTop && ownTitle.intersects(other.frame)) sum += kOnATitleBar;
            sum += (other.onTop ? 4 : 1) * Overlap(placed, other.frame);
        }
        return sum;
    };
    return CheapestPlace(OwnCandidates(frame, screen, others, preferred), frame, screen, preferred, cost);
}

}  // namespace

QRect OwnWindowFrame(QSize frame, QSize smallest, int titleHeight, const QRect &screen,
                     const std::vector<TPlacedWindow> &others, QPoint preferred) {
    constexpr int kSteps = 4;
    frame = frame.boundedTo(screen.size());
    smallest = smallest.boundedTo(frame);
    TPlace best;
    QSize bestSize = frame;
    for (int step = 0; step <= kSteps; ++step) {
        const QSize size = frame - (frame - smallest) * step / kSteps;
        const TPlace place = BestOwnPlace(size, titleHeight, screen, others, preferred);
        if (place.cost < best.cost) {
            best = place;
            bestSize = size;
        }
        if (place.cost < kOnATitleBar) break;
    }
    return QRect(best.corner, bestSize);
}

void PlaceOwnWindowOnFirstShow(QWidget &window, const QWidget &main,
                               const std::vector<const QWidget *> &others) {
    const QScreen *screen = ScreenOf(main);
    if (window.property(kPlacedProperty).toBool() || window.isVisible() || screen == nullptr) return;
    const QSize margins = FrameMargins(window, main);
    std::vector<TPlacedWindow> placed{PlacedWindowOf(main)};
    for (const QWidget *other : others)
        if (other != nullptr && other != &window && other->isVisible())
            placed.push_back(PlacedWindowOf(*other));
    const int titleHeight = main.geometry().top() - main.frameGeometry().top();
    const QRect mainFrame = main.frameGeometry();
    const QSize smallest = window.minimumSizeHint().expandedTo(window.size() / 2) + margins;
    // The frame is known only once shown, and at a fractional scale its margins round either way: a
    // pixel of room keeps it whole.
    const QRect room = screen->availableGeometry().adjusted(1, 1, -1, -1);
    const QRect frame = OwnWindowFrame(window.size() + margins, smallest, titleHeight, room, placed,
                                       QPoint(mainFrame.left(), mainFrame.top() + titleHeight + kGap));
    window.resize(frame.size() - margins);
    window.move(frame.topLeft());
    window.setProperty(kPlacedProperty, true);
}
