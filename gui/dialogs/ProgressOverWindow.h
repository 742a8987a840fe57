// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress window of work the main window waits for (a print, a sort of the results table): shown
// at once, as a run shows its own, with the main window taking no input meanwhile; both are as they
// were again when this ends. The work goes on letting the events through, so that every window
// repaints and Cancel can be pressed, and asks between its steps whether to stop.
#include <QPointer>
#include <QWidget>
#include <memory>

#include "gui/dialogs/ProgressDlg.h"

class TProgressOverWindow {
  public:
    explicit TProgressOverWindow(QWidget &window);
    ~TProgressOverWindow();
    TProgressOverWindow(const TProgressOverWindow &) = delete;
    TProgressOverWindow &operator=(const TProgressOverWindow &) = delete;

    TProgressDlg &Dialog() const { return *dialog_; }
    // Cancel was pressed, or the main window, shown when the work began, has been closed since.
    bool StopAsked() const;

  private:
    QPointer<QWidget> window_;
    std::unique_ptr<TProgressDlg> dialog_;
    bool windowWasShown_;
};
