// SPDX-License-Identifier: GPL-3.0-or-later
// The search run in the main window: Start and Stop, the run's ten steps with the window as the host
// of the search loop, and the progress window with its switch StatShow.
//
// The loop lets pending events through every few milliseconds rather than at every point: that keeps
// the window and the progress bar moving and brings Stop and Cancel through within a few
// milliseconds, at a cost the run does not feel. The order of effects is that of a dispatch at every
// point: Stop is seen at a dispatch at the start of a point (that point is still listed), Cancel right
// after a variant is built (that variant is not evaluated), and the inputs changed during a run reach
// the points after the dispatch that delivered them.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <optional>

#include "core/results/OptimumList.h"
#include "core/search/BatchSearch.h"
#include "core/search/SearchLoop.h"
#include "core/search/SearchState.h"
#include "core/text/TrobixError.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/ResultsGrid.h"
#include "gui/widgets/FlatButton.h"
#include "gui/widgets/MenuCheckMark.h"
#include "gui/widgets/PageControl.h"
#include "gui/widgets/StatusBar.h"

namespace {

constexpr qint64 kDispatchIntervalMs = 5;
constexpr qint64 kTableSyncIntervalMs = 100;  // a visible table takes the new rows ten times a second
// A point takes a fraction of a microsecond: a clock read every few hundred points keeps the dispatch
// within a few milliseconds at a cost the points do not feel.
constexpr int kPointsPerClockLook = 256;
constexpr int kResultsPageIndex = 2;

bool AskStatShowOff(QWidget *parent) {
    return QMessageBox::warning(
               parent, TVintorMF::tr("Предупреждение"),
               TVintorMF::tr(
                   "Отключение этого режима может привести\nк некоректной работе приложения.\nОтключить?"),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace

// The window as the host of the search loop. The inputs that may change during a run, and whether
// the run is to be cancelled, change only while events are let through: they are read again after
// each dispatch, and the points in between read no widget. The text of u is parsed there too, and
// its error raised at the next suitable variant, where the deviation needs it.
class TWindowRunHost {
  public:
    explicit TWindowRunHost(TVintorMF &window) : window_(window), state_(window.searchState_) {
        ReadInputs();
        sinceDispatch_.start();
        sinceTableSync_.start();
    }

    void DispatchPendingEvents() {
        if (--pointsToClockLook_ > 0) return;
        pointsToClockLook_ = kPointsPerClockLook;
        if (sinceDispatch_.elapsed() < kDispatchIntervalMs) return;
        Dispatch();
    }

    // The first point dispatches at once, as the run does before its first variant.
    void DispatchNow() { Dispatch(); }

    const TVariantMapping &Mapping() const { return mapping_; }
    bool CancelRequested() const { return cancelRequested_; }
    int Scheme() const { return scheme_; }
    const TRunSettings &Settings() const { return state_.Settings; }
    int AssTol() const { return assTol_; }

    void Suitable(int32_t point, const TGearVariant &variant, float ratio) {
        if (!deviationBase_) throw TrobixError(ratioError_);
        state_.PointIndex = point;
        ListSuitableVariant(state_, window_.resultsTable_, *deviationBase_, point, variant, ratio);
    }

    void PointDone(int32_t point) { state_.PointIndex = point; }
    bool StopRequested() const { return state_.StopRequested; }
    // The run's figures, the nearest misses included.
    TSearchStats *Stats() { return &state_.Stats; }

    // The progress bar and the table brought up to the point reached.
    void Publish() {
        UpdateProgressBar();
        window_.table->Model().SyncRows();
    }

  private:
    void Dispatch() {
        if (window_.runDispatchObserver_) window_.runDispatchObserver_();
        UpdateProgressBar();
        if (window_.table->isVisible() && sinceTableSync_.elapsed() >= kTableSyncIntervalMs) {
            window_.table->Model().SyncRows();
            sinceTableSync_.restart();
        }
        QCoreApplication::processEvents();
        ReadInputs();
        sinceDispatch_.restart();
    }

    void UpdateProgressBar() {
        if (TProgressDlg *progress = window_.ShownProgressDlg())
            progress->SetProgress(state_.PointCount, state_.PointIndex);
    }

    void ReadInputs() {
        cancelRequested_ = window_.RunCancelRequested();
        const TTask task = window_.CurrentTask();
        mapping_ = VariantMappingOf(task);
        scheme_ = task.scheme;
        assTol_ = task.assTol;
        if (task.ratioText == ratioText_ && (deviationBase_ || !ratioError_.empty())) return;
        ratioText_ = task.ratioText;
        try {
            deviationBase_ = ParseDeviationBase(ratioText_, window_.DecimalSeparator());
            ratioError_.clear();
        } catch (const TrobixError &error) {
            deviationBase_.reset();
            ratioError_ = error.what();
        }
    }

    TVintorMF &window_;
    TSearchState &state_;
    TVariantMapping mapping_;
    int scheme_ = 0;
    int assTol_ = 0;
    std::string ratioText_;
    std::optional<long double> deviationBase_;
    std::string ratioError_;
    QElapsedTimer sinceDispatch_;
    QElapsedTimer sinceTableSync_;
    int pointsToClockLook_ = kPointsPerClockLook;
    bool cancelRequested_ = false;
};

void TVintorMF::ConnectRunHandlers() {
    connect(StartBtn, &QToolButton::clicked, this, Guarded([this] { StartBtnClick(); }));
    connect(StopBtn, &QToolButton::clicked, this, Guarded([this] { StopBtnClick(); }));
    connect(StatShow, &QAction::triggered, this, [this](bool checked) {
        UndoAutoToggle(StatShow, checked);
        RunGuarded([this] { StatShowClick(); });
    });
}

void TVintorMF::StartBtnClick() {
    if (SchemeNumber() <= 0) {
        ShowLogicError(this, QString::fromUtf8(kChooseSchemeText));
        return;
    }
    if (TProgressDlg *progress = ShownProgressDlg()) {
        progress->ShowCentred();
        setEnabled(false);
    }
    RunSearch();
}

TProgressDlg *TVintorMF::ShownProgressDlg() const {
    return StatShow->isChecked() ? progressDlg_.get() : nullptr;
}

bool TVintorMF::RunCancelRequested() const {
    const TProgressDlg *progress = ShownProgressDlg();
    return closing_ || (progress != nullptr && progress->CancelPressed());
}

void TVintorMF::StopBtnClick() {
    StartBtn->show();
    searchState_.StopRequested = true;
    StopBtn->hide();
}

// Whatever ends the run early, an error included, leaves the window idle with the rows found so far.
void TVintorMF::RunSearch() {
    if (CurrentTask().exhaustive) {
        RunEveryCombination();
        return;
    }
    everyCombinationSets_ = -1;
    everyCombinationFigures_.clear();
    TIdleUnlessEnded idleOnError{*this};
    running_ = true;
    closing_ = false;
    // The grid shows the prepared table; BeginSearch prepares the same empty table again.
    PrepareTable();
    BeginSearch(searchState_, resultsTable_, CurrentTask(), decimalSeparator_);
    EnterRunningState();
    TWindowRunHost host(*this);
    host.DispatchNow();
    const RunEnd end = RunPoints(host, 1, searchState_.PointCount);
    host.Publish();
    idleOnError.ended = true;
    running_ = false;
    EndRun(end == RunEnd::Cancelled);
}

void TVintorMF::EndRun(bool cancelled) {
    if (!cancelled) {
        EndRunSteps();
        return;
    }
    setEnabled(true);
    InsightItem->setEnabled(true);
    if (progressDlg_) progressDlg_->CloseAfterRun();
    StopBtnClick();
}

// Step 3 and 4: the running state (BeginSearch cleared the counters) and an empty status line.
void TVintorMF::EnterRunningState() {
    StartBtn->hide();
    StopBtn->show();
    searchState_.PointCount = PointCount();
    StBar->SetPanelText(0, QString());
    StBar->SetPanelText(1, QString());
}

// The run could not go on: the window usable again, the progress window hidden, Start shown.
void TVintorMF::EnterIdleState() {
    running_ = false;
    table->Model().SyncRows();
    setEnabled(true);
    if (progressDlg_) progressDlg_->CloseAfterRun();
    StartBtn->show();
    StopBtn->hide();
    searchState_.StopRequested = false;
}

// Steps 6 to 10.
void TVintorMF::EndRunSteps() {
    if (TProgressDlg *progress = ShownProgressDlg()) {
        setEnabled(true);
        progress->CloseAfterRun();
    }
    StartBtn->show();
    StopBtn->hide();
    searchState_.StopRequested = false;
    StBar->repaint();
    StBarDblClick();
    RunEnded();
    if (AutoShow->isChecked()) {
        ShowResultsPage();
    } else if (searchState_.SuitableCount >= 2 && PageControl1->currentIndex() != kResultsPageIndex) {
        Timer1->start();
    }
    if (Beeping->isChecked()) QApplication::beep();
}

void TVintorMF::ShowResultsPage() {
    changingPage_ = true;
    PageControl1->setCurrentWidget(TabSheet2);
    changingPage_ = false;
}

void TVintorMF::StatShowClick() {
    if (StatShow->isChecked()) {
        const bool turnOff = confirmStatShowOff_ ? confirmStatShowOff_() : AskStatShowOff(this);
        if (!turnOff) return;
    }
    StatShow->setChecked(!StatShow->isChecked());
    if (StatShow->isChecked()) {
        CreateProgressDlg();
    } else {
        progressDlg_.reset();
    }
}

void TVintorMF::CreateProgressDlg() { progressDlg_ = ::CreateProgressDlg(); }

// Closing the window frees the progress window; a run in progress leaves as on Cancel.
void TVintorMF::FormClose() {
    if (running_) closing_ = true;
    if (StatShow->isChecked()) progressDlg_.reset();
}
