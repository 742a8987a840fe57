// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress window of a run: laid out like an information message box with the one button
// "Cancel", the progress bar in the button row left of it. It is shown without being modal while the
// main window is disabled, so its result code is the run's only channel: 0 when built, 2 once Cancel
// has been pressed (the window stays open; the run polls the code), 20 after each run. Esc presses
// Cancel. It stays on top, has no border icons and appears centred on the screen.
#include <QDialog>
#include <cstdint>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QShowEvent;
class QCloseEvent;
class QPaintEvent;

class TProgressDlg : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kCancelResult = 2;
    static constexpr int kRunEndResult = 20;  // outside the set of button results
    static constexpr int kOuterWidth = 350;

    TProgressDlg();

    // The run's "show": centred on the screen, not modal.
    void ShowCentred();
    // The run's "update": maximum pointCount, position pointIndex.
    void SetProgress(int pointCount, int pointIndex);
    // The search over every combination: the bar in thousandths of all combinations, the message with
    // the combinations done of all and the time left (secondsLeft < 0: not known yet).
    void SetCombinations(int64_t done, int64_t total, int64_t secondsLeft);
    // A print: the bar and the message with the pages printed of all.
    void SetPages(int done, int total);
    // A sort of the results table: the bar and the message with the rows done of all.
    void SetSortedRows(int done, int total);
    // The run's "close": hidden, result code 20, the message of the points' run again.
    void CloseAfterRun();
    bool CancelPressed() const { return result() == kCancelResult; }

    // Presses Cancel: the result code becomes 2 and the window stays.
    void reject() override;

    QLabel *Image;
    QLabel *Message;
    QPushButton *CancelBtn;
    QProgressBar *ProgressBar;

  protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    // True when the width had to change.
    bool FitOuterWidth();
    void CentreOnScreen();
};

// CreateProgressDlg: the window built and hidden, result code 0.
std::unique_ptr<TProgressDlg> CreateProgressDlg();
