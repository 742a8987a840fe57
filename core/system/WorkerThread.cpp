// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/system/WorkerThread.h"

#include <system_error>

#if defined(__unix__)

namespace {

constexpr size_t kStackSize = size_t{256} << 10;

}  // namespace

TWorkerThread::TWorkerThread(void (*body)(void *), void *argument) : body_(body), argument_(argument) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kStackSize);
    const int error = pthread_create(&thread_, &attributes, &Enter, this);
    pthread_attr_destroy(&attributes);
    if (error != 0) throw std::system_error(error, std::generic_category(), "pthread_create");
}

TWorkerThread::~TWorkerThread() { pthread_join(thread_, nullptr); }

void *TWorkerThread::Enter(void *self) {
    const auto *thread = static_cast<TWorkerThread *>(self);
    thread->body_(thread->argument_);
    return nullptr;
}

#else

TWorkerThread::TWorkerThread(void (*body)(void *), void *argument) : thread_(body, argument) {}

TWorkerThread::~TWorkerThread() = default;

#endif
