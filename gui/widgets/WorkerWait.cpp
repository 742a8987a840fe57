// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/WorkerWait.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

constexpr int kLookIntervalMs = 20;

}  // namespace

TWorkerWait::TWorkerWait(std::function<void()> work)
    : worker_([this, work = std::move(work)] {
          try {
              work();
          } catch (...) {
              error_ = std::current_exception();
          }
          finished_ = true;
          Wake();
      }) {}

TWorkerWait::~TWorkerWait() {
    if (worker_.joinable()) worker_.join();
}

void TWorkerWait::Wake() {
    QMetaObject::invokeMethod(
        &wakeTarget_, [this] { loop_.quit(); }, Qt::QueuedConnection);
}

void TWorkerWait::Wait(QEventLoop::ProcessEventsFlags flags, const std::function<bool()> &look) {
    QTimer timer;
    timer.setInterval(kLookIntervalMs);
    QObject::connect(&timer, &QTimer::timeout, &loop_, [&] {
        if (look()) loop_.quit();
    });
    timer.start();
    if (!finished_) loop_.exec(flags);
}

void TWorkerWait::WaitToTheEnd(const std::function<bool()> &look) {
    Wait(QEventLoop::AllEvents, look);
    QCoreApplication::processEvents();
    look();
}

void TWorkerWait::Join() {
    worker_.join();
    if (error_) std::rethrow_exception(error_);
}
