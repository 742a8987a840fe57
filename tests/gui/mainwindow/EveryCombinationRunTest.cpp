// SPDX-License-Identifier: GPL-3.0-or-later
// The search over every combination from the main window: the check box beside the search depth, the
// rows of the batch command's search, the status line and the header that name it, the progress
// window counting combinations, Stop and Cancel.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>

#include "core/search/ExhaustiveSearch.h"
#include "gui/dialogs/ProgressDlg.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/ResultsGrid.h"
#include "gui/sidewindows/ZInp.h"
#include "gui/widgets/FlatButton.h"
#include "gui/widgets/GuiErrorReport.h"
#include "gui/widgets/SpinEditFlat.h"
#include "gui/widgets/StatusBar.h"

// Drives the search over every combination through the main window's own controls and checks its
// rows, texts and buttons. Each test gets a fresh window from init and sets a short or a long
// task. StartBtnClick returns only when the run is over, so whatever must happen during a run is
// queued on a timer beforehand and fires while the run handles events. The checks after the call
// then see the final state.
class EveryCombinationRunTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();

    void CheckBoxSetsTheModeAndLeavesTheDepthAside();
    void RowsAreThoseOfTheBatchCommand();
    void ProgressWindowCountsCombinations();
    void StopEndsTheRunWithTheEndSteps();
    void CancelEndsTheRunWithoutTheEndSteps_data();
    void CancelEndsTheRunWithoutTheEndSteps();
    void ChosenRowGoesIntoTheCheckByToothNumbers();
    void TheColumnsKeepTheirWidthsAfterTheRun();

  private:
    // Scheme 4 of the example, every condition on.
    void SetExampleTask(int zmax);
    // A run of some seconds: scheme 9 at Zmax 200 lists two million sets.
    void SetLongTask();

    std::unique_ptr<TVintorMF> window_;
    int errors_ = 0;
};

void EveryCombinationRunTest::init() {
    errors_ = 0;
    // The recorder is set before the window is built, so errors raised by its constructor are
    // counted too.
    SetErrorRecorder([this](const QString &, const QString &) { ++errors_; });
    window_ = std::make_unique<TVintorMF>();
    window_->Beeping->setChecked(false);
    window_->show();
}

void EveryCombinationRunTest::cleanup() {
    // The window goes first, while the recorder still stands. The recorder holds a pointer to this
    // object and is removed afterwards.
    window_.reset();
    SetErrorRecorder({});
}

void EveryCombinationRunTest::SetExampleTask(int zmax) {
    // The scheme is set through the project loader's interface, and ProjectApplied ends that step
    // before the controls are changed directly.
    window_->ProjectControls().ApplyScheme(4);
    window_->ProjectApplied();
    window_->u->setText(QStringLiteral("10"));
    window_->di->setValue(2);
    window_->Zmax->setValue(zmax);
    window_->Exhaustive->setChecked(true);
}

// The result is far too long for a run to finish before a queued click reaches it, which the
// progress, Stop and Cancel tests depend on.
void EveryCombinationRunTest::SetLongTask() {
    window_->ProjectControls().ApplyScheme(9);
    window_->ProjectApplied();
    window_->u->setText(QStringLiteral("3"));
    window_->di->setValue(2);
    window_->Zmax->setValue(200);
    window_->Exhaustive->setChecked(true);
}

void EveryCombinationRunTest::CheckBoxSetsTheModeAndLeavesTheDepthAside() {
    QVERIFY(!window_->Exhaustive->isChecked());
    QVERIFY(!window_->CurrentTask().exhaustive);
    QVERIFY(window_->Depth->isEnabled());
    window_->Exhaustive->setChecked(true);
    QVERIFY(window_->CurrentTask().exhaustive);
    QVERIFY(!window_->Depth->isEnabled());
    QVERIFY(!window_->DepthLbl->isEnabled());
    QVERIFY(window_->ProjectValuesFromControls().exhaustive);
    // The same mode switched off by the project loader must move the check box and free the depth
    // field just as a click does.
    window_->ProjectControls().ApplyExhaustive(false);
    window_->ProjectApplied();
    QVERIFY(!window_->Exhaustive->isChecked());
    QVERIFY(window_->Depth->isEnabled());
}

