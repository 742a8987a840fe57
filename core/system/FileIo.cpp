// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/system/FileIo.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/system/SystemError.h"
#include "core/system/WorkerThread.h"
#include "core/text/QuotedText.h"
#include "core/text/TrobixError.h"

namespace {

// Closes the descriptor when it goes out of scope.
class TFileDescriptor {
  public:
    explicit TFileDescriptor(int descriptor) : descriptor_(descriptor) {}
    TFileDescriptor(const TFileDescriptor &) = delete;
    TFileDescriptor &operator=(const TFileDescriptor &) = delete;
    ~TFileDescriptor() {
        if (descriptor_ >= 0) {
            close(descriptor_);
        }
    }
    int Get() const { return descriptor_; }
    bool IsOpen() const { return descriptor_ >= 0; }

  private:
    int descriptor_;
};

// The path is shown whole, but with its control characters escaped: it may go to a terminal.
[[noreturn]] void ThrowFileError(const char *action, const std::string &path, const char *reason) {
    throw TrobixError(std::string("Cannot ") + action + " file \"" + EscapedControlCharacters(path) + "\". " +
                      reason);
}

[[noreturn]] void ThrowFileError(const char *action, const std::string &path, int error) {
    ThrowFileError(action, path, SystemErrorText(error).c_str());
}

// The process's file-creation mask, read without changing it where the system allows.
mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("Umask:")) {
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
        }
    }
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

