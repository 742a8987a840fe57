// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The buttons a window's frame shows. Qt's window flags cannot take every button away on X11: a
// window that asks for none of minimise, maximise and close is given all of them. So the window tells
// the window manager itself, each time it is shown, which of them it allows; elsewhere the flags alone
// decide.
class QDialog;
class QObject;
class QWidget;

enum class TFrameButtons {
    None,       // a caption only: neither minimise, maximise nor close (the progress window)
    CloseOnly,  // a close box only (dialogs, message boxes, tool windows)
};

// Keeps the window's frame to these buttons; `resizable` keeps its border resizable.
void KeepFrameButtons(QWidget &window, TFrameButtons buttons, bool resizable);

// Every message box of the application shows a close box only.
void KeepMessageBoxesToACloseBox(QObject &application);

// A dialog of the application comes above the side windows, which are kept on top of the others and
// would cover its buttons otherwise: among the windows kept on top the one shown last comes first.
// Before the dialog is first shown.
void KeepAboveSideWindows(QDialog &dialog);
