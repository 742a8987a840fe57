// SPDX-License-Identifier: GPL-3.0-or-later
// The sort of the results table by a header press. The keys of a million rows take tenths of a
// second even on every core (a figure column balances each train), so the keys and the order are
// computed on worker threads while the window's thread keeps every window painted; the rows move on
// the window's thread once the order is there, so that nothing ever draws a table half sorted. A sort
// that is soon done takes no input meanwhile and shows nothing; a longer one shows the progress
// window with the rows done of all, the main window takes no input, and Cancel (or closing the main
// window) leaves the table as it was.
#include <QElapsedTimer>
#include <optional>
#include <vector>

#include "gui/dialogs/ProgressOverWindow.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/ResultsGrid.h"
#include "gui/widgets/WorkerWait.h"

void TVintorMF::tableMouseDown(int headerCol) {
    if (const std::optional<std::vector<uint32_t>> order = SortOrderOffThisThread(headerCol))
        table->ShowSorted(headerCol, *order);
}

std::optional<std::vector<uint32_t>> TVintorMF::SortOrderOffThisThread(int col) {
    // A run appends rows between its points: the rows present now are sorted.
    table->Model().SyncRows();
    TSortProgress progress;
    std::optional<std::vector<uint32_t>> order;
    TWorkerWait worker([this, col, &progress, &order] {
        order = resultsTable_.SortOrder(col, decimalSeparator_, 0, &progress);
    });
    QElapsedTimer clock;
    clock.start();
    // Until the progress window shows, input waits for the end of the sort: nothing may change the
    // rows the workers read.
    if (sortProgressDelayMs_ > 0)
        worker.Wait(QEventLoop::ExcludeUserInputEvents,
                    [&] { return clock.elapsed() >= sortProgressDelayMs_; });
    bool cancelled = false;
    if (!worker.Finished()) {
        const TProgressOverWindow progressWindow(*this);
        const int total = resultsTable_.DataRowCount();
        const auto look = [&] {
            progressWindow.Dialog().SetSortedRows(progress.rowsKeyed, total);
            cancelled = progressWindow.StopAsked();
            if (cancelled) progress.stop = true;
            return cancelled;
        };
        look();
        // A Cancel pressed while the last keys were computed still leaves the table as it was.
        worker.WaitToTheEnd(look);
    }
    worker.Join();
    if (cancelled) return std::nullopt;
    return order;
}
