// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Limits the size of the files this process writes, so that a write fails as on a full disk ("File
// too large"); this works for every user, root included, and needs no file system of its own. The
// earlier limit and the handling of the signal that the limit raises come back at the end of scope.
#include <signal.h>
#include <sys/resource.h>

class TFileSizeLimit {
  public:
    explicit TFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    TFileSizeLimit(const TFileSizeLimit &) = delete;
    TFileSizeLimit &operator=(const TFileSizeLimit &) = delete;
    ~TFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previousHandler_);
    }

  private:
    rlimit saved_{};
    sighandler_t previousHandler_ = SIG_DFL;
};