void EveryCombinationRunTest::RowsAreThoseOfTheBatchCommand() {
    SetExampleTask(200);
    window_->StartBtnClick();
    QCOMPARE(errors_, 0);
    // The batch search takes its task from the window's controls, so both searches work on equal
    // input.
    const TExhaustiveResult batch = RunExhaustiveSearch(window_->CurrentTask(), '.', 1);
    const TResultsTable &shown = window_->ResultsTable();
    QCOMPARE(window_->SearchState().SuitableCount, batch.rowCount);
    // The fixed count guards against both searches going wrong in the same way, which the cell
    // comparison alone would not show.
    QCOMPARE(shown.DataRowCount(), 3060);
    // Rows count from 1. Only the first ColCount() columns are compared; the engineering figures
    // come after them.
    for (int row = 1; row <= batch.rowCount; ++row) {
        for (int col = 0; col < shown.ColCount(); ++col) {
            QCOMPARE(shown.CellText(col, row, '.'), batch.table.CellText(col, row, '.'));
        }
    }
    // The heading of the number column tells the two searches apart: "all #" here, a plain "#"
    // after the LPτ run below.
    QCOMPARE(window_->table->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("     all #"));
    QCOMPARE(window_->StBar->PanelText(0), QStringLiteral("Всего годных 3060"));
    QVERIFY(
        window_->StBar->PanelText(1).startsWith(QStringLiteral("Полный перебор: Оптимальная по 'u': № ")));
    QCOMPARE(window_->EveryCombinationSets(), int64_t{3060});
    QVERIFY(!window_->StartBtn->isHidden());
    QVERIFY(window_->isEnabled());
    // An LPτ run afterwards numbers its rows by point again.
    window_->Exhaustive->setChecked(false);
    window_->Depth->setValue(12);
    window_->StartBtnClick();
    QCOMPARE(window_->table->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("     #"));
    // -1 means that the last run was not one over every combination; zero would be a possible
    // count of sets.
    QCOMPARE(window_->EveryCombinationSets(), int64_t{-1});
}

void EveryCombinationRunTest::ProgressWindowCountsCombinations() {
    SetLongTask();
    TProgressDlg *dlg = window_->ProgressDlg();
    QVERIFY(dlg != nullptr);
    QString shownDuringTheRun;
    QTimer poll;
    // Polling every 5 ms catches the counter whenever it first appears, without assuming how soon
    // the run shows it.
    poll.setInterval(5);
    connect(&poll, &QTimer::timeout, [&] {
        // The total is the number of tooth combinations: four wheels of 17 to 200 teeth have 184
        // values each, and 184 to the fourth power is 1146228736.
        if (!dlg->isVisible() || !dlg->Message->text().contains(QStringLiteral(" из 1146228736\nсочетаний")))
            return;
        // The text is kept now because the label returns to its heading when the run ends.
        shownDuringTheRun = dlg->Message->text();
        QTest::mouseClick(dlg->CancelBtn, Qt::LeftButton);
        poll.stop();
    });
    poll.start();
    window_->StartBtnClick();
    // The string stays empty if the counter was never seen, so this also proves that the poll did
    // its work.
    QVERIFY(shownDuringTheRun.contains(QStringLiteral(" из 1146228736\nсочетаний")));
    QCOMPARE(dlg->Message->text(), QStringLiteral("Ход вычисления:"));
    QVERIFY(!dlg->isVisible());
}

void EveryCombinationRunTest::StopEndsTheRunWithTheEndSteps() {
    // A callback answers the question with yes, so StatShowClick needs no user.
    window_->SetStatShowConfirmation([] { return true; });
    window_->StatShowClick();
    SetLongTask();
    window_->AutoShow->setChecked(false);
    // The zero timer is queued before the run and fires once the run lets events through. With the
    // window as its context it is dropped if the window goes first.
    QTimer::singleShot(0, window_.get(), [this] { QTest::mouseClick(window_->StopBtn, Qt::LeftButton); });
    window_->StartBtnClick();
    QCOMPARE(errors_, 0);
    QVERIFY(window_->EveryCombinationFigures().find("stopped=1") != std::string::npos);
    // The rows are those of the Z1 values finished, in order and numbered so.
    const TResultsTable &shown = window_->ResultsTable();
    // A stop in the middle must leave no gaps in the numbering. With no rows finished yet the loop
    // has nothing to check.
    for (int row = 1; row <= shown.DataRowCount(); ++row) QCOMPARE(shown.Row(row).number, row);
    // A stopped run still fills both status panels; a cancelled one leaves the first panel empty.
    QVERIFY(!window_->StBar->PanelText(0).isEmpty());
    QVERIFY(window_->StBar->PanelText(1).startsWith(QStringLiteral("Полный перебор")));
    QVERIFY(!window_->StartBtn->isHidden());
    QVERIFY(window_->StopBtn->isHidden());
}

