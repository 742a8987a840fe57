// SPDX-License-Identifier: GPL-3.0-or-later
// Work on a worker thread under the window thread's local event loop: the wait ends with the work or
// when a look says so, the events go through meanwhile, and the work's error reaches the window.
#include <QTest>
#include <QTimer>
#include <atomic>
#include <stdexcept>
#include <thread>

#include "gui/widgets/WorkerWait.h"

class WorkerWaitTest : public QObject {
    Q_OBJECT
  private slots:
    void TheWaitEndsWithTheWork();
    void ALookEndsTheWaitWhileTheWorkGoesOn();
    void TheEventsGoThroughWhileTheWorkRuns();
    void TheLastLookComesAfterTheWork();
    void JoinThrowsTheWorksError();
};

// No look says stop: only the work's end, which wakes the loop, ends the wait.
void WorkerWaitTest::TheWaitEndsWithTheWork() {
    int result = 0;
    TWorkerWait worker([&result] { result = 42; });
    worker.Wait(QEventLoop::AllEvents, [] { return false; });
    QVERIFY(worker.Finished());
    worker.Join();
    QCOMPARE(result, 42);
}

void WorkerWaitTest::ALookEndsTheWaitWhileTheWorkGoesOn() {
    std::atomic<bool> release{false};
    TWorkerWait worker([&release] {
        while (!release) std::this_thread::yield();
    });
    int looks = 0;
    worker.Wait(QEventLoop::AllEvents, [&looks] { return ++looks == 2; });
    QCOMPARE(looks, 2);
    QVERIFY(!worker.Finished());
    release = true;
    worker.Join();
    QVERIFY(worker.Finished());
}

// The work goes on until an event of the window's thread lets it end.
void WorkerWaitTest::TheEventsGoThroughWhileTheWorkRuns() {
    std::atomic<bool> release{false};
    TWorkerWait worker([&release] {
        while (!release) std::this_thread::yield();
    });
    QTimer::singleShot(0, [&release] { release = true; });
    worker.Wait(QEventLoop::AllEvents, [] { return false; });
    QVERIFY(worker.Finished());
    worker.Join();
}

void WorkerWaitTest::TheLastLookComesAfterTheWork() {
    std::atomic<bool> release{false};
    TWorkerWait worker([&release] {
        while (!release) std::this_thread::yield();
    });
    bool lastLookSawTheEnd = false;
    worker.WaitToTheEnd([&] {
        release = true;
        lastLookSawTheEnd = worker.Finished();
        return false;
    });
    QVERIFY(lastLookSawTheEnd);
    worker.Join();
}

void WorkerWaitTest::JoinThrowsTheWorksError() {
    TWorkerWait worker([] { throw std::runtime_error("the work failed"); });
    worker.Wait(QEventLoop::AllEvents, [] { return false; });
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, worker.Join());
}

QTEST_MAIN(WorkerWaitTest)
#include "WorkerWaitTest.moc"
