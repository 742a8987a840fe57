// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/ProgressOverWindow.h"

// Disables a window and shows a progress dialog for as long as the object lives; the window is
// held through a QPointer because it may be destroyed first.
TProgressOverWindow::TProgressOverWindow(QWidget &window)
    : window_(&window), dialog_(CreateProgressDlg()), windowWasShown_(window.isVisible()) {
    dialog_->ShowCentred();
    window.setEnabled(false);
}

TProgressOverWindow::~TProgressOverWindow() {
    if (window_) window_->setEnabled(true);
    dialog_->CloseAfterRun();
}

bool TProgressOverWindow::StopAsked() const {
    const bool windowClosed = windowWasShown_ && (!window_ || !window_->isVisible());
    return dialog_->CancelPressed() || windowClosed;
}
