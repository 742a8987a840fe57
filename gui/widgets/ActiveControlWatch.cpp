// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/ActiveControlWatch.h"

#include <QApplication>

// Turns the application-wide focus signal into entered and left for one control, by comparing the
// last focused widget of the window with the new one.
TActiveControlWatch::TActiveControlWatch(QWidget &window, QWidget &control)
    : QObject(&control), window_(window), control_(control) {
    connect(qApp, &QApplication::focusChanged, this, &TActiveControlWatch::FocusChanged);
}

void TActiveControlWatch::FocusChanged(QWidget * /*old*/, QWidget *now) {
    if (now == nullptr || now->window() != &window_) {
        return;
    }
    const bool wasIn = InControl(activeControl_);
    const bool isIn = InControl(now);
    // Stored before emitting: a slot may move the focus, as opening a cell editor does, and so
    // re-enter this method.
    activeControl_ = now;
    if (isIn && !wasIn) {
        emit entered();
    } else if (wasIn && !isIn) {
        emit left();
    }
}

bool TActiveControlWatch::InControl(const QWidget *widget) const {
    return widget != nullptr && (widget == &control_ || control_.isAncestorOf(widget));
}
