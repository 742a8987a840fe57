// SPDX-License-Identifier: GPL-3.0-or-later
// The search run from the main window: Start with and without the progress window, Stop and Cancel,
// the end steps (status line, results page, blinking tab), the mend for a ratio text that cannot be
// read, the status line's optimum stepping, the sort, the table font, the view toggle and the
// progress window's switch. The rows are compared with the batch search of the same task.
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <functional>
#include <string>
#include <vector>

#include "core/search/BatchSearch.h"
#include "core/text/NumberText.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/ResultsGrid.h"
#include "gui/mainwindow/ResultsTableModel.h"
#include "gui/sidewindows/Viewport.h"
#include "gui/widgets/FlatButton.h"
#include "gui/widgets/PageControl.h"
#include "gui/widgets/SpinEditFlat.h"
#include "gui/widgets/StatusBar.h"

namespace {

// One error as the recorder installed in init() receives it. Tests compare both strings exactly
// and also count the entries, so a second message for the same mistake fails them too.
struct TRecordedError {
    QString caption;
    QString text;
};

// Tab positions in PageControl1, compared with currentIndex() and passed to isTabEnabled() and
// setCurrentIndex(). Reordering the tabs means changing these three with them.
constexpr int kResultsPage = 2;
constexpr int kTaskPage = 1;
constexpr int kConstraintsPage = 3;

// A task of scheme 1 whose ratio three variants share exactly: three optima.
const char *const kThreeOptimaRatio = "6.11111116409302";
// A task of scheme 1 with exactly one variant inside a window of 0 %.
const char *const kOneVariantRatio = "3.86666655540466";

// Compares the first count rows cell by cell as text, with a fixed '.' so that the system's
// decimal separator plays no part. Data rows are numbered from 1. Further rows beyond count are
// not looked at, so a caller who needs equal lengths checks the row counts itself. The loop ends
// at ColCount(), which leaves out the engineering figures' columns.
bool SameRows(const TResultsTable &a, const TResultsTable &b, int count) {
    if (a.DataRowCount() < count || b.DataRowCount() < count) return false;
    for (int row = 1; row <= count; ++row) {
        for (int col = 0; col < a.ColCount(); ++col) {
            if (a.CellText(col, row, '.') != b.CellText(col, row, '.')) return false;
        }
    }
    return true;
}

// The rows of the batch search whose variant number is at most lastPoint.
int RowsUpTo(const TResultsTable &table, int32_t lastPoint) {
    // Stops at the first larger number, so the rows must still stand in ascending variant order,
    // that is, before any sort by another column. With numbers 3, 7, 12 and lastPoint 7 the count
    // goes to 2 and ends at 12. The bound is tested first, so Row() is not asked for a row past
    // the end.
    int count = 0;
    while (count < table.DataRowCount() && table.Row(count + 1).number <= lastPoint) ++count;
    return count;
}

// Runs the action at the run's next dispatch of pending events.
void AtNextDispatch(std::function<void()> action) { QTimer::singleShot(0, qApp, std::move(action)); }

// The point of a run at which a test acts: the first dispatch after this many points, however fast
// the machine runs them.
constexpr int32_t kPointsBeforeActing = 1000;

}  // namespace

// Qt Test calls init() and cleanup() around each test slot, and around each data row of a slot, so
// every case starts from a new main window. The usual course is SetTask(), an action queued for
// the middle of the run, StartBtnClick(), which returns when the run is over, and then checks
// against Batch().
class RunWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();

    void StartWithoutSchemeRefuses();
    void StartWithTheProgressWindow();
    void StartWithoutTheProgressWindow();
    void StopListsThePointInProgressThenEnds();
    void CancelSkipsTheVariantAndTheEndSteps();
    void EscOnTheProgressWindowCancels();
    void RunWithoutResults();
    void OneVariantDoesNotBlink();
    void BlinkingStopsOnAPageChange();
    void StepsThroughThreeOptima();
    void SecondRunContinuesTheStepping();
    void HeaderSortMovesTheMarker();
    void SortOfTheEmptyRowReportsTheError();
    void SortOnTheWorkersGivesTheStoresOrder();
    // Qt Test pairs this with the slot of the same name without _data and runs that slot once per
    // row added here.
    void CancelOfTheSortsProgressWindowLeavesTheTable_data();
    void CancelOfTheSortsProgressWindowLeavesTheTable();
    void EngineeringFiguresFollowTheTableAndAreRemembered();
    void FiguresInputsOfTheConstraintsPageReachTheFigures();
    void TwelvePointFontAndTheNextRun();
    void FontDialogConfirmedAsPresetKeepsTheFace();
    void ColoursFromTheDialog();
    void RatioTextNotANumberAtStart();
    void RatioTextZeroDuringTheRun();
    void InputsChangedDuringARunReachTheNextPoints();
    void StatShowOffAnsweredNo();
    void StatShowOffAnsweredYesThenOnAgain();
    void ViewDrawsTheChosenRow();
    void ViewOnTheEmptyRowReportsTheError();
    void CheckMarksInvertThemselves();
    void ClosingTheWindowFreesTheProgressWindow();

  private:
    // The depth sets the length of a full run: 2 to the power of depth points, so 12 gives 4096
    // and 20 gives 1048576.
    void SetTask(int scheme, const QString &ratio, int depth, bool costlyConditions = true);
    // Runs the action once, at the first dispatch of the run at which the condition holds.
    void AtFirstDispatchWhere(std::function<bool()> condition, std::function<void()> action);
    // Waits on the count of points done rather than on time, so the action falls well inside a
    // long run on a slow or a fast machine. The run must have more than kPointsBeforeActing
    // points, or the action does not happen.
    void AfterSomePoints(std::function<void()> action) {
        AtFirstDispatchWhere([this] { return window_->SearchState().PointIndex >= kPointsBeforeActing; },
                             std::move(action));
    }
    // Reads the controls at the moment of the call. Batch() builds on it, so a test must call
    // Batch() before it changes the inputs of the run it wants to compare.
    TTask Task() const { return window_->CurrentTask(); }
    TBatchResult Batch() const { return RunBatchSearch(Task(), '.', 1); }
    void TurnStatShowOff();
    // A table over several blocks of the sort's keys: scheme 4 for u = 100 +- 100 %, no condition.
    void RunWideTable(int depth);

    // The window is handed a bare pointer to the viewport, while ownership of both stays here. The
    // window therefore has to be destroyed first, as cleanup() does.
    std::unique_ptr<TVintorMF> window_;
    std::unique_ptr<TViewport> viewport_;
    std::vector<TRecordedError> errors_;
    // How often the question about turning the progress window off was asked. The confirmation
    // callbacks of the two StatShow tests raise it.
    int confirmations_ = 0;
};

