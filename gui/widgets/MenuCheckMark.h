// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A checkable menu item toggles itself before its handler runs, while the handlers invert their check
// marks themselves, as the menu of the design does: the connection undoes Qt's toggle first.
#include <QAction>
#include <QSignalBlocker>

inline void UndoAutoToggle(QAction *action, bool checked) {
    const QSignalBlocker blocker(action);
    action->setChecked(!checked);
}
