// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A thread for a run's short work, joined on destruction, with a small stack: its frames take a few
// kilobytes, while the default 8 MiB stacks overflow the C library's cache of freed stacks beyond
// four threads, and unmapping each one at the join costs tens of microseconds, all of them after the
// run's last piece of work. The stacks are the program's own, kept for the next thread: the C
// library hands the memory of a stack it made back to the system as its thread ends, and each time
// the system interrupts every core that runs one of the process's threads to forget the pages
// (a short run on all cores ends dozens of threads, those of the search and those of the writers).
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#if defined(__unix__)
#include <pthread.h>
#else
#include <thread>
#endif

// Threads beyond a few per core only wait for one another.
inline constexpr unsigned kBatchThreadsPerCore = 4;

// The threads a run on `requested` threads uses: 0 means one per core, and no more than
// kBatchThreadsPerCore per core are used. A system that cannot start them all runs on fewer.
unsigned BatchThreadCount(unsigned requested);

class TWorkerThread {
  public:
    // Runs body(argument) on the new thread. Throws std::system_error when the system cannot start
    // one (a process limit).
    TWorkerThread(void (*body)(void *), void *argument);
    TWorkerThread(const TWorkerThread &) = delete;
    TWorkerThread &operator=(const TWorkerThread &) = delete;
    ~TWorkerThread();

  private:
#if defined(__unix__)
    static void *Enter(void *self);

    void (*body_)(void *);
    void *argument_;
    pthread_t thread_{};
    void *stack_ = nullptr;
#else
    std::jthread thread_;
#endif
};

// Starts up to count threads, each running body(argument), and stops at the first the system refuses
// (a process limit): the work they share then goes to those that started, or to the caller when
// none did. The threads are joined when the list is destroyed.
std::vector<std::unique_ptr<TWorkerThread>> StartWorkerThreads(size_t count, void (*body)(void *),
                                                               void *argument);

// Runs work(k) for k = 1 .. helpers on worker threads and work(0) on the calling thread, and returns
// when all have ended. A share whose thread the system cannot start is done on the calling thread
// after its own, so the work is whole on any number of threads.
void RunOnHelpers(size_t helpers, const std::function<void(size_t)> &work);