// The recorder goes in before the window is built, so an error raised during construction is
// recorded as well. It captures this, which is why cleanup() takes it out again.
void RunWindowTest::init() {
    errors_.clear();
    confirmations_ = 0;
    SetErrorRecorder([this](const QString &caption, const QString &text) {
        errors_.push_back({caption, text});
    });
    window_ = std::make_unique<TVintorMF>();
    viewport_ = std::make_unique<TViewport>();
    window_->SetSideWindows({viewport_.get(), nullptr, nullptr, nullptr});
    window_->Beeping->setChecked(false);
    window_->show();
}

// The window goes before the viewport it points to, and the recorder goes last, so errors raised
// while the windows are being destroyed still have a receiver.
void RunWindowTest::cleanup() {
    window_.reset();
    viewport_.reset();
    SetErrorRecorder({});
}

// The scheme is applied first and the fields are filled afterwards, so the test's values stand
// whatever applying the scheme puts into them. The ratio is passed as text because some tests need
// one that is not a usable number.
void RunWindowTest::SetTask(int scheme, const QString &ratio, int depth, bool costlyConditions) {
    window_->ProjectControls().ApplyScheme(scheme);
    window_->ProjectApplied();
    window_->u->setText(ratio);
    window_->Depth->setValue(depth);
    window_->Nbh->setChecked(costlyConditions);
    window_->Assembly->setChecked(costlyConditions);
}

// The flag lives inside the stored lambda and is set before the action runs, so an action that
// itself leads to another dispatch cannot start a second time. Once it is set the condition is no
// longer evaluated either, which matters because conditions and actions capture the test's locals
// by reference.
void RunWindowTest::AtFirstDispatchWhere(std::function<bool()> condition, std::function<void()> action) {
    window_->SetRunDispatchObserver(
        [condition = std::move(condition), action = std::move(action), acted = false]() mutable {
            if (acted || !condition()) return;
            acted = true;
            action();
        });
}

// Answers the confirmation with yes and switches the progress window off. From then on
// ProgressDlg() returns null, so tests that call this must not use the dialog. The main window
// stays enabled during a run, which lets a test press Stop or edit inputs. A failed QVERIFY here
// returns from this helper alone; the calling test goes on but is marked as failed.
void RunWindowTest::TurnStatShowOff() {
    window_->SetStatShowConfirmation([] { return true; });
    window_->StatShowClick();
    QVERIFY(!window_->StatShow->isChecked());
}

// A new window has no scheme applied, so Start must end with one message and leave everything as
// it was: no results tab, no table, no progress window, and the main window enabled.
void RunWindowTest::StartWithoutSchemeRefuses() {
    window_->StartBtnClick();
    QCOMPARE(errors_.size(), size_t{1});
    QCOMPARE(errors_[0].caption, QString::fromUtf8("Ошибка"));
    QCOMPARE(errors_[0].text, QString::fromUtf8("Выберите схему!"));
    QVERIFY(window_->table->isHidden());
    QVERIFY(!window_->PageControl1->isTabEnabled(kResultsPage));
    QVERIFY(!window_->ProgressDlg()->isVisible());
    QVERIFY(window_->isEnabled());
}

void RunWindowTest::StartWithTheProgressWindow() {
    SetTask(1, "4", 12);
    TProgressDlg *dlg = window_->ProgressDlg();
    QVERIFY(dlg != nullptr);
    // Each flag starts with the value that fails its check below. If the queued action did not run
    // during the search, the test would fail instead of passing unnoticed.
    bool enabledDuringRun = true;
    bool dlgShownDuringRun = false;
    bool stopShownDuringRun = false;
    // Queued before Start, so it runs when the search first lets pending events through. At that
    // moment the main window must be disabled and Stop must have taken the place of Start.
    AtNextDispatch([&] {
        enabledDuringRun = window_->isEnabled();
        dlgShownDuringRun = dlg->isVisible();
        stopShownDuringRun = !window_->StopBtn->isHidden() && window_->StartBtn->isHidden();
    });
    window_->StartBtnClick();
    QVERIFY(!enabledDuringRun);
    QVERIFY(dlgShownDuringRun);
    QVERIFY(stopShownDuringRun);
    QVERIFY(window_->isEnabled());
    QVERIFY(!dlg->isVisible());
    // This result does not tell a full run from a cancelled one: the Cancel test expects the same
    // value.
    QCOMPARE(dlg->result(), TProgressDlg::kRunEndResult);
    // Depth 12 gives 2 to the power of 12, or 4096 points, and the bar counts points.
    QCOMPARE(dlg->ProgressBar->maximum(), 4096);
    QCOMPARE(dlg->ProgressBar->value(), 4096);
    // isHidden() asks for the button's own state. isVisible() would also depend on its parents,
    // and would be false when they are not shown.
    QVERIFY(!window_->StartBtn->isHidden());
    QVERIFY(window_->StopBtn->isHidden());
    const TBatchResult batch = Batch();
    QCOMPARE(window_->SearchState().SuitableCount, batch.suitableCount);
    QVERIFY(SameRows(window_->ResultsTable(), batch.table, batch.suitableCount));
    QCOMPARE(window_->table->model()->rowCount(), batch.suitableCount);
    QCOMPARE(window_->StBar->PanelText(0),
             QString::fromUtf8("Всего годных ") + QString::number(batch.suitableCount));
    QVERIFY(window_->StBar->PanelText(1).startsWith(QString::fromUtf8("Оптимальная по 'u': № ")));
    QCOMPARE(window_->PageControl1->currentIndex(), kResultsPage);  // AutoShow
    // The results page is already current here, so there is no tab to call attention to and the
    // blinking must stay off.
    QVERIFY(!window_->Timer1->isActive());
    QVERIFY(errors_.empty());
}

