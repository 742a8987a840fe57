// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/ProgressDlg.h"
#include "gui/widgets/WindowFrames.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QWindow>

namespace {

// The message box's own layout: a 32-pixel icon and the message line above the button row.
constexpr int kMargin = 11;
constexpr int kIconSize = 32;
constexpr int kMessageLeft = kMargin + kIconSize + 12;
constexpr int kButtonTop = 61;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kCancelLeft = 255;
constexpr int kBarLeft = 15;
constexpr int kBarTop = 63;  // centred on the button
constexpr int kBarWidth = 225;
constexpr int kBarHeight = 20;
constexpr int kClientHeight = kButtonTop + kButtonHeight + kMargin;

}  // namespace

TProgressDlg::TProgressDlg()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      Image(new QLabel(this)),
      Message(new QLabel(tr("Ход вычисления:"), this)),
      CancelBtn(new QPushButton(QStringLiteral("Cancel"), this)),
      ProgressBar(new QProgressBar(this)) {
    setObjectName("ProgressDlg");
    setWindowTitle(tr("Выполнение"));
    Image->setObjectName("Image");
    Image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(kIconSize, kIconSize));
    Image->setGeometry(kMargin, kMargin, kIconSize, kIconSize);
    Message->setObjectName("Message");
    Message->setGeometry(kMessageLeft, kMargin, kOuterWidth - kMessageLeft - kMargin, kIconSize);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setGeometry(kCancelLeft, kButtonTop, kButtonWidth, kButtonHeight);
    CancelBtn->setDefault(true);
    connect(CancelBtn, &QPushButton::clicked, this, &TProgressDlg::reject);
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->setGeometry(kBarLeft, kBarTop, kBarWidth, kBarHeight);
    ProgressBar->setMinimum(0);
    ProgressBar->setTextVisible(false);
    setFixedSize(kOuterWidth, kClientHeight);
    KeepFrameButtons(*this, TFrameButtons::None, false);
    setResult(0);
}

void TProgressDlg::ShowCentred() {
    show();
    raise();
}

void TProgressDlg::SetProgress(int pointCount, int pointIndex) {
    if (ProgressBar->maximum() != pointCount) ProgressBar->setMaximum(pointCount);
    ProgressBar->setValue(pointIndex);
}

void TProgressDlg::SetCombinations(int64_t done, int64_t total, int64_t secondsLeft) {
    constexpr int kSteps = 1000;
    if (ProgressBar->maximum() != kSteps) ProgressBar->setMaximum(kSteps);
    ProgressBar->setValue(total > 0 ? static_cast<int>(done * kSteps / total) : 0);
    // Two lines, broken where each language's counts of the most combinations leave room.
    Message->setText(
        secondsLeft < 0
            ? tr("Ход вычисления: %1 из %2\nсочетаний, оценка оставшегося времени…").arg(done).arg(total)
            : tr("Ход вычисления: %1 из %2\nсочетаний, осталось около %3 с")
                  .arg(done)
                  .arg(total)
                  .arg(secondsLeft));
}

void TProgressDlg::SetPages(int done, int total) {
    SetProgress(total, done);
    Message->setText(tr("Печать: страница %1 из %2").arg(done).arg(total));
}

void TProgressDlg::SetSortedRows(int done, int total) {
    SetProgress(total, done);
    Message->setText(tr("Сортировка: строка %1 из %2").arg(done).arg(total));
}

void TProgressDlg::CloseAfterRun() {
    hide();
    setResult(kRunEndResult);
    Message->setText(tr("Ход вычисления:"));
}

void TProgressDlg::reject() { setResult(kCancelResult); }

void TProgressDlg::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    FitOuterWidth();
    CentreOnScreen();
}

// The window system may only close it as the Cancel button would.
void TProgressDlg::closeEvent(QCloseEvent *event) {
    event->ignore();
    reject();
}

// A window manager frames the window only after it is shown, so the frame is known for sure when the
// window is first painted: the outer width and the centring are taken again then.
void TProgressDlg::paintEvent(QPaintEvent *event) {
    QDialog::paintEvent(event);
    if (FitOuterWidth()) CentreOnScreen();
}

// The outer width includes the frame, which is known once the window is on the screen.
bool TProgressDlg::FitOuterWidth() {
    const QWindow *window = windowHandle();
    if (window == nullptr) return false;
    const QMargins frame = window->frameMargins();
    const int clientWidth = kOuterWidth - frame.left() - frame.right();
    if (clientWidth == width()) return false;
    setFixedWidth(clientWidth);
    return true;
}

void TProgressDlg::CentreOnScreen() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->geometry().center());
    move(frame.topLeft());
}

std::unique_ptr<TProgressDlg> CreateProgressDlg() { return std::make_unique<TProgressDlg>(); }
