// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Work on a worker thread while the window's thread turns a local event loop, so that every window
// keeps painting and a Cancel or a Stop can be pressed: the loop looks at the work every 20
// milliseconds (the progress shown, a stop asked for) and ends as soon as the work is done, which
// wakes it. Built and waited on by the window's thread.
#include <QEventLoop>
#include <QObject>
#include <atomic>
#include <exception>
#include <functional>
#include <thread>

class TWorkerWait {
  public:
    // Starts the work; an exception it throws is kept for Join.
    explicit TWorkerWait(std::function<void()> work);
    // Waits for the work, whatever it threw.
    ~TWorkerWait();
    TWorkerWait(const TWorkerWait &) = delete;
    TWorkerWait &operator=(const TWorkerWait &) = delete;

    bool Finished() const { return finished_; }
    // Turns the events flags lets through until the work is done or look, called at every look,
    // returns true.
    void Wait(QEventLoop::ProcessEventsFlags flags, const std::function<bool()> &look);
    // Wait with every event; then the events that came meanwhile are let through and look is called a
    // last time, so that a Cancel pressed while the work was ending still counts.
    void WaitToTheEnd(const std::function<bool()> &look);
    // Waits for the work's thread and throws what the work threw.
    void Join();

  private:
    void Wake();

    QEventLoop loop_;
    // Lives on the window's thread, so that the wake-up runs there; a wake-up not yet delivered when
    // the wait ends goes with it.
    QObject wakeTarget_;
    std::exception_ptr error_;
    std::atomic<bool> finished_{false};
    std::thread worker_;
};
