// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/StatusBar.h"

#include <algorithm>

#include <qdrawutil.h>
#include <QMouseEvent>
#include <QPainter>
#include <QSizeGrip>

namespace {
constexpr int kGripSize = 16;
constexpr int kPanelGap = 2;
}  // namespace

TStatusBar::TStatusBar(QWidget *parent) : QWidget(parent), grip_(new QSizeGrip(this)) {
    setFixedHeight(kHeight);
    grip_->resize(kGripSize, kGripSize);
}

// A panel number out of range throws from at() before anything changes. Only the panel concerned
// is repainted.
void TStatusBar::SetPanelText(int panel, const QString &text) {
    texts_.at(panel) = text;
    update(PanelRect(panel));
}

QRect TStatusBar::PanelRect(int panel) const {
    const int top = kPanelGap;
    const int panelHeight = height() - kPanelGap;
    // The gap is taken from the first panel's right end, so the second starts exactly at
    // kFirstPanelWidth. In a narrower bar the second panel's width stops at 0 instead of going
    // negative.
    if (panel == 0) return QRect(0, top, kFirstPanelWidth - kPanelGap, panelHeight);
    return QRect(kFirstPanelWidth, top, std::max(0, width() - kFirstPanelWidth), panelHeight);
}

void TStatusBar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    for (int panel = 0; panel < 2; ++panel) {
        const QRect frame = PanelRect(panel);
        qDrawShadePanel(&painter, frame, palette(), true, 1);
        // The last panel also leaves room for the size grip over its right end: a frame 200 wide
        // keeps 200 - 3 - 3 - 16 = 178 pixels for text, and longer text is elided.
        const QRect textArea = frame.adjusted(3, 1, -3 - (panel == 1 ? kGripSize : 0), -1);
        const QString shown = fontMetrics().elidedText(texts_[panel], Qt::ElideRight, textArea.width());
        painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
}

void TStatusBar::resizeEvent(QResizeEvent *) { grip_->move(width() - kGripSize, height() - kGripSize); }

void TStatusBar::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) emit DblClick();
}
