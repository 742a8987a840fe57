// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/PageControl.h"

#include <qdrawutil.h>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Draws tabs as flat buttons and the line beneath them. The tab bar keeps two pieces of state, the
// hot tab and one highlight flag per tab; mouse events and SetTabHighlighted change them and ask
// for a repaint, and DrawTab combines them with the current and enabled state. TPageControl
// installs the bar and paints the line behind it.
constexpr int kTabPadding = 8;
constexpr int kTabGap = 2;
const QColor kHotText(0, 70, 180);

void DrawEtchedLine(QPainter &painter, const QPalette &palette, int y, int width) {
    painter.setPen(palette.color(QPalette::Mid));
    painter.drawLine(0, y, width - 1, y);
    painter.setPen(palette.color(QPalette::Light));
    painter.drawLine(0, y + 1, width - 1, y + 1);
}

}  // namespace

TFlatTabBar::TFlatTabBar(QWidget *parent) : QTabBar(parent) {
    // Without tracking, move events come only while a button is held, and the hot tab would not
    // follow the pointer.
    setMouseTracking(true);
    setDrawBase(false);
    setExpanding(false);
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);
    setFocusPolicy(Qt::NoFocus);
}

void TFlatTabBar::SetTabHighlighted(int index, bool on) {
    if (index < 0 || index >= count()) return;
    highlighted_[index] = on;
    update(tabRect(index));
}

bool TFlatTabBar::TabHighlighted(int index) const {
    return index >= 0 && index < count() && highlighted_[index];
}

QSize TFlatTabBar::tabSizeHint(int index) const {
    // The ampersand marks the mnemonic and takes no room when drawn. A caption 40 pixels wide
    // gives a tab of 40 + 16 + 2 = 58.
    const int textWidth = fontMetrics().horizontalAdvance(QString(tabText(index)).remove(QLatin1Char('&')));
    return QSize(textWidth + 2 * kTabPadding + kTabGap, kTabHeight);
}

void TFlatTabBar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    for (int i = 0; i < count(); ++i) DrawTab(painter, i);
}

void TFlatTabBar::DrawTab(QPainter &painter, int index) const {
    // Takes the gap off the right again and leaves three rows free below: in a tab 24 high the
    // button covers rows 1 to 20, so TPageControl's line on rows 22 and 23 shows through.
    const QRect button = tabRect(index).adjusted(0, 1, -kTabGap, -3);
    const bool enabled = isTabEnabled(index) && isEnabled();
    const bool current = index == currentIndex();
    const bool hot = enabled && index == hotTab_ && !current;
    // The highlight fill wins over the current tab's face, but the current tab still gets its
    // sunken edge.
    if (TabHighlighted(index)) {
        painter.fillRect(button, palette().color(QPalette::Highlight));
    } else if (current) {
        painter.fillRect(button, palette().color(QPalette::Midlight));
    }
    if (current)
        qDrawShadePanel(&painter, button, palette(), true, 1);
    else if (hot)
        qDrawShadePanel(&painter, button, palette(), false, 1);
    const QRect textArea = button.translated(current ? 1 : 0, current ? 1 : 0);
    const int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
    if (!enabled) {
        painter.setPen(palette().color(QPalette::Light));
        // The light copy, one pixel right and down, must come first so that the grey caption lies
        // over it and looks engraved.
        painter.drawText(textArea.translated(1, 1), flags, tabText(index));
        painter.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
    } else if (TabHighlighted(index)) {
        painter.setPen(palette().color(QPalette::HighlightedText));
    } else {
        painter.setPen(hot ? kHotText : palette().color(QPalette::WindowText));
    }
    painter.drawText(textArea, flags, tabText(index));
}

void TFlatTabBar::mouseMoveEvent(QMouseEvent *event) {
    SetHotTab(tabAt(event->position().toPoint()));
    QTabBar::mouseMoveEvent(event);
}

void TFlatTabBar::leaveEvent(QEvent *event) {
    SetHotTab(-1);
    QTabBar::leaveEvent(event);
}

void TFlatTabBar::tabInserted(int index) {
    // Keeps one flag per tab in tab order, so the flags of later tabs move along with them;
    // tabRemoved does the reverse.
    highlighted_.insert(highlighted_.begin() + index, false);
    QTabBar::tabInserted(index);
}

void TFlatTabBar::tabRemoved(int index) {
    highlighted_.erase(highlighted_.begin() + index);
    QTabBar::tabRemoved(index);
}

void TFlatTabBar::SetHotTab(int index) {
    if (index == hotTab_) return;
    hotTab_ = index;
    // Repaints the whole bar, since both the old and the new hot tab change.
    update();
}

TPageControl::TPageControl(QWidget *parent) : QTabWidget(parent), tabs_(new TFlatTabBar(this)) {
    // QTabWidget needs its tab bar replaced before any page is added.
    setTabBar(tabs_);
    setDocumentMode(true);
    setFocusPolicy(Qt::NoFocus);
}

void TPageControl::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    DrawEtchedLine(painter, palette(), tabs_->height() - 2, width());
}
