// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/TrackBar.h"

#include <qdrawutil.h>
#include <QPainter>
#include <QPolygon>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>

namespace {
constexpr int kChannelHeight = 6;
constexpr int kTickLength = 4;
}  // namespace

TTrackBar::TTrackBar(QWidget *parent) : QSlider(Qt::Horizontal, parent) {
    setTickPosition(QSlider::TicksAbove);
    setTickInterval(1);
}

void TTrackBar::SetSelStart(int value) {
    selStart_ = value;
    update();
}

void TTrackBar::SetSelEnd(int value) {
    selEnd_ = value;
    update();
}

QRect TTrackBar::HandleRect() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

int TTrackBar::PixelOf(int value) const {
    const int handleWidth = HandleRect().width();
    const int span = width() - handleWidth;
    return handleWidth / 2 + QStyle::sliderPositionFromValue(minimum(), maximum(), value, span);
}

QRect TTrackBar::ChannelRect() const {
    const QRect handle = HandleRect();
    const int left = handle.width() / 2 - 2;
    return QRect(left, handle.center().y() - kChannelHeight / 2 + 2, width() - 2 * left, kChannelHeight);
}

QRect TTrackBar::SelectionBandRect() const {
    const QRect channel = ChannelRect().adjusted(1, 1, -1, -1);
    const int from = PixelOf(std::clamp(selStart_, minimum(), maximum()));
    const int to = PixelOf(std::clamp(selEnd_, minimum(), maximum()));
    if (to <= from) return QRect(from, channel.top(), 0, channel.height());
    return QRect(from, channel.top(), to - from, channel.height());
}

void TTrackBar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QRect channel = ChannelRect();
    qDrawShadePanel(&painter, channel, palette(), true, 1, &palette().brush(QPalette::Base));
    const QRect band = SelectionBandRect();
    if (!band.isEmpty())
        painter.fillRect(
            band, palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Highlight));
    DrawTicks(painter, HandleRect().top() - 1);
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_SliderHandle;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
}

void TTrackBar::DrawTicks(QPainter &painter, int bottom) const {
    const QColor colour =
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    painter.setPen(colour);
    for (int value = minimum(); value <= maximum(); value += std::max(1, tickInterval())) {
        const int x = PixelOf(value);
        painter.drawLine(x, bottom - kTickLength + 1, x, bottom);
    }
    painter.setBrush(colour);
    for (int end : {selStart_, selEnd_}) {
        if (end < minimum() || end > maximum() || selEnd_ <= selStart_) continue;
        const int x = PixelOf(end);
        painter.drawPolygon(
            QPolygon({QPoint(x - 3, bottom - kTickLength - 3), QPoint(x + 3, bottom - kTickLength - 3),
                      QPoint(x, bottom - kTickLength)}));
    }
}
