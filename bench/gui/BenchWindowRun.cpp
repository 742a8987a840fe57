// SPDX-License-Identifier: GPL-3.0-or-later
// The run from the main window against the batch search on one thread, for the start values and for
// the widest run (scheme 4, u = 100, di 100, Zmax 400, every condition off: nearly every one of the
// 1,048,576 points listed); the delay until Stop and Cancel take effect; and, with a million rows in
// the table, a scroll, a row choice and a header sort, with the memory of the process.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "core/search/BatchSearch.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/ResultsGrid.h"
#include "gui/mainwindow/SchemeGlyphs.h"
#include "gui/widgets/FlatButton.h"
#include "gui/widgets/SpinEditFlat.h"

namespace {

constexpr int kDepth = 20;
constexpr int kStopAfterMs = 100;

enum Task { kStartValues = 0, kWidest = 1 };

TTask BatchTask(int which) {
    TTask task;
    task.depth = kDepth;
    if (which == kStartValues) {
        task.scheme = 1;
        task.wheelCount = 3;
        return task;
    }
    task.scheme = 4;
    task.wheelCount = 4;
    task.ratioText = "100";
    task.di = 100;
    task.zmax = 400;
    task.inZ = task.comAx = task.nbh = task.assembly = false;
    return task;
}

std::unique_ptr<TVintorMF> Window(int which) {
    auto window = std::make_unique<TVintorMF>();
    const TTask task = BatchTask(which);
    window->ProjectControls().ApplyScheme(task.scheme);
    window->ProjectApplied();
    window->u->setText(QString::fromStdString(task.ratioText));
    window->di->setValue(task.di);
    window->Depth->setValue(task.depth);
    window->Zmax->setValue(task.zmax);
    window->InZ->setChecked(task.inZ);
    window->ComAx->setChecked(task.comAx);
    window->Nbh->setChecked(task.nbh);
    window->Assembly->setChecked(task.assembly);
    window->Beeping->setChecked(false);
    window->show();
    QCoreApplication::processEvents();
    return window;
}

const char *TaskName(int which) { return which == kStartValues ? "start values" : "widest"; }

void BM_BatchOneThread(benchmark::State &state) {
    const TTask task = BatchTask(static_cast<int>(state.range(0)));
    int32_t rows = 0;
    for (auto _ : state) {
        const TBatchResult result = RunBatchSearch(task, '.', 1);
        rows = result.suitableCount;
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
    state.SetLabel(TaskName(static_cast<int>(state.range(0))));
}

// The progress window on: the main window disabled, the bar moving, pending events let through.
void BM_WindowRun(benchmark::State &state) {
    const auto window = Window(static_cast<int>(state.range(0)));
    for (auto _ : state) window->StartBtnClick();
    state.counters["rows"] = window->SearchState().SuitableCount;
    state.SetLabel(TaskName(static_cast<int>(state.range(0))));
}

// Milliseconds from the press to the end of the run.
void BM_StopLatency(benchmark::State &state) {
    const bool cancel = state.range(0) == 1;
    const auto window = Window(kWidest);
    if (!cancel) {
        window->SetStatShowConfirmation([] { return true; });
        window->StatShowClick();
    }
    double worstMs = 0;
    for (auto _ : state) {
        QElapsedTimer sincePress;
        QTimer::singleShot(kStopAfterMs, qApp, [&] {
            sincePress.start();
            QAbstractButton *button = cancel
                                          ? static_cast<QAbstractButton *>(window->ProgressDlg()->CancelBtn)
                                          : static_cast<QAbstractButton *>(window->StopBtn);
            button->click();
        });
        window->StartBtnClick();
        const double ms = static_cast<double>(sincePress.nsecsElapsed()) / 1e6;
        worstMs = std::max(worstMs, ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["worst_ms"] = worstMs;
    state.SetLabel(cancel ? "Cancel" : "Stop");
}

long MemoryKb(const char *key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
    }
    return 0;
}

// A table of a million rows: the state after one widest run.
struct TMillionRows {
    TMillionRows() : window(Window(kWidest)) {
        window->StartBtnClick();
        window->resize(548 * 2, 420 * 2);
        QCoreApplication::processEvents();
    }
    std::unique_ptr<TVintorMF> window;
};

// Made on first use and destroyed by main while the application still exists: a window outliving
// QApplication crashes at exit.
std::unique_ptr<TMillionRows> millionRows;

TMillionRows &MillionRows() {
    if (!millionRows) millionRows = std::make_unique<TMillionRows>();
    return *millionRows;
}

// The window waits in a modal error box when it finds no scheme sheet; a benchmark has nobody to
// close it.
bool SchemeSheetFound() {
    const QStringList candidates = SchemeSheetCandidates();
    if (std::any_of(candidates.begin(), candidates.end(),
                    [](const QString &candidate) { return QFileInfo(candidate).isFile(); }))
        return true;
    std::fprintf(stderr, "The scheme sheet is in none of these places:\n");
    for (const QString &candidate : candidates) std::fprintf(stderr, "  %s\n", qPrintable(candidate));
    return false;
}

void BM_MillionRowsScroll(benchmark::State &state) {
    TResultsGrid &table = *MillionRows().window->table;
    std::mt19937 random(1);
    QScrollBar &bar = *table.verticalScrollBar();
    for (auto _ : state) {
        bar.setValue(static_cast<int>(random() % static_cast<unsigned>(bar.maximum() + 1)));
        table.viewport()->repaint();
    }
    state.counters["rows"] = table.model()->rowCount();
}

void BM_MillionRowsSelect(benchmark::State &state) {
    TResultsGrid &table = *MillionRows().window->table;
    std::mt19937 random(2);
    const int rows = table.model()->rowCount();
    for (auto _ : state) {
        table.SetCurrentRow(1 + static_cast<int>(random() % static_cast<unsigned>(rows)));
        table.viewport()->repaint();
    }
}

// A header click to the repaint of the sorted rows. Arg 0: Z4 and the ratio column in turn, arg 1:
// the efficiency and the diameter in millimetres (a figure of every row balanced), each a real
// reordering.
void BM_MillionRowsHeaderSort(benchmark::State &state) {
    TVintorMF &window = *MillionRows().window;
    const int first = state.range(0) == 0 ? 4 : 7;
    const int second = state.range(0) == 0 ? 5 : 9;
    int col = first;
    for (auto _ : state) {
        col = col == first ? second : first;
        window.tableMouseDown(col);
        window.table->viewport()->repaint();
    }
    state.counters["rows"] = window.table->model()->rowCount();
    state.counters["rss_MB"] = static_cast<double>(MemoryKb("VmRSS:")) / 1024.0;
    state.counters["peak_rss_MB"] = static_cast<double>(MemoryKb("VmHWM:")) / 1024.0;
}

}  // namespace

BENCHMARK(BM_BatchOneThread)->Arg(kStartValues)->Arg(kWidest)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WindowRun)
    ->Arg(kStartValues)
    ->Arg(kWidest)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(BM_StopLatency)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_MillionRowsScroll)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MillionRowsSelect)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MillionRowsHeaderSort)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4)
    ->UseRealTime();

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!SchemeSheetFound()) return 1;
    benchmark::RunSpecifiedBenchmarks();
    millionRows.reset();
    benchmark::Shutdown();
    return 0;
}