void RunWindowTest::StartWithoutTheProgressWindow() {
    TurnStatShowOff();
    SetTask(1, "4", 12);
    // Starts false because the expected value is true here: without the progress window the main
    // window stays usable during the run.
    bool enabledDuringRun = false;
    AtNextDispatch([&] { enabledDuringRun = window_->isEnabled(); });
    window_->StartBtnClick();
    QVERIFY(enabledDuringRun);
    QVERIFY(window_->ProgressDlg() == nullptr);
    const TBatchResult batch = Batch();
    QVERIFY(SameRows(window_->ResultsTable(), batch.table, batch.suitableCount));
    QCOMPARE(window_->SearchState().SuitableCount, batch.suitableCount);
}

void RunWindowTest::StopListsThePointInProgressThenEnds() {
    TurnStatShowOff();
    // Depth 20 makes 1048576 points, far more than the 1000 after which the test acts, so Stop
    // falls inside the run. The wide tolerance and the conditions switched off let many variants
    // through, which gives the row comparison something to check.
    SetTask(4, "100", 20, false);
    window_->di->setValue(100);
    window_->Zmax->setValue(400);
    window_->InZ->setChecked(false);
    window_->ComAx->setChecked(false);
    // With AutoShow on, the end steps would open the results page and the blinking checked at the
    // end would not start.
    window_->AutoShow->setChecked(false);
    int32_t pointAtStop = 0;
    AfterSomePoints([&] {
        // Stop lets the point in progress finish. If PointIndex is 1000 at this dispatch, point
        // 1001 is the one being started, the run must end with PointIndex 1001, and its rows must
        // be those of the batch search up to variant 1001.
        pointAtStop = window_->SearchState().PointIndex + 1;  // the point this dispatch starts
        QTest::mouseClick(window_->StopBtn, Qt::LeftButton);
    });
    window_->StartBtnClick();
    const TSearchState &state = window_->SearchState();
    QVERIFY(pointAtStop > 1);
    QCOMPARE(state.PointIndex, pointAtStop);
    QVERIFY(state.PointIndex < 1048576);
    const TBatchResult batch = Batch();
    const int expected = RowsUpTo(batch.table, pointAtStop);
    QCOMPARE(state.SuitableCount, expected);
    QVERIFY(SameRows(window_->ResultsTable(), batch.table, expected));
    // The end steps ran.
    QVERIFY(!window_->StBar->PanelText(0).isEmpty());
    QVERIFY(!window_->StartBtn->isHidden());
    QVERIFY(window_->StopBtn->isHidden());
    // The request must be cleared by the end of the run, so that it does not carry over into the
    // next one.
    QVERIFY(!state.StopRequested);
    QVERIFY(window_->Timer1->isActive());  // two or more found, the task page current
}

// The counterpart of the Stop test. Cancel drops the point in progress: with 1000 points done at
// the press, PointIndex stays 1000 and the rows end at variant 1000. The status line stays empty,
// the page does not change and nothing blinks, while the buttons and the main window are restored
// as after a full run.
void RunWindowTest::CancelSkipsTheVariantAndTheEndSteps() {
    SetTask(4, "100", 20, false);
    window_->di->setValue(100);
    window_->Zmax->setValue(400);
    TProgressDlg *dlg = window_->ProgressDlg();
    int32_t pointsDoneAtCancel = 0;
    AfterSomePoints([&] {
        pointsDoneAtCancel = window_->SearchState().PointIndex;
        QTest::mouseClick(dlg->CancelBtn, Qt::LeftButton);
    });
    window_->StartBtnClick();
    const TSearchState &state = window_->SearchState();
    QVERIFY(pointsDoneAtCancel > 0);
    QCOMPARE(state.PointIndex, pointsDoneAtCancel);  // the next point was built, not evaluated
    const TBatchResult batch = Batch();
    QCOMPARE(state.SuitableCount, RowsUpTo(batch.table, pointsDoneAtCancel));
    QVERIFY(window_->isEnabled());
    QVERIFY(!dlg->isVisible());
    QCOMPARE(dlg->result(), TProgressDlg::kRunEndResult);
    QVERIFY(!window_->StartBtn->isHidden());
    QVERIFY(window_->StopBtn->isHidden());
    QCOMPARE(window_->StBar->PanelText(0), QString());
    QCOMPARE(window_->StBar->PanelText(1), QString());
    QCOMPARE(window_->PageControl1->currentIndex(), kTaskPage);
    QVERIFY(!window_->Timer1->isActive());
    // With nothing found the table still shows one empty row, hence at least 1.
    QCOMPARE(window_->table->model()->rowCount(), std::max(1, state.SuitableCount));
    // The next Start shows the same window and runs to the end.
    SetTask(1, "4", 12);
    // The observer of the cancelled run is still installed, but its flag is set, so this run is
    // not cancelled and reaches all 4096 points. The dialog must be the same object as before.
    window_->StartBtnClick();
    QCOMPARE(window_->ProgressDlg(), dlg);
    QCOMPARE(window_->SearchState().PointIndex, 4096);
}