std::string FolderOf(const std::string &path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string &path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name a write to `path` lands on: symbolic links followed to the last name, which need not exist
// (a dangling link gets the file it points to, as with the shell's redirection).
std::string LastNameOfLinks(const std::string &path, const std::string &errorPath) {
    constexpr int kMostLinks = 40;  // as the kernel follows them
    std::string name = path;
    for (int hop = 0; hop < kMostLinks; ++hop) {
        struct stat status {};
        if (lstat(name.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return name;
        }
        std::string link(PATH_MAX, '\0');
        const ssize_t length = readlink(name.c_str(), link.data(), link.size());
        if (length < 0) {
            ThrowFileError("create", errorPath, errno);
        }
        link.resize(static_cast<size_t>(length));
        name = link.starts_with('/') ? link : FolderOf(name) + "/" + link;
    }
    ThrowFileError("create", errorPath, ELOOP);
}

// The system's names of files that a process holds open: /dev/stdout, /dev/fd/N, /proc/self/fd/N.
bool NamesAnOpenFile(const std::string &path) {
    return path.starts_with("/proc/") || path.starts_with("/dev/fd/") || path == "/dev/stdout" ||
           path == "/dev/stderr";
}

// Makes the rename itself durable; a failure here leaves the new file in place, so it is not an error.
void SyncFolder(const std::string &folder) {
    TFileDescriptor descriptor(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (descriptor.IsOpen()) {
        fsync(descriptor.Get());
    }
}

// A hidden name beside the target for its temporary file. The target's name is shortened so that a
// name that the file system takes (up to NAME_MAX bytes) never fails for the suffix's sake.
std::string TemporaryNameFor(const std::string &target, std::string_view suffix) {
    constexpr size_t kLongestName = NAME_MAX;
    const std::string name = NameOf(target);
    const size_t room = kLongestName - 1 - suffix.size();
    return FolderOf(target) + "/." + name.substr(0, room) + std::string(suffix);
}

// The named temporary files now open, for the handlers of the signals that end the process: they
// remove them, then let the signal end the process as it would have. Fixed slots, so that the
// handlers touch no memory that the threads could be changing.
class TTemporaryNames {
  public:
    static int Add(const std::string &path) {
        if (path.size() >= kLongestPath) return -1;
        InstallHandlers();
        for (int slot = 0; slot < kSlots; ++slot) {
            int expected = kFree;
            if (states_[slot].compare_exchange_strong(expected, kFilling)) {
                std::memcpy(paths_[slot].data(), path.c_str(), path.size() + 1);
                states_[slot] = kInUse;
                return slot;
            }
        }
        return -1;  // too many at once: this one is only removed on errors
    }

    static void Remove(int slot) {
        if (slot >= 0) states_[slot] = kFree;
    }

  private:
    static constexpr int kSlots = 16;
    static constexpr size_t kLongestPath = PATH_MAX;
    static constexpr int kFree = 0;
    static constexpr int kFilling = 1;
    static constexpr int kInUse = 2;
    static constexpr std::array<int, 3> kSignals = {SIGINT, SIGTERM, SIGHUP};

    static void InstallHandlers() {
        static std::once_flag installed;
        std::call_once(installed, [] {
            for (int signalNumber : kSignals) {
                struct sigaction previous {};
                // A signal the program ignores or handles itself is left as it is.
                if (sigaction(signalNumber, nullptr, &previous) != 0 || previous.sa_handler != SIG_DFL ||
                    (previous.sa_flags & SA_SIGINFO) != 0) {
                    continue;
                }
                struct sigaction action {};
                action.sa_handler = &RemoveAllAndEnd;
                sigemptyset(&action.sa_mask);
                action.sa_flags = SA_RESETHAND;
                sigaction(signalNumber, &action, nullptr);
            }
        });
    }

    static void RemoveAllAndEnd(int signalNumber) {
        for (int slot = 0; slot < kSlots; ++slot) {
            int expected = kInUse;
            if (states_[slot].compare_exchange_strong(expected, kFree)) unlink(paths_[slot].data());
        }
        raise(signalNumber);  // the default action again (SA_RESETHAND)
    }

    static inline std::array<std::atomic<int>, kSlots> states_{};
    static inline std::array<std::array<char, kLongestPath>, kSlots> paths_{};
};

bool IsUnnamedFileUnsupported(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

std::string RandomSuffix() {
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    std::minstd_rand random(seed ^ (static_cast<unsigned>(getpid()) << 16) ^ counter++);
    constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string suffix = ".";
    for (int k = 0; k < 6; ++k) suffix += kLetters[random() % kLetters.size()];
    return suffix;
}

}  // namespace

std::string ReadWholeFile(const std::string &path, size_t maxBytes) {
    // Not blocking, so that a FIFO without a writer is refused instead of waited for.
    TFileDescriptor descriptor(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!descriptor.IsOpen()) {
        ThrowFileError("open", path, errno);
    }
    struct stat status {};
    if (fstat(descriptor.Get(), &status) != 0) {
        ThrowFileError("open", path, errno);
    }
    if (S_ISDIR(status.st_mode)) {
        ThrowFileError("open", path, EISDIR);
    }
    if (!S_ISREG(status.st_mode)) {
        ThrowFileError("open", path, "Not a regular file");
    }
    if (static_cast<unsigned long long>(status.st_size) > maxBytes) {
        ThrowFileError("open", path, EFBIG);
    }
    std::string bytes;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t count = read(descriptor.Get(), buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            ThrowFileError("open", path, errno);
        }
        if (count == 0) {
            return bytes;
        }
        // A file that grows while it is read, or one whose size the system does not tell.
        if (static_cast<size_t>(count) > maxBytes - bytes.size()) {
            ThrowFileError("open", path, EFBIG);
        }
        bytes.append(buffer.data(), static_cast<size_t>(count));
    }
}

std::string ReadStandardInput(size_t maxBytes) {
    const auto fail = [](int error) {
        throw TrobixError("Cannot read standard input. " + SystemErrorText(error));
    };
    struct stat status {};
    if (fstat(STDIN_FILENO, &status) != 0) fail(errno);
    if (S_ISDIR(status.st_mode)) fail(EISDIR);
    std::string bytes;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t count = read(STDIN_FILENO, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A descriptor left non-blocking by whoever handed it over: wait for the bytes as usual.
            pollfd ready{STDIN_FILENO, POLLIN, 0};
            if (poll(&ready, 1, -1) < 0 && errno != EINTR) fail(errno);
            continue;
        }
        if (count < 0) fail(errno);
        if (count == 0) return bytes;
        if (static_cast<size_t>(count) > maxBytes - bytes.size()) fail(EFBIG);
        bytes.append(buffer.data(), static_cast<size_t>(count));
    }
}

void CheckFileCanBeWritten(const std::string &path) {
    struct stat status {};
    if (stat(path.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) {
            ThrowFileError("create", path, EISDIR);
        }
        if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
            ThrowFileError("create", path, errno);
        }
        if (!S_ISREG(status.st_mode)) {
            return;  // written in place
        }
    } else if (errno != ENOENT) {
        ThrowFileError("create", path, errno);
    }
    const std::string target = LastNameOfLinks(path, path);
    if (target.ends_with('/')) {
        ThrowFileError("create", path, EISDIR);
    }
    const std::string folder = FolderOf(target);
    if (stat(folder.c_str(), &status) != 0) {
        ThrowFileError("create", path, errno);
    }
    if (!S_ISDIR(status.st_mode)) {
        ThrowFileError("create", path, ENOTDIR);
    }
    if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        ThrowFileError("create", path, errno);
    }
}

