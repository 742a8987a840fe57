// SPDX-License-Identifier: GPL-3.0-or-later
// The search over every combination in the main window. It runs the batch command's search on worker
// threads, so its rows are the batch command's; the user-interface thread meanwhile keeps the window
// responsive and, with the progress window on, shows the combinations done of all and the time left.
// Stop and Cancel reach the workers within a few milliseconds: the run ends with the Z1 values
// finished by then. Stop runs the end steps as after any run; Cancel leaves the rows without them,
// as it does in the LPτ run.
#include <QElapsedTimer>
#include <atomic>
#include <optional>

#include "core/search/ExhaustiveSearch.h"
#include "core/search/RunSettingsSnapshot.h"
#include "core/search/SearchState.h"
#include "gui/dialogs/ProgressDlg.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/ResultsGrid.h"
#include "gui/widgets/StatusBar.h"
#include "gui/widgets/WorkerWait.h"

namespace {

// What the workers report to the user-interface thread.
struct TRunProgress {
    std::atomic<int64_t> done{0};
    std::atomic<int64_t> total{0};
};

// The seconds left at the pace so far; -1 before anything is done.
int64_t SecondsLeft(const TRunProgress &progress, const QElapsedTimer &clock) {
    const int64_t done = progress.done;
    const int64_t total = progress.total;
    if (done <= 0 || total <= done) return done <= 0 ? -1 : 0;
    const double elapsed = static_cast<double>(clock.elapsed()) / 1000.0;
    return static_cast<int64_t>(elapsed * static_cast<double>(total - done) / static_cast<double>(done) +
                                0.5);
}

}  // namespace

void TVintorMF::RunEveryCombination() {
    TIdleUnlessEnded idleOnError{*this};
    running_ = true;
    closing_ = false;
    PrepareTable();
    const TTask task = CurrentTask();
    // The shared snapshot, as the LPτ run takes it; the conversion error of u ends the run here.
    searchState_.Settings = TakeRunSettings(task, decimalSeparator_);
    EnterRunningState();
    everyCombinationStop_ = false;
    TRunProgress progress;
    std::optional<TExhaustiveResult> result;
    QElapsedTimer clock;
    clock.start();
    TWorkerWait worker([&] {
        result = RunExhaustiveSearch(
            task, decimalSeparator_, 0,
            [&progress](int64_t done, int64_t total) {
                progress.done = done;
                progress.total = total;
            },
            &everyCombinationStop_);
    });
    bool cancelled = false;
    worker.WaitToTheEnd([&] {
        const bool cancel = RunCancelRequested();
        if (cancel) cancelled = true;
        if (cancel || searchState_.StopRequested) everyCombinationStop_ = true;
        if (TProgressDlg *shown = ShownProgressDlg())
            shown->SetCombinations(progress.done, progress.total, SecondsLeft(progress, clock));
        return false;
    });
    worker.Join();

    resultsTable_ = std::move(result->table);
    searchState_.SuitableCount = result->rowCount;
    searchState_.Opt = std::move(result->opt);
    searchState_.OptSuffix = std::move(result->optSuffix);
    searchState_.PointIndex = 0;
    searchState_.Stats = StartStats(ParseRatio(task.ratioText, decimalSeparator_), false);
    everyCombinationSets_ = result->suitableSets;
    everyCombinationFigures_ = ExhaustiveFigureLines(*result);
    table->Model().ShowStoreAnew();
    idleOnError.ended = true;
    running_ = false;
    EndRun(cancelled);
}