// Both Stop and Cancel end a run early. The empty status line tells them apart, because the end
// steps after Stop write to it.
void RunWindowTest::EscOnTheProgressWindowCancels() {
    SetTask(4, "100", 20, false);
    TProgressDlg *dlg = window_->ProgressDlg();
    AfterSomePoints([&] { QTest::keyClick(dlg, Qt::Key_Escape); });
    window_->StartBtnClick();
    QVERIFY(window_->SearchState().PointIndex < 1048576);
    QCOMPARE(window_->StBar->PanelText(0), QString());
    QVERIFY(!dlg->isVisible());
}

// No variant comes near a ratio of 1000. The results tab is enabled all the same, the table holds
// one empty row, and a double click on the status line has no optimum to step to, so its text
// stays and OptIndex() remains -1.
void RunWindowTest::RunWithoutResults() {
    SetTask(1, "1000", 12);
    window_->AutoShow->setChecked(false);
    window_->StartBtnClick();
    QCOMPARE(window_->SearchState().SuitableCount, 0);
    QCOMPARE(window_->StBar->PanelText(0), QString::fromUtf8("Годных нет"));
    QCOMPARE(window_->StBar->PanelText(1), QString());
    QCOMPARE(window_->table->model()->rowCount(), 1);
    QCOMPARE(window_->table->model()->index(0, 0).data().toString(), QString());
    QVERIFY(window_->PageControl1->isTabEnabled(kResultsPage));
    QVERIFY(!window_->Timer1->isActive());
    window_->StBarDblClick();
    QCOMPARE(window_->StBar->PanelText(0), QString::fromUtf8("Годных нет"));
    QCOMPARE(window_->OptIndex(), -1);
}

void RunWindowTest::OneVariantDoesNotBlink() {
    SetTask(1, kOneVariantRatio, 12, false);
    // A tolerance of 0 leaves just the variant that meets the ratio. AutoShow goes off as well, so
    // that the missing blink is due to the single result and not to the results page being
    // current.
    window_->di->setValue(0);
    window_->AutoShow->setChecked(false);
    window_->StartBtnClick();
    QCOMPARE(window_->SearchState().SuitableCount, 1);
    QVERIFY(!window_->Timer1->isActive());
    QCOMPARE(window_->PageControl1->currentIndex(), kTaskPage);
    QCOMPARE(window_->table->CurrentRow(), 1);
}

void RunWindowTest::BlinkingStopsOnAPageChange() {
    SetTask(1, "4", 12);
    window_->AutoShow->setChecked(false);
    window_->StartBtnClick();
    QVERIFY(window_->SearchState().SuitableCount >= 2);
    QVERIFY(window_->Timer1->isActive());
    QCOMPARE(window_->Timer1->interval(), 100);
    QVERIFY(!window_->ResultsTabHighlighted());
    // Called directly, each call flips the highlight. No events are processed between the end of
    // the run and these calls, so the real timer cannot add a flip of its own.
    window_->Timer1Timer();
    QVERIFY(window_->ResultsTabHighlighted());
    window_->Timer1Timer();
    QVERIFY(!window_->ResultsTabHighlighted());
    // The timer itself blinks the tab: waited for as long as a loaded machine may take.
    QTRY_VERIFY_WITH_TIMEOUT(window_->ResultsTabHighlighted(), 60000);
    // A page other than the results page is chosen on purpose: any change of page ends the
    // blinking, and the highlight must be taken off with it.
    window_->PageControl1->setCurrentIndex(kConstraintsPage);
    QVERIFY(!window_->Timer1->isActive());
    QVERIFY(!window_->ResultsTabHighlighted());
    // On the results page a run does not blink.
    window_->PageControl1->setCurrentIndex(kResultsPage);
    // AutoShow is still off, so this checks that the page being current is enough to prevent the
    // blinking.
    window_->StartBtnClick();
    QVERIFY(!window_->Timer1->isActive());
}

void RunWindowTest::StepsThroughThreeOptima() {
    SetTask(1, kThreeOptimaRatio, 13, false);
    window_->StartBtnClick();
    const TSearchState &state = window_->SearchState();
    QCOMPARE(state.Opt.Count, 3);
    // Checks that three places agree on one entry of the optima: the status text, the table's
    // current row and OptIndex(). The row is looked up by variant number on each call, so the
    // check holds after a sort too. For variant 25 in row 7 the text ends in "25(стр. 7) и др.",
    // the last part being there because there are several optima.
    const auto shows = [&](int entry) {
        const int32_t number = state.Opt.Num[entry];
        const int row = window_->ResultsTable().RowOfVariant(number);
        const QString expected = QString::fromUtf8("Оптимальная по 'u': № ") + QString::number(number) +
                                 QString::fromUtf8("(стр. ") + QString::number(row) + ")" +
                                 QString::fromUtf8(" и др.");
        return window_->StBar->PanelText(1) == expected && window_->table->CurrentRow() == row &&
               window_->OptIndex() == entry;
    };
    QVERIFY(shows(0));
    // From entry 0 the double clicks go to 1, to 2 and round to 0 again.
    for (const int entry : {1, 2, 0}) {
        QTest::mouseDClick(window_->StBar, Qt::LeftButton, {}, QPoint(20, 5));
        QVERIFY(shows(entry));
    }
    // The row follows its variant through a sort.
    window_->tableMouseDown(0);
    window_->StBarDblClick();
    QVERIFY(shows(1));
}

