// SPDX-License-Identifier: GPL-3.0-or-later
// The progress window: its message-box layout, the window style, the result codes of Cancel, Esc
// and the end of a run, and its place on the screen; the progress window over the main window that a
// print and a sort show, and when it asks the work to stop.
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <memory>

#include "gui/dialogs/ProgressDlg.h"
#include "gui/dialogs/ProgressOverWindow.h"

// What happens while the work goes on under the progress window over the main window.
enum class TMeanwhile { Nothing, CancelPressed, WindowClosed, WindowDeleted };
// Registers the enum with Qt's type system, which lets the "meanwhile" column pass through
// QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(TMeanwhile)

class ProgressDlgTest : public QObject {
    Q_OBJECT
  private slots:
    void LooksLikeAnInformationBoxWithCancel();
    void BarSharesTheButtonRowLeftOfCancel();
    void StaysOnTopWithoutBorderIcons();
    void ResultCodesFollowCancelAndTheRunEnd();
    void EscPressesCancel();
    void ClosingByTheSystemActsAsCancel();
    void AppearsCentredOnTheScreen();
    void ProgressFollowsThePoints();
    void KeepsItsOuterWidthOnceFramed();
    void OverTheWindowItTakesTheInputAndGivesItBack();
    // Qt Test pairs this slot with the test of the same name without "_data" and runs that test
    // once for each row, so both must be renamed together.
    void OverTheWindowItAsksToStop_data();
    void OverTheWindowItAsksToStop();
};

void ProgressDlgTest::LooksLikeAnInformationBoxWithCancel() {
    const auto dlg = CreateProgressDlg();
    QCOMPARE(dlg->windowTitle(), QString::fromUtf8("Выполнение"));
    QCOMPARE(dlg->Message->text(), QString::fromUtf8("Ход вычисления:"));
    QVERIFY(!dlg->Image->pixmap().isNull());
    QCOMPARE(dlg->Image->pixmap().size(), QSize(32, 32));
    QVERIFY(dlg->Image->geometry().right() < dlg->Message->geometry().left());
    // The search goes through nested children too, so a second button anywhere in the dialog would
    // fail the count.
    const QList<QPushButton *> buttons = dlg->findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons.front()->text(), QStringLiteral("Cancel"));
    // The dialog has not been shown and has no frame yet; the width with a real frame is checked
    // in KeepsItsOuterWidthOnceFramed.
    QCOMPARE(dlg->frameGeometry().width(), TProgressDlg::kOuterWidth);
    QVERIFY(!dlg->isVisible());
    QCOMPARE(dlg->result(), 0);
}

void ProgressDlgTest::BarSharesTheButtonRowLeftOfCancel() {
    const auto dlg = CreateProgressDlg();
    QCOMPARE(dlg->CancelBtn->x(), 255);
    // The bar's last pixel column is 15 + 225 - 1 = 239, which leaves 15 free pixels, 240 to 254,
    // before the button at 255.
    QCOMPARE(dlg->ProgressBar->geometry(), QRect(15, 63, 225, 20));
    // Positions are relative to the parent, so the comparisons with the button hold only while the
    // bar sits directly in the dialog.
    QCOMPARE(dlg->ProgressBar->parentWidget(), dlg.get());
    QVERIFY(dlg->ProgressBar->geometry().right() < dlg->CancelBtn->x());
    // One row: the bar lies within the button's height, below the message.
    QVERIFY(dlg->ProgressBar->y() >= dlg->CancelBtn->y());
    QVERIFY(dlg->ProgressBar->geometry().bottom() <= dlg->CancelBtn->geometry().bottom());
    QVERIFY(dlg->Message->geometry().bottom() < dlg->CancelBtn->y());
    QVERIFY(dlg->CancelBtn->geometry().right() < dlg->width());
    QVERIFY(dlg->CancelBtn->geometry().bottom() < dlg->height());
    QCOMPARE(dlg->ProgressBar->minimum(), 0);
}

void ProgressDlgTest::StaysOnTopWithoutBorderIcons() {
    const auto dlg = CreateProgressDlg();
    const Qt::WindowFlags flags = dlg->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    // The dialog itself blocks nothing; over a main window, TProgressOverWindow is what disables
    // that window.
    QVERIFY(!dlg->isModal());
}

void ProgressDlgTest::ResultCodesFollowCancelAndTheRunEnd() {
    const auto dlg = CreateProgressDlg();
    dlg->ShowCentred();
    QVERIFY(dlg->isVisible());
    QVERIFY(!dlg->CancelPressed());
    QTest::mouseClick(dlg->CancelBtn, Qt::LeftButton);
    QCOMPARE(dlg->result(), TProgressDlg::kCancelResult);
    QVERIFY(dlg->CancelPressed());
    QVERIFY(dlg->isVisible());  // Cancel does not close it
    // Ending the run replaces the Cancel code, so whether Cancel was pressed has to be read before
    // this call.
    dlg->CloseAfterRun();
    QVERIFY(!dlg->isVisible());
    QCOMPARE(dlg->result(), TProgressDlg::kRunEndResult);
    // Shown again, the code stays until the next Cancel.
    dlg->ShowCentred();
    QCOMPARE(dlg->result(), TProgressDlg::kRunEndResult);
    QVERIFY(!dlg->CancelPressed());
}

void ProgressDlgTest::EscPressesCancel() {
    const auto dlg = CreateProgressDlg();
    dlg->ShowCentred();
    // The key goes to the dialog, not the button. A plain QDialog would hide itself on Esc, hence
    // the check that it is still visible.
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    QCOMPARE(dlg->result(), TProgressDlg::kCancelResult);
    QVERIFY(dlg->isVisible());
}

