// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/system/WorkerThread.h"

#include <algorithm>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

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

unsigned BatchThreadCount(unsigned requested) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    if (requested == 0) return cores;
    return std::min(requested, cores * kBatchThreadsPerCore);
}

namespace {

struct THelperShare {
    const std::function<void(size_t)> *work;
    size_t index;
};

void DoShare(void *share) {
    const auto *helper = static_cast<const THelperShare *>(share);
    (*helper->work)(helper->index);
}

}  // namespace

void RunOnHelpers(size_t helpers, const std::function<void(size_t)> &work) {
    std::vector<THelperShare> shares;
    shares.reserve(helpers);
    for (size_t k = 1; k <= helpers; ++k) shares.push_back({&work, k});
    std::vector<size_t> notStarted;
    std::vector<std::unique_ptr<TWorkerThread>> threads;
    threads.reserve(helpers);
    for (THelperShare &share : shares) {
        try {
            threads.push_back(std::make_unique<TWorkerThread>(&DoShare, &share));
        } catch (const std::system_error &) {
            notStarted.push_back(share.index);
        }
    }
    work(0);
    for (const size_t index : notStarted) work(index);
}
