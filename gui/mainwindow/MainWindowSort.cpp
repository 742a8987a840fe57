// SPDX-License-Identifier: GPL-3.0-or-later
// The sort of the results table by a header press. The keys of a million rows take tenths of a
// second even on every core (a figure column balances each train), so the keys and the order are
// computed on worker threads while the window's thread keeps every window painted; the rows move on
// the window's thread once the order is there, so that nothing ever draws a table half sorted. A sort
// that is soon done takes no input meanwhile and shows nothing; a longer one shows the progress
// window with the rows done of all, the main window takes no input, and Cancel (or closing the main
// window) leaves the table as it was.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <thread>

#include "gui/dialogs/ProgressOverWindow.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/ResultsGrid.h"

namespace {

constexpr int kPollIntervalMs = 20;

// The sort on its worker threads, and what they hand back.
struct TSortWork {
    TSortProgress progress;
    std::optional<std::vector<uint32_t>> order;
    std::exception_ptr error;
    std::atomic<bool> finished{false};
};

// The local event loop of the window's thread while the workers sort: it ends when they are done
// (they wake it), or at each look every kPollIntervalMs when poll returns true.
class TSortWait {
  public:
    // Called by the worker when the order (or its error) is there.
    void Wake() {
        QMetaObject::invokeMethod(
            &wakeTarget_, [this] { loop_.quit(); }, Qt::QueuedConnection);
    }
    void Wait(const TSortWork &work, QEventLoop::ProcessEventsFlags flags,
              const std::function<bool()> &poll) {
        QTimer timer;
        timer.setInterval(kPollIntervalMs);
        QObject::connect(&timer, &QTimer::timeout, &loop_, [&] {
            if (poll()) loop_.quit();
        });
        timer.start();
        if (!work.finished) loop_.exec(flags);
    }

  private:
    QEventLoop loop_;
    // Lives on the window's thread, so that the wake-up runs there; a wake-up not yet delivered when
    // the sort ends goes with it.
    QObject wakeTarget_;
};

}  // namespace

void TVintorMF::tableMouseDown(int headerCol) {
    if (const std::optional<std::vector<uint32_t>> order = SortOrderOffThisThread(headerCol))
        table->ShowSorted(headerCol, *order);
}

std::optional<std::vector<uint32_t>> TVintorMF::SortOrderOffThisThread(int col) {
    // A run appends rows between its points: the rows present now are sorted.
    table->Model().SyncRows();
    TSortWork work;
    TSortWait wait;
    std::thread worker([this, col, &work, &wait] {
        try {
            work.order = resultsTable_.SortOrder(col, decimalSeparator_, 0, &work.progress);
        } catch (...) {
            work.error = std::current_exception();
        }
        work.finished = true;
        wait.Wake();
    });
    QElapsedTimer clock;
    clock.start();
    // Until the progress window shows, input waits for the end of the sort: nothing may change the
    // rows the workers read.
    if (sortProgressDelayMs_ > 0)
        wait.Wait(work, QEventLoop::ExcludeUserInputEvents,
                  [&] { return clock.elapsed() >= sortProgressDelayMs_; });
    bool cancelled = false;
    if (!work.finished) {
        const TProgressOverWindow progressWindow(*this);
        const int total = resultsTable_.DataRowCount();
        const auto poll = [&] {
            progressWindow.Dialog().SetSortedRows(work.progress.rowsKeyed, total);
            cancelled = progressWindow.StopAsked();
            if (cancelled) work.progress.stop = true;
            return cancelled;
        };
        poll();
        wait.Wait(work, QEventLoop::AllEvents, poll);
        // A Cancel pressed while the last keys were computed still leaves the table as it was.
        QCoreApplication::processEvents();
        poll();
    }
    worker.join();
    if (work.error) std::rethrow_exception(work.error);
    if (cancelled) return std::nullopt;
    return std::move(work.order);
}
