// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/FlatButton.h"

#include <qdrawutil.h>
#include <QCursor>
#include <QPainter>

namespace {

// Paints the button entirely here, while QToolButton supplies the behaviour. paintEvent lays down
// the light face, then the edge, then passes to DrawContent for icon and text. Both steps ask
// Hot(), so the edge and the icon mode follow one test of the pointer.
QColor DownFace(const QPalette &palette) {
    // Halfway from the button colour to white: a channel of 0.8 becomes 0.9.
    return QColor::fromRgbF(0.5f * (palette.color(QPalette::Button).redF() + 1.0f),
                            0.5f * (palette.color(QPalette::Button).greenF() + 1.0f),
                            0.5f * (palette.color(QPalette::Button).blueF() + 1.0f));
}

}  // namespace

TFlatButton::TFlatButton(QWidget *parent) : QToolButton(parent) {
    // QToolButton repaints an auto-raised button when the mouse enters or leaves; paintEvent needs
    // that, since it looks at Hot() only while painting.
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
}

// The button's own note that the mouse is over it is not cleared when its menu closes with the
// pointer elsewhere (no leave event follows a popup on some window managers), so the pointer is asked.
bool TFlatButton::Hot() const {
    return isEnabled() && underMouse() && rect().contains(mapFromGlobal(QCursor::pos()));
}

void TFlatButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QRect frame = rect();
    const bool sunken = isDown() || isChecked();
    const bool hot = Hot();
    if (isChecked() && !isDown()) painter.fillRect(frame.adjusted(1, 1, -1, -1), DownFace(palette()));
    if (sunken)
        qDrawShadePanel(&painter, frame, palette(), true, 1);
    else if (hot)
        qDrawShadePanel(&painter, frame, palette(), false, 1);
    DrawContent(painter, sunken);
}

void TFlatButton::DrawContent(QPainter &painter, bool sunken) const {
    // A 24 by 24 button gives a 20 by 20 area at (2, 2), moved to (3, 3) when sunken so that the
    // content follows the edge.
    const QRect area = rect().adjusted(2, 2, -2, -2).translated(sunken ? 1 : 0, sunken ? 1 : 0);
    const QIcon::Mode mode = !isEnabled() ? QIcon::Disabled : Hot() ? QIcon::Active : QIcon::Normal;
    const bool showIcon = !icon().isNull() && toolButtonStyle() != Qt::ToolButtonTextOnly;
    // An icon-only button falls back to its text while it has no icon.
    const bool showText =
        !text().isEmpty() && (toolButtonStyle() != Qt::ToolButtonIconOnly || icon().isNull());
    if (showIcon) {
        const QPixmap pixmap = icon().pixmap(iconSize(), devicePixelRatio(), mode);
        // At a pixel ratio of 2 a pixmap 32 pixels wide counts as 16 here, the unit the painter
        // centres in.
        const QSize size = pixmap.deviceIndependentSize().toSize();
        const QPoint origin(area.x() + (area.width() - size.width()) / 2,
                            area.y() + (area.height() - size.height()) / 2);
        painter.drawPixmap(origin, pixmap);
    }
    if (showText) {
        const QColor colour =
            palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
        painter.setPen(colour);
        painter.setFont(font());
        painter.drawText(area, Qt::AlignCenter | Qt::TextShowMnemonic, text());
    }
}