// The stepping position outlives a run. The first run shows entry 0, the double click moves to 1
// and the second run goes on to 2. The last task has one optimum, so the step past 2 falls outside
// its list and wraps to 0.
void RunWindowTest::SecondRunContinuesTheStepping() {
    SetTask(1, kThreeOptimaRatio, 13, false);
    window_->StartBtnClick();
    window_->StBarDblClick();
    QCOMPARE(window_->OptIndex(), 1);
    window_->StartBtnClick();  // the same three optima: the entry after the stepping position
    QCOMPARE(window_->OptIndex(), 2);
    SetTask(1, "4", 12);  // one optimum: wrapped to the first
    window_->StartBtnClick();
    QCOMPARE(window_->SearchState().Opt.Count, 1);
    QCOMPARE(window_->OptIndex(), 0);
}

void RunWindowTest::HeaderSortMovesTheMarker() {
    SetTask(1, "4", 12);
    window_->StartBtnClick();
    TResultsGrid &table = *window_->table;
    // A real press in the header rather than a call, to cover the way from a mouse position to a
    // column. The point lies 30 pixels into section 4, and the right button must sort as well as
    // the left.
    QTest::mousePress(table.Header().viewport(), Qt::RightButton, {},
                      QPoint(table.Header().sectionViewportPosition(4) + 30, 8));
    const TResultsTable &rows = window_->ResultsTable();
    for (int row = 2; row <= rows.DataRowCount(); ++row)
        QVERIFY(rows.CellKey(4, row - 1) <= rows.CellKey(4, row));
    // The marker stands 3 pixels into the displayed section. The next line checks the store's own
    // position, which adds up its widths: 60 for column 0, 40 each for columns 1 to 3, plus 3, so
    // 183. The two can differ, since a displayed section may be wider than the store's width.
    QCOMPARE(table.SortArL().x(), table.Header().sectionPosition(4) + 3);
    QCOMPARE(rows.SortMarkerLeft(4), 60 + 3 * 40 + 3);
    QVERIFY(errors_.empty());
    window_->tableMouseDown(0);
    QCOMPARE(table.SortArL().x(), 3);
    // The next run puts the marker back over column 0.
    window_->tableMouseDown(5);
    window_->StartBtnClick();
    QCOMPARE(table.SortArL().x(), 3);
}

// The figures' columns are off at first, follow the check mark at once, sort with the table's sort
// and are remembered for the next start.
void RunWindowTest::EngineeringFiguresFollowTheTableAndAreRemembered() {
    // Set explicitly because a new window takes over the state remembered from an earlier one, so
    // it may start checked.
    window_->EngineeringFigures->setChecked(false);
    SetTask(1, "4", 12);
    window_->StartBtnClick();
    const TResultsTable &rows = window_->ResultsTable();
    TResultsTableModel &model = window_->table->Model();
    QCOMPARE(model.columnCount(), rows.ColCount());
    window_->EngineeringFigures->setChecked(true);
    QCOMPARE(model.columnCount(), rows.AllColCount());
    QCOMPARE(rows.AllColCount(), rows.ColCount() + 9);
    QCOMPARE(model.headerData(rows.ColCount(), Qt::Horizontal).toString(), QString::fromUtf8("     η"));
    // The model counts rows from 0 and the store from 1, so model row 0 is compared with store row
    // 1.
    QCOMPARE(model.data(model.index(0, rows.ColCount() + 2)).toString(),
             QString::fromStdString(rows.CellText(rows.ColCount() + 2, 1, model.DecimalSeparator())));
    const int diameter = rows.ColCount() + 2;
    window_->tableMouseDown(diameter);
    QVERIFY(errors_.empty());
    for (int row = 2; row <= rows.DataRowCount(); ++row)
        QVERIFY(rows.CellKey(diameter, row - 1) <= rows.CellKey(diameter, row));
    QCOMPARE(window_->table->SortArL().x(), window_->table->Header().sectionPosition(diameter) + 3);
    {
        // A second window, built while the first still exists, must come up with the check mark
        // and the columns already on. The setting is therefore stored at the change and not when
        // the window is closed.
        TVintorMF next;
        QVERIFY(next.EngineeringFigures->isChecked());
        QCOMPARE(next.table->Model().FiguresShown(), true);
    }
    window_->EngineeringFigures->setChecked(false);
    QCOMPARE(model.columnCount(), rows.ColCount());
    TVintorMF after;
    QVERIFY(!after.EngineeringFigures->isChecked());
}

// The mesh efficiencies and the module typed on the constraints page are the task's, and a run's
// figures are taken under them.
void RunWindowTest::FiguresInputsOfTheConstraintsPageReachTheFigures() {
    window_->EngineeringFigures->setChecked(true);
    SetTask(1, "4", 10);
    window_->EtaExternal->setValue(0.95);
    window_->EtaInternal->setValue(0.975);
    window_->ModuleMm->setValue(2.5);
    // The task keeps these inputs as whole thousandths: 0.95 becomes 950, 0.975 becomes 975 and a
    // module of 2.5 becomes 2500.
    QCOMPARE(Task().etaExternal, 950);
    QCOMPARE(Task().etaInternal, 975);
    QCOMPARE(Task().moduleMm, 2500);
    window_->StartBtnClick();
    const TResultsTable &rows = window_->ResultsTable();
    QVERIFY(rows.DataRowCount() > 0);
    const TResultRow &first = rows.Row(1);
    const long double z1 = first.z[0];
    const long double z2 = first.z[1];
    // sun drives the carrier, ring held: (Z1 + Z2 * 0.95 * 0.975) / (Z1 + Z2)
    QCOMPARE(QString::fromStdString(rows.CellText(rows.ColCount(), 1, '.')),
             QString::fromStdString(FixedDecimalsText((z1 + z2 * 0.95L * 0.975L) / (z1 + z2), 4, '.')));
    const std::optional<TTrainFigures> figures = rows.RowFigures(1);
    QVERIFY(figures);
    // Converted to double because QCOMPARE then allows for rounding, which an exact comparison of
    // the two products would not.
    QCOMPARE(static_cast<double>(figures->diameterMm), static_cast<double>(figures->diameterModules * 2.5L));
    // Out of the range the field keeps to it, as the model does.
    window_->ModuleMm->setValue(500.0);
    // 500 is cut to the field's upper limit of 100, which is 100000 in thousandths.
    QCOMPARE(Task().moduleMm, 100000);
}

