// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/system/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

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
    // Closes now and tells whether the close succeeded (it can report a deferred write error).
    bool Close() {
        const int descriptor = descriptor_;
        descriptor_ = -1;
        return close(descriptor) == 0;
    }

  private:
    int descriptor_;
};

[[noreturn]] void ThrowFileError(const char *action, const std::string &path, int error) {
    throw TrobixError(std::string("Cannot ") + action + " file \"" + path + "\". " + std::strerror(error));
}

bool WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written == 0) {
            errno = EIO;  // no progress and no reason given
        }
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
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

// The file that a write to `path` replaces: a symbolic link is followed so that the link stays.
std::string ReplacedFile(const std::string &path) {
    struct stat link {};
    if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
        return path;
    }
    std::vector<char> resolved(PATH_MAX);
    return realpath(path.c_str(), resolved.data()) != nullptr ? std::string(resolved.data()) : path;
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

mode_t ModeForReplacement(const std::string &target) {
    struct stat existing {};
    if (stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        return existing.st_mode & 07777;
    }
    return 0666 & ~CurrentUmask();
}

// Makes the rename itself durable; a failure here leaves the new file in place, so it is not an error.
void SyncFolder(const std::string &folder) {
    TFileDescriptor descriptor(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (descriptor.IsOpen()) {
        fsync(descriptor.Get());
    }
}

}  // namespace

std::string ReadWholeFile(const std::string &path) {
    TFileDescriptor descriptor(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!descriptor.IsOpen()) {
        ThrowFileError("open", path, errno);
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
        bytes.append(buffer.data(), static_cast<size_t>(count));
    }
}

TAtomicFileWriter::TAtomicFileWriter(const std::string &path)
    : path_(path),
      target_(ReplacedFile(path)),
      temporaryPath_(FolderOf(target_) + "/." + NameOf(target_) + ".XXXXXX") {
    // Renaming over a file needs only the folder's permission; a file its owner made read-only is
    // refused, as opening it for writing would refuse it.
    if (faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) {
        ThrowFileError("create", path_, errno);
    }
    descriptor_ = mkostemp(temporaryPath_.data(), O_CLOEXEC);
    if (descriptor_ < 0) {
        temporaryPath_.clear();
        ThrowFileError("create", path_, errno);
    }
}

TAtomicFileWriter::~TAtomicFileWriter() {
    if (descriptor_ >= 0) {
        close(descriptor_);
    }
    if (!temporaryPath_.empty()) {
        unlink(temporaryPath_.c_str());
    }
}

void TAtomicFileWriter::Write(std::string_view bytes) {
    if (!WriteAll(descriptor_, bytes)) {
        ThrowFileError("create", path_, errno);
    }
}

void TAtomicFileWriter::Commit() {
    if (fsync(descriptor_) != 0 || fchmod(descriptor_, ModeForReplacement(target_)) != 0) {
        ThrowFileError("create", path_, errno);
    }
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (close(descriptor) != 0) {
        ThrowFileError("create", path_, errno);
    }
    if (rename(temporaryPath_.c_str(), target_.c_str()) != 0) {
        ThrowFileError("create", path_, errno);
    }
    temporaryPath_.clear();
    SyncFolder(FolderOf(target_));
}

void WriteFileAtomically(const std::string &path, std::string_view bytes) {
    TAtomicFileWriter writer(path);
    writer.Write(bytes);
    writer.Commit();
}