void EveryCombinationRunTest::CancelEndsTheRunWithoutTheEndSteps_data() {
    QTest::addColumn<bool>("closeTheWindow");
    QTest::newRow("Cancel pressed") << false;
    QTest::newRow("the window closed") << true;
}

// Cancel, or closing the window, as the LPτ run takes them.
void EveryCombinationRunTest::CancelEndsTheRunWithoutTheEndSteps() {
    QFETCH(bool, closeTheWindow);
    SetLongTask();
    TProgressDlg *dlg = window_->ProgressDlg();
    // Both ways of ending are queued before the run and act from inside it.
    QTimer::singleShot(0, dlg, [this, dlg, closeTheWindow] {
        if (closeTheWindow) {
            window_->close();
        } else {
            QTest::mouseClick(dlg->CancelBtn, Qt::LeftButton);
        }
    });
    window_->StartBtnClick();
    QVERIFY(window_->EveryCombinationFigures().find("stopped=1") != std::string::npos);
    QCOMPARE(window_->StBar->PanelText(0), QString());
    QVERIFY(window_->isEnabled());
    QVERIFY(!window_->StartBtn->isHidden());
    if (closeTheWindow) {
        // Here dlg points to a freed object, so only the window is asked; dlg itself is used in
        // the other branch alone.
        QVERIFY(window_->ProgressDlg() == nullptr);  // freed with the window
    } else {
        QVERIFY(!dlg->isVisible());
    }
}

void EveryCombinationRunTest::ChosenRowGoesIntoTheCheckByToothNumbers() {
    TZInp zInp(*window_);
    // The places stand for the viewport, the debug window, the check window and the about box;
    // only the third is needed here.
    window_->SetSideWindows({nullptr, nullptr, &zInp, nullptr});
    SetExampleTask(100);
    window_->StartBtnClick();
    zInp.show();
    window_->table->SetCurrentRow(12);
    const TResultRow &row = window_->ResultsTable().Row(12);
    for (int k = 0; k < 4; ++k) QCOMPARE(zInp.StringGrid1->item(1, k)->text(), QString::number(row.z[k]));
    // The set has four wheels, so the fifth cell must stay empty.
    QCOMPARE(zInp.StringGrid1->item(1, 4)->text(), QString());
    // Cell texts of the table can carry padding blanks, which the edit field does not show.
    QCOMPARE(zInp.Edit1->text(),
             QString::fromStdString(window_->ResultsTable().CellText(5, 12, '.')).trimmed());
}

// The run shows its table afresh: every column, the figures' too, as wide as its texts need, and a
// width dragged afterwards stays when the figures' columns go and come back.
void EveryCombinationRunTest::TheColumnsKeepTheirWidthsAfterTheRun() {
    // The figures are switched on before the run, so the header has AllColCount() sections instead
    // of ColCount().
    window_->EngineeringFigures->setChecked(true);
    SetExampleTask(100);
    window_->StartBtnClick();
    QCOMPARE(errors_, 0);
    const TResultsTable &shown = window_->ResultsTable();
    TResultsGrid &grid = *window_->table;
    QCOMPARE(grid.Header().count(), shown.AllColCount());
    for (int col = 0; col < shown.AllColCount(); ++col) {
        QCOMPARE(grid.Header().sectionSize(col), grid.DisplayedWidth(col));
        QVERIFY(grid.Header().sectionSize(col) >= grid.NeededWidth(col));
    }
    // 30 pixels more than the texts need, so a fall back to the needed width would be noticed.
    const int dragged = grid.NeededWidth(4) + 30;
    grid.Header().resizeSection(4, dragged);
    // Switching off and on removes the figures' columns and adds them again. Column 4 lies before
    // them and must keep the dragged width.
    window_->EngineeringFigures->setChecked(false);
    window_->EngineeringFigures->setChecked(true);
    QCOMPARE(grid.Header().sectionSize(4), dragged);
    // ColCount() is the index of the first figures' column, which gets its automatic width again.
    QCOMPARE(grid.Header().sectionSize(shown.ColCount()), grid.DisplayedWidth(shown.ColCount()));
}

QTEST_MAIN(EveryCombinationRunTest)
#include "EveryCombinationRunTest.moc"