// A run without results leaves one row of empty cells. Sorting it has to read a number from an
// empty text, which must give one message and leave the row in place.
void RunWindowTest::SortOfTheEmptyRowReportsTheError() {
    SetTask(1, "1000", 12);
    window_->StartBtnClick();
    QTest::mousePress(window_->table->Header().viewport(), Qt::LeftButton, {}, QPoint(30, 8));
    QCOMPARE(errors_.size(), size_t{1});
    QCOMPARE(errors_[0].caption, QStringLiteral("Trobix"));
    QCOMPARE(errors_[0].text, QStringLiteral("'' is not a valid floating point value."));
    QCOMPARE(window_->table->model()->rowCount(), 1);
}

void RunWindowTest::RunWideTable(int depth) {
    SetTask(4, "100", depth, false);
    window_->di->setValue(100);
    window_->Zmax->setValue(400);
    window_->InZ->setChecked(false);
    window_->ComAx->setChecked(false);
    window_->StartBtnClick();
}

// The click's sort, with the progress window and without, against the store's own sort on one thread:
// the ratio, the efficiency and the diameter in millimetres.
void RunWindowTest::SortOnTheWorkersGivesTheStoresOrder() {
    RunWideTable(14);
    const TResultsTable &rows = window_->ResultsTable();
    // Depth 14 gives 16384 points. More than 12288 rows means that a fourth block of 4096 is in
    // use, so the sort has to join several blocks.
    QVERIFY(rows.DataRowCount() > 3 * 4096);
    const char separator = window_->table->Model().DecimalSeparator();
    // A delay of 0 brings up the sort's progress window at once; 400 ms leaves a sort time to
    // finish without it. The order must be the same both ways.
    for (const int delayMs : {0, 400}) {
        window_->SetSortProgressDelay(delayMs);
        for (const int col : {5, rows.ColCount(), rows.ColCount() + 2}) {
            // Copied before the click, so both sorts start from the same order of rows. The check
            // then also covers where rows with equal keys end up. rows itself is a reference to
            // the live table and changes with the click.
            TResultsTable expected = rows;
            expected.SortByColumn(col, separator, 1);
            window_->tableMouseDown(col);
            QVERIFY(SameRows(rows, expected, rows.DataRowCount()));
            QCOMPARE(window_->table->SortCol(), col);
            QVERIFY(window_->isEnabled());
        }
    }
    QVERIFY(errors_.empty());
}

void RunWindowTest::CancelOfTheSortsProgressWindowLeavesTheTable_data() {
    QTest::addColumn<bool>("closeTheWindow");
    QTest::newRow("Cancel pressed") << false;
    QTest::newRow("the main window closed") << true;
}

// Cancel, or closing the main window, while the sort's progress window shows.
void RunWindowTest::CancelOfTheSortsProgressWindowLeavesTheTable() {
    QFETCH(bool, closeTheWindow);
    RunWideTable(14);
    // A copy, not a reference, since the sort under test works on the window's own table.
    const TResultsTable before = window_->ResultsTable();
    window_->SetSortProgressDelay(0);
    bool pressed = false;
    // Runs while the sort is letting events through and looks for a progress window on screen. If
    // none shows, pressed stays false and the test fails, so a sort that finished without being
    // cancelled cannot pass for a cancelled one.
    QTimer::singleShot(0, [this, &pressed, closeTheWindow] {
        TProgressDlg *shown = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<TProgressDlg *>(widget);
            if (dialog != nullptr && dialog->isVisible()) shown = dialog;
        }
        if (shown == nullptr) return;
        // Closing the main window closes the windows it owns: the list above is stale then.
        if (closeTheWindow) {
            window_->close();
        } else {
            QTest::mouseClick(shown->CancelBtn, Qt::LeftButton);
        }
        pressed = true;
    });
    window_->tableMouseDown(before.ColCount());
    QVERIFY(pressed);
    QVERIFY(SameRows(window_->ResultsTable(), before, before.DataRowCount()));
    // The marker must still stand over column 0, where the run put it, and not over the column
    // whose sort was given up.
    QCOMPARE(window_->table->SortArL().x(), 3);
    QVERIFY(window_->isEnabled());
    QVERIFY(errors_.empty());
    // The next click sorts.
    if (closeTheWindow) window_->show();
    // The cancellation must not carry over: the same click now has to go through.
    window_->tableMouseDown(before.ColCount());
    QCOMPARE(window_->table->SortCol(), before.ColCount());
}

