// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a piece of work in a child process that may start no more threads (a limit of processes per
// user, as ulimit -u sets it), and gives the child's exit status: 0 when the work said yes, 1 when it
// said no, 4 when it threw, 2 or 3 when the limit could not be set. The superuser, whom the limit
// does not bind, becomes the unprivileged user "nobody" in the child.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

inline int ExitStatusWithoutNewThreads(const std::function<bool()> &work) {
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) std::_Exit(2);
        const rlimit none{0, 0};
        if (setrlimit(RLIMIT_NPROC, &none) != 0) std::_Exit(3);
        try {
            std::_Exit(work() ? 0 : 1);
        } catch (...) {
            std::_Exit(4);
        }
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}