// A file of hundreds of megabytes would otherwise wait for the disk only at its commit, all of it
// at once: the kernel is asked to start writing each few megabytes as they come, while the rest is
// still being made. Handing them to the disk (allocating their blocks, queueing the requests) takes
// the kernel milliseconds, on a thread of its own, so that the writing of the file goes on meanwhile.
// Only a hint: whatever fails, the commit's flush reports.
class TDiskWriteStarter {
  public:
    explicit TDiskWriteStarter(int descriptor) : descriptor_(descriptor) {}
    TDiskWriteStarter(const TDiskWriteStarter &) = delete;
    TDiskWriteStarter &operator=(const TDiskWriteStarter &) = delete;
    // Waits for the writing it has started to be queued; the descriptor may be closed then.
    ~TDiskWriteStarter() {
        {
            const std::lock_guard lock(mutex_);
            ending_ = true;
        }
        wake_.notify_one();
        thread_.reset();
    }

    // The file's bytes up to end have been written.
    void WrittenUpTo(int64_t end) {
        if (end - requested_ < kStep) return;
        requested_ = end;
        if (!thread_ && !StartThread()) {
            StartWriting(started_, end);
            started_ = end;
            return;
        }
        {
            const std::lock_guard lock(mutex_);
            written_ = end;
        }
        wake_.notify_one();
    }

  private:
    static constexpr int64_t kStep = int64_t{8} << 20;

    // A system out of threads starts the writing on the writer's thread.
    bool StartThread() {
        try {
            thread_ = std::make_unique<TWorkerThread>(&TDiskWriteStarter::RunOn, this);
            return true;
        } catch (const std::system_error &) {
            return false;
        }
    }

    static void RunOn(void *starter) { static_cast<TDiskWriteStarter *>(starter)->Run(); }

    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return ending_ || written_ > started_; });
            if (ending_) return;
            const int64_t from = started_;
            const int64_t to = written_;
            lock.unlock();
            StartWriting(from, to);
            lock.lock();
            started_ = to;
        }
    }

    void StartWriting([[maybe_unused]] int64_t from, [[maybe_unused]] int64_t to) const {
#if defined(__linux__)
        [[maybe_unused]] const int ignored =
            sync_file_range(descriptor_, from, to - from, SYNC_FILE_RANGE_WRITE);
#endif
    }

    const int descriptor_;
    int64_t requested_ = 0;  // on the writer's thread: the end last handed on
    std::mutex mutex_;
    std::condition_variable wake_;
    int64_t written_ = 0;  // guarded by mutex_, as are the two below
    int64_t started_ = 0;
    bool ending_ = false;
    std::unique_ptr<TWorkerThread> thread_;  // last: joined before the members it uses go
};