void RunWindowTest::TwelvePointFontAndTheNextRun() {
    SetTask(1, "4", 12);
    window_->StartBtnClick();
    window_->SetDialogs(
        [](QFont &font) {
            font.setPointSize(12);
            return true;
        },
        {});
    window_->TableFontClick();
    const TResultsTable &rows = window_->ResultsTable();
    // The run's widths scaled from 10 to 12 points: 60 becomes 72, 40 becomes 48 and 115 becomes
    // 138. The row height follows in the same way, from 20 to 24. The last column has its own
    // width, 42.
    const std::vector<int> fontWidths{72, 48, 48, 48, 138, 42};
    for (int col = 0; col < 6; ++col) {
        QCOMPARE(rows.ColWidth(col), fontWidths[col]);
        QCOMPARE(window_->table->Header().sectionSize(col), window_->table->DisplayedWidth(col));
        QVERIFY(window_->table->Header().sectionSize(col) >= fontWidths[col]);
    }
    QCOMPARE(window_->table->RowHeight(), 24);
    QCOMPARE(window_->table->font().pointSize(), 12);
    window_->StartBtnClick();
    // A run sets the store's widths back to these values but keeps the font and the row height.
    // What is displayed is the larger of this width and the one the contents need in the present
    // font, so the 12 point texts are not cut off.
    const std::vector<int> runWidths{60, 40, 40, 40, 115, 50};
    for (int col = 0; col < 6; ++col) {
        QCOMPARE(rows.ColWidth(col), runWidths[col]);
        QCOMPARE(window_->table->Header().sectionSize(col),
                 std::max(runWidths[col], window_->table->NeededWidth(col)));
    }
    QCOMPARE(window_->table->RowHeight(), 24);
    QCOMPARE(window_->table->font().pointSize(), 12);
    // A cancelled dialog changes nothing.
    window_->SetDialogs([](QFont &) { return false; }, {});
    window_->TableFontClick();
    QCOMPARE(window_->table->RowHeight(), 24);
    QCOMPARE(rows.ColWidth(5), 50);
}

