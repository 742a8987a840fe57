// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/system/WorkerThread.h"

#include <algorithm>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__unix__)

#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace {

constexpr size_t kStackSize = size_t{256} << 10;
// Stacks kept for later threads at most: a few per core of the largest machines; more are unmapped.
constexpr size_t kKeptStacks = 256;

size_t PageSize() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }
size_t GuardSize() { return PageSize(); }

int AddThreadLocalBytes(dl_phdr_info *library, size_t, void *total) {
    for (int k = 0; k < library->dlpi_phnum; ++k) {
        const ElfW(Phdr) &segment = library->dlpi_phdr[k];
        if (segment.p_type == PT_TLS) *static_cast<size_t *>(total) += segment.p_memsz + segment.p_align;
    }
    return 0;
}

// A stack the program gives a thread also holds the thread's block of the libraries' thread-local
// variables, which the C library adds to the stacks it makes itself: a few hundred bytes in the
// program, most of a megabyte under ThreadSanitizer, whose runtime refuses a stack without room for
// it. Twice the sum of the libraries' blocks leaves room for the C library's own part of it.
size_t StackSize() {
    static const size_t size = [] {
        size_t threadLocal = 0;
        dl_iterate_phdr(&AddThreadLocalBytes, &threadLocal);
        const size_t page = PageSize();
        return (kStackSize + 2 * threadLocal + page - 1) / page * page;
    }();
    return size;
}

// The stacks of ended threads. Never destroyed, so that a thread joined during the program's exit
// still finds it.
struct TStackCache {
    std::mutex mutex;
    std::vector<void *> stacks;
};

TStackCache &StackCache() {
    static TStackCache *cache = new TStackCache;
    return *cache;
}

// A stack with an inaccessible guard page below it, as the C library makes them.
void *NewStack() {
    const size_t guard = GuardSize();
    void *block = mmap(nullptr, guard + StackSize(), PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (block == MAP_FAILED) throw std::system_error(errno, std::generic_category(), "mmap");
    if (mprotect(block, guard, PROT_NONE) != 0) {
        const int error = errno;
        munmap(block, guard + StackSize());
        throw std::system_error(error, std::generic_category(), "mprotect");
    }
    return block;
}

void *TakeStack() {
    TStackCache &cache = StackCache();
    {
        const std::lock_guard lock(cache.mutex);
        if (!cache.stacks.empty()) {
            void *stack = cache.stacks.back();
            cache.stacks.pop_back();
            return stack;
        }
    }
    return NewStack();
}

void GiveBackStack(void *stack) noexcept {
    TStackCache &cache = StackCache();
    try {
        const std::lock_guard lock(cache.mutex);
        if (cache.stacks.size() < kKeptStacks) {
            cache.stacks.push_back(stack);
            return;
        }
    } catch (...) {
        // No room to keep it: unmapped below.
    }
    munmap(stack, GuardSize() + StackSize());
}

}  // namespace

// A thread on a stack of the cache; should the system refuse the stack, one of the C library's own.
TWorkerThread::TWorkerThread(void (*body)(void *), void *argument)
    : body_(body), argument_(argument), stack_(TakeStack()) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstack(&attributes, static_cast<char *>(stack_) + GuardSize(), StackSize());
    int error = pthread_create(&thread_, &attributes, &Enter, this);
    pthread_attr_destroy(&attributes);
    if (error == EINVAL) {
        GiveBackStack(stack_);
        stack_ = nullptr;
        pthread_attr_init(&attributes);
        pthread_attr_setstacksize(&attributes, kStackSize);
        error = pthread_create(&thread_, &attributes, &Enter, this);
        pthread_attr_destroy(&attributes);
    }
    if (error != 0) {
        if (stack_) GiveBackStack(stack_);
        throw std::system_error(error, std::generic_category(), "pthread_create");
    }
}

TWorkerThread::~TWorkerThread() {
    pthread_join(thread_, nullptr);
    if (stack_) GiveBackStack(stack_);
}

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

std::vector<std::unique_ptr<TWorkerThread>> StartWorkerThreads(size_t count, void (*body)(void *),
                                                               void *argument) {
    std::vector<std::unique_ptr<TWorkerThread>> threads;
    threads.reserve(count);
    for (size_t k = 0; k < count; ++k) {
        try {
            threads.push_back(std::make_unique<TWorkerThread>(body, argument));
        } catch (const std::system_error &) {
            break;
        }
    }
    return threads;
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