TAtomicFileWriter::TAtomicFileWriter(const std::string &path, TTemporaryKind kind, TSpecialFileWait wait)
    : path_(path), wait_(wait) {
    struct stat status {};
    if (stat(path.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) {
            ThrowFileError("create", path_, EISDIR);
        }
        // The system's names of open files (/dev/stdout, /dev/fd/N) stand for a descriptor that
        // someone else holds: the file is written through it, never replaced.
        if (!S_ISREG(status.st_mode) || NamesAnOpenFile(path)) {
            OpenInPlace(S_ISREG(status.st_mode));
            return;
        }
    } else if (errno != ENOENT) {
        ThrowFileError("create", path_, errno);
    }
    target_ = LastNameOfLinks(path, path_);
    if (target_.ends_with('/')) {
        ThrowFileError("create", path_, EISDIR);  // a folder's name, as the shell says of "> name/"
    }
    targetExists_ = stat(target_.c_str(), &status) == 0;
    targetMode_ = targetExists_ ? status.st_mode & 07777 : 0666 & ~CurrentUmask();
    targetOwner_ = status.st_uid;
    targetGroup_ = status.st_gid;
    // Renaming over a file needs only the folder's permission; a file its owner made read-only is
    // refused, as opening it for writing would refuse it.
    if (targetExists_ && faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
        ThrowFileError("create", path_, errno);
    }
    OpenTemporary(kind);
}

void TAtomicFileWriter::OpenInPlace(bool ordinaryFile) {
    inPlace_ = true;
    target_ = path_;
    const int waiting = wait_ == TSpecialFileWait::Never ? O_NONBLOCK : 0;
    descriptor_ =
        open(path_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | waiting | (ordinaryFile ? O_TRUNC : 0));
    if (descriptor_ < 0 && errno == ENXIO && waiting != 0) {
        ThrowFileError("create", path_, "Nothing reads from it");  // a FIFO without a reader
    }
    if (descriptor_ < 0) {
        ThrowFileError("create", path_, errno);
    }
}

// A descriptor that does not wait (the window's, or one handed over so) until the reader takes more.
void TAtomicFileWriter::WaitUntilWritable() {
    const int timeout = wait_ == TSpecialFileWait::Never ? kLongestStallSeconds * 1000 : -1;
    pollfd writable{descriptor_, POLLOUT, 0};
    for (;;) {
        const int ready = poll(&writable, 1, timeout);
        if (ready > 0) return;
        if (ready == 0) {
            ThrowFileError("create", path_,
                           ("What reads from it has taken nothing for " +
                            std::to_string(kLongestStallSeconds) + " seconds")
                               .c_str());
        }
        if (errno != EINTR) ThrowFileError("create", path_, errno);
    }
}

void TAtomicFileWriter::OpenTemporary(TTemporaryKind kind) {
    // The unnamed file is linked in through /proc at the end; without /proc the named one is used.
    if (kind == TTemporaryKind::UnnamedWherePossible && access("/proc/self/fd", X_OK) == 0) {
        descriptor_ = open(FolderOf(target_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (descriptor_ >= 0) {
            unnamed_ = true;
            return;
        }
        if (!IsUnnamedFileUnsupported(errno)) {
            ThrowFileError("create", path_, errno);
        }
    }
    OpenNamedTemporary();
}

void TAtomicFileWriter::OpenNamedTemporary() {
    temporaryPath_ = TemporaryNameFor(target_, ".XXXXXX");
    // Blocked while the name is made and registered, so that the handlers never miss it.
    sigset_t ending;
    sigset_t previous;
    sigemptyset(&ending);
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ending, signalNumber);
    pthread_sigmask(SIG_BLOCK, &ending, &previous);
    descriptor_ = mkostemp(temporaryPath_.data(), O_CLOEXEC);
    const int error = errno;
    if (descriptor_ >= 0) cleanupSlot_ = TTemporaryNames::Add(temporaryPath_);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (descriptor_ < 0) {
        temporaryPath_.clear();
        ThrowFileError("create", path_, error);
    }
}

TAtomicFileWriter::~TAtomicFileWriter() {
    diskWrites_.reset();
    if (descriptor_ >= 0) {
        close(descriptor_);
    }
    if (!temporaryPath_.empty()) {
        unlink(temporaryPath_.c_str());
        ForgetNamedTemporary();
    }
}

void TAtomicFileWriter::ForgetNamedTemporary() {
    TTemporaryNames::Remove(cleanupSlot_);
    cleanupSlot_ = -1;
    temporaryPath_.clear();
}

void TAtomicFileWriter::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(descriptor_, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<size_t>(written));
            written_ += written;
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            WaitUntilWritable();
        } else {
            ThrowFileError("create", path_, written == 0 ? EIO : errno);  // EIO: no progress, no reason
        }
    }
    StartWritingToDisk();
}