// With Qt's Russian texts loaded, as the program loads them, the font dialog opens on the table's
// own face: confirming it unchanged keeps the table's font as it was.
void RunWindowTest::FontDialogConfirmedAsPresetKeepsTheFace() {
    QTranslator translator;
    QVERIFY(translator.load("qtbase_ru", QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    QCoreApplication::installTranslator(&translator);
    SetTask(1, "4", 12);
    window_->StartBtnClick();
    // The program's table font where the system has no Symbol font: its sans face, no style named.
    QFont sans;
    sans.setFamilies({"Liberation Sans", "DejaVu Sans"});
    sans.setPointSize(10);
    window_->table->SetTableFont(sans);
    const QFont before = window_->table->font();
    // TableFontClick() blocks in the real dialog, as no substitute was set through SetDialogs().
    // The queued call runs inside the dialog's own event loop and accepts it unchanged.
    QTimer::singleShot(0, qApp, [] {
        auto *dialog = qobject_cast<QFontDialog *>(QApplication::activeModalWidget());
        if (dialog != nullptr) dialog->accept();
    });
    window_->TableFontClick();
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(window_->table->font().weight(), before.weight());
    QCOMPARE(window_->table->font().italic(), before.italic());
    // The resolved family is compared, because the font names a list of families and the dialog
    // may hand back a single name for the same face.
    QCOMPARE(QFontInfo(window_->table->font()).family(), QFontInfo(before).family());
    QCOMPARE(window_->table->RowHeight(), 20);
}

void RunWindowTest::ColoursFromTheDialog() {
    const QColor chosen(10, 120, 200);
    window_->SetDialogs({}, [&](QColor &color) {
        color = chosen;
        return true;
    });
    window_->TableColClick();
    QCOMPARE(window_->table->BackgroundColor(), chosen);
    window_->TableFixColClick();
    QCOMPARE(window_->table->FixedColor(), chosen);
    QCOMPARE(window_->table->SortArL().palette().color(QPalette::Window), chosen);
    // Cancelled, the marker still takes the present fixed colour.
    window_->SetDialogs({}, [](QColor &) { return false; });
    // The colour is set past the dialog, so the marker is out of step until the click brings it
    // into line, although the dialog is cancelled.
    window_->table->SetFixedColor(Qt::yellow);
    window_->TableFixColClick();
    QCOMPARE(window_->table->SortArL().palette().color(QPalette::Window), QColor(Qt::yellow));
}

void RunWindowTest::RatioTextNotANumberAtStart() {
    SetTask(1, "abc", 12);
    // Pressed with the mouse, so the error takes the same way through the event handling as for a
    // user. Afterwards nothing may be left half started: the window enabled, Start back in place,
    // no progress window and Running() false.
    QTest::mouseClick(window_->StartBtn, Qt::LeftButton);
    QCOMPARE(errors_.size(), size_t{1});
    QCOMPARE(errors_[0].caption, QStringLiteral("Trobix"));
    QCOMPARE(errors_[0].text, QStringLiteral("'abc' is not a valid floating point value."));
    QVERIFY(window_->isEnabled());
    QVERIFY(!window_->ProgressDlg()->isVisible());
    QVERIFY(!window_->StartBtn->isHidden());
    QVERIFY(window_->StopBtn->isHidden());
    QVERIFY(!window_->Running());
}

void RunWindowTest::RatioTextZeroDuringTheRun() {
    TurnStatShowOff();
    SetTask(4, "100", 20, false);
    window_->di->setValue(100);
    window_->Zmax->setValue(400);
    int found = 0;
    // Waits for a first result, so that there are rows to keep when the ratio becomes unusable. A
    // text of 0 can be read as a number but is refused with the same message as one that cannot.
    AtFirstDispatchWhere([&] { return window_->SearchState().SuitableCount > 0; },
                         [&] {
                             found = window_->SearchState().SuitableCount;
                             window_->u->setText("0");
                         });
    QTest::mouseClick(window_->StartBtn, Qt::LeftButton);
    QCOMPARE(errors_.size(), size_t{1});
    QCOMPARE(errors_[0].text, QStringLiteral("'0' is not a valid floating point value."));
    QVERIFY(found > 0);
    QCOMPARE(window_->SearchState().SuitableCount, found);  // the rows found so far stay
    QCOMPARE(window_->ResultsTable().DataRowCount(), found);
    QCOMPARE(window_->table->model()->rowCount(), found);
    QVERIFY(window_->isEnabled());
    QVERIFY(!window_->StartBtn->isHidden());
    QVERIFY(window_->StopBtn->isHidden());
}

void RunWindowTest::InputsChangedDuringARunReachTheNextPoints() {
    TurnStatShowOff();
    SetTask(4, "100", 14, false);
    window_->di->setValue(100);
    window_->Zmax->setValue(400);
    window_->InZ->setChecked(false);
    window_->ComAx->setChecked(false);
    // Zmax falls from 400 to 60 after Start but before the first point. A run that kept the value
    // it had at Start could list wheels with more than 60 teeth.
    AtNextDispatch([&] { window_->Zmax->setValue(60); });  // before the first point
    window_->StartBtnClick();
    const TResultsTable &rows = window_->ResultsTable();
    QVERIFY(rows.DataRowCount() > 0);
    for (int row = 1; row <= rows.DataRowCount(); ++row) {
        for (int wheel = 0; wheel < 4; ++wheel) QVERIFY(rows.Row(row).z[wheel] <= 60);
    }
}

void RunWindowTest::StatShowOffAnsweredNo() {
    TProgressDlg *dlg = window_->ProgressDlg();
    window_->SetStatShowConfirmation([this] {
        ++confirmations_;
        return false;
    });
    // trigger() flips the check mark before the question is asked, so the answer no has to put it
    // back. The progress window must remain the same object.
    window_->StatShow->trigger();
    QCOMPARE(confirmations_, 1);
    QVERIFY(window_->StatShow->isChecked());
    QCOMPARE(window_->ProgressDlg(), dlg);
}

void RunWindowTest::StatShowOffAnsweredYesThenOnAgain() {
    window_->SetStatShowConfirmation([this] {
        ++confirmations_;
        return true;
    });
    window_->StatShow->trigger();
    QCOMPARE(confirmations_, 1);
    QVERIFY(!window_->StatShow->isChecked());
    QVERIFY(window_->ProgressDlg() == nullptr);
    SetTask(1, "4", 12);
    bool enabledDuringRun = false;
    AtNextDispatch([&] { enabledDuringRun = window_->isEnabled(); });
    window_->StartBtnClick();
    QVERIFY(enabledDuringRun);
    window_->StatShow->trigger();  // turning it on asks nothing
    QCOMPARE(confirmations_, 1);
    QVERIFY(window_->StatShow->isChecked());
    QVERIFY(window_->ProgressDlg() != nullptr);
    // 0 is the result of a dialog that has not been finished, so this is a newly made window and
    // not the earlier one brought back.
    QCOMPARE(window_->ProgressDlg()->result(), 0);
    QVERIFY(!window_->ProgressDlg()->isVisible());
}

void RunWindowTest::ViewDrawsTheChosenRow() {
    SetTask(1, "4", 12);
    window_->StartBtnClick();
    QTest::mouseClick(window_->View, Qt::LeftButton);
    QVERIFY(window_->ViewShown());
    QVERIFY(window_->View->isChecked());
    QVERIFY(viewport_->isVisible());
    // Row numbers of the grid start at 1 like the store's, so this is Row(2) below.
    window_->table->SetCurrentRow(2);
    const QString number = QString::number(window_->ResultsTable().Row(2).number);
    QCOMPARE(viewport_->windowTitle(), QString::fromUtf8("View № ") + number);
    QVERIFY(!viewport_->Picture().isNull());
    QVERIFY(errors_.empty());
    // Closed by its own button, the view window raises View.
    viewport_->close();
    QVERIFY(!window_->ViewShown());
    QVERIFY(!window_->View->isChecked());
    // With View up a row click draws nothing.
    const QImage before = viewport_->Picture();
    // Title and picture must both stay those of row 2, which shows that the row change did not
    // reach the view.
    window_->table->SetCurrentRow(1);
    QCOMPARE(viewport_->windowTitle(), QString::fromUtf8("View № ") + number);
    QCOMPARE(viewport_->Picture(), before);
}

// The row's variant number is an empty text. Switching View on and clicking the row may give one
// message between them, the title ends after the number sign, and no picture is drawn.
void RunWindowTest::ViewOnTheEmptyRowReportsTheError() {
    SetTask(1, "1000", 12);
    window_->StartBtnClick();
    window_->ViewClick();
    QTest::mouseClick(window_->table->viewport(), Qt::LeftButton, {},
                      window_->table->visualRect(window_->table->model()->index(0, 2)).center());
    QCOMPARE(viewport_->windowTitle(), QString::fromUtf8("View № "));
    QCOMPARE(errors_.size(), size_t{1});
    QCOMPARE(errors_[0].text, QStringLiteral("'' is not a valid integer value."));
    QVERIFY(viewport_->Picture().isNull());
}

void RunWindowTest::CheckMarksInvertThemselves() {
    for (QAction *action : {window_->AutoShow, window_->Beeping, window_->ZSetModeNew}) {
        // Compared with the state found, not with a fixed one, so the test does not depend on how
        // each mark starts.
        const bool before = action->isChecked();
        action->trigger();
        QCOMPARE(action->isChecked(), !before);
    }
    window_->ZSetModeNewClick();
    QVERIFY(!window_->ZSetModeNew->isChecked());
}

// The window is closed in the middle of a run. Its progress window must be gone and the run must
// end early, while the main window object itself lives on, since window_ owns it and the checks
// still read it.
void RunWindowTest::ClosingTheWindowFreesTheProgressWindow() {
    SetTask(4, "100", 20, false);
    AfterSomePoints([&] { window_->close(); });
    window_->StartBtnClick();
    QVERIFY(window_->ProgressDlg() == nullptr);
    QVERIFY(window_->SearchState().PointIndex < 1048576);
    QVERIFY(!window_->Running());
}

// Creates the application object and runs the test slots. The .moc file has to be included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(RunWindowTest)
#include "RunWindowTest.moc"