void ProgressDlgTest::ClosingByTheSystemActsAsCancel() {
    const auto dlg = CreateProgressDlg();
    dlg->ShowCentred();
    // close() returns false when the widget refuses the close event, so the window stays up and
    // only the Cancel code is set.
    QVERIFY(!dlg->close());
    QVERIFY(dlg->isVisible());
    QCOMPARE(dlg->result(), TProgressDlg::kCancelResult);
}

void ProgressDlgTest::AppearsCentredOnTheScreen() {
    const auto dlg = CreateProgressDlg();
    dlg->ShowCentred();
    QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    // This is the whole screen, not the area left free by panels or a taskbar.
    const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
    const QPoint centre = dlg->frameGeometry().center();
    // Centres are whole pixels, so one pixel of rounding is allowed. On a screen 1920 wide the
    // centre is 959, while a window 351 wide has its centre at 959 or 960 when its left edge is at
    // 784 or 785.
    QVERIFY(std::abs(centre.x() - screenCentre.x()) <= 1);
    QVERIFY(std::abs(centre.y() - screenCentre.y()) <= 1);
}

void ProgressDlgTest::ProgressFollowsThePoints() {
    const auto dlg = CreateProgressDlg();
    // The total comes first, then the points done.
    dlg->SetProgress(4096, 1);
    QCOMPARE(dlg->ProgressBar->maximum(), 4096);
    QCOMPARE(dlg->ProgressBar->value(), 1);
    // The new value lies above the old maximum of 4096. QProgressBar ignores a value outside its
    // range, so SetProgress has to raise the maximum before it sets the value.
    dlg->SetProgress(1048576, 1048576);
    QCOMPARE(dlg->ProgressBar->maximum(), 1048576);
    QCOMPARE(dlg->ProgressBar->value(), 1048576);
}

// Shown, and shown again after a run, the window keeps its outer width of 350 with the frame it has.
void ProgressDlgTest::KeepsItsOuterWidthOnceFramed() {
    const auto dlg = CreateProgressDlg();
    dlg->ShowCentred();
    QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    // Makes sure there is a frame at all; without one the outer width would equal the inner width
    // and the next check would prove little.
    QVERIFY(dlg->frameGeometry().width() > dlg->width());
    // Retries while events are processed, since the size may settle only after the window is
    // exposed.
    QTRY_COMPARE(dlg->frameGeometry().width(), TProgressDlg::kOuterWidth);
    dlg->CloseAfterRun();
    dlg->ShowCentred();
    QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    QTRY_COMPARE(dlg->frameGeometry().width(), TProgressDlg::kOuterWidth);
}

namespace {

// Finds the dialog through the application's list of top-level widgets, so a test sees what is
// really on screen. Hidden dialogs are passed over, and null means none is visible. The caller
// does not own the result.
TProgressDlg *ShownProgressDlg() {
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<TProgressDlg *>(widget);
        if (dialog != nullptr && dialog->isVisible()) return dialog;
    }
    return nullptr;
}

}  // namespace

void ProgressDlgTest::OverTheWindowItTakesTheInputAndGivesItBack() {
    QWidget window;
    window.show();
    {
        // The inner block sets the lifetime: the constructor shows the dialog and disables the
        // window, and leaving the block must undo both.
        const TProgressOverWindow progress(window);
        QCOMPARE(ShownProgressDlg(), &progress.Dialog());
        QVERIFY(!window.isEnabled());
        QVERIFY(!progress.StopAsked());
    }
    QCOMPARE(ShownProgressDlg(), nullptr);
    QVERIFY(window.isEnabled());
}

void ProgressDlgTest::OverTheWindowItAsksToStop_data() {
    QTest::addColumn<bool>("windowShown");
    QTest::addColumn<TMeanwhile>("meanwhile");
    QTest::addColumn<bool>("stop");
    QTest::newRow("nothing") << true << TMeanwhile::Nothing << false;
    QTest::newRow("Cancel pressed") << true << TMeanwhile::CancelPressed << true;
    QTest::newRow("the window closed") << true << TMeanwhile::WindowClosed << true;
    QTest::newRow("the window deleted") << true << TMeanwhile::WindowDeleted << true;
    // A window never shown is as invisible as a closed one, yet it must not count as a request to
    // stop; only Cancel does so there.
    QTest::newRow("a window never shown") << false << TMeanwhile::Nothing << false;
    QTest::newRow("Cancel over a window never shown") << false << TMeanwhile::CancelPressed << true;
}

void ProgressDlgTest::OverTheWindowItAsksToStop() {
    QFETCH(bool, windowShown);
    QFETCH(TMeanwhile, meanwhile);
    QFETCH(bool, stop);
    // Held by pointer so that one row can delete the window while the progress object is still
    // alive.
    auto window = std::make_unique<QWidget>();
    if (windowShown) window->show();
    const TProgressOverWindow progress(*window);
    switch (meanwhile) {
        case TMeanwhile::Nothing:
            break;
        case TMeanwhile::CancelPressed:
            QTest::mouseClick(progress.Dialog().CancelBtn, Qt::LeftButton);
            break;
        case TMeanwhile::WindowClosed:
            window->close();
            break;
        case TMeanwhile::WindowDeleted:
            // From here the progress object outlives its window, so both StopAsked and its
            // destructor must work without touching the deleted widget.
            window.reset();
            break;
    }
    QCOMPARE(progress.StopAsked(), stop);
}

// Supplies a main() that creates the QApplication these widgets need and runs the private slots.
QTEST_MAIN(ProgressDlgTest)
#include "ProgressDlgTest.moc"