void TAtomicFileWriter::StartWritingToDisk() {
#if defined(__linux__)
    if (inPlace_) return;
    if (!diskWrites_) diskWrites_ = std::make_unique<TDiskWriteStarter>(descriptor_);
    diskWrites_->WrittenUpTo(written_);
#endif
}

void TAtomicFileWriter::GiveTheEarlierFilesAttributes() {
    // The owner first: a change of owner clears the set-user-ID bits that the mode then restores.
    if (targetExists_ && (targetOwner_ != geteuid() || targetGroup_ != getegid())) {
        if (fchown(descriptor_, targetOwner_, targetGroup_) != 0) {
            // Not permitted: the file becomes the user's own; a group of the user's is still kept.
            [[maybe_unused]] const int ignored = fchown(descriptor_, static_cast<uid_t>(-1), targetGroup_);
        }
    }
    if (fchmod(descriptor_, targetMode_) != 0) {
        ThrowFileError("create", path_, errno);
    }
}

void TAtomicFileWriter::Commit() {
    if (inPlace_) {
        const int descriptor = std::exchange(descriptor_, -1);
        if (close(descriptor) != 0) {
            ThrowFileError("create", path_, errno);
        }
        return;
    }
    diskWrites_.reset();
    if (fsync(descriptor_) != 0) {
        ThrowFileError("create", path_, errno);
    }
    GiveTheEarlierFilesAttributes();
    if (unnamed_) {
        LinkUnnamedOverTarget();
    } else {
        RenameNamedOverTarget();
    }
    SyncFolder(FolderOf(target_));
}

// A new name is linked in directly; an existing file is replaced by linking the new one under a
// hidden name and renaming that over it, since a link never replaces a name.
void TAtomicFileWriter::LinkUnnamedOverTarget() {
    const std::string self = "/proc/self/fd/" + std::to_string(descriptor_);
    if (!targetExists_) {
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            const int descriptor = std::exchange(descriptor_, -1);
            if (close(descriptor) != 0) {
                const int error = errno;
                unlink(target_.c_str());
                ThrowFileError("create", path_, error);
            }
            return;
        }
        if (errno != EEXIST) {
            ThrowFileError("create", path_, errno);
        }
    }
    for (;;) {
        temporaryPath_ = TemporaryNameFor(target_, RandomSuffix());
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporaryPath_.c_str(), AT_SYMLINK_FOLLOW) == 0) break;
        const int error = errno;
        temporaryPath_.clear();
        if (error != EEXIST) {
            ThrowFileError("create", path_, error);
        }
    }
    cleanupSlot_ = TTemporaryNames::Add(temporaryPath_);
    RenameNamedOverTarget();
}

void TAtomicFileWriter::RenameNamedOverTarget() {
    const int descriptor = std::exchange(descriptor_, -1);
    if (close(descriptor) != 0) {
        ThrowFileError("create", path_, errno);
    }
    if (rename(temporaryPath_.c_str(), target_.c_str()) != 0) {
        ThrowFileError("create", path_, errno);
    }
    ForgetNamedTemporary();
}

void WriteFileAtomically(const std::string &path, std::string_view bytes, TSpecialFileWait wait) {
    TAtomicFileWriter writer(path, wait);
    writer.Write(bytes);
    writer.Commit();
}
