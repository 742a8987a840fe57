// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole-file reading and atomic replacement. Both throw TrobixError with a text that names the path
// and the system's reason:
//   Cannot open file "<path>". <reason>
//   Cannot create file "<path>". <reason>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

// How long a special file written in place may keep the writer waiting. The batch command waits as
// the shell's redirection does (for a FIFO's reader to come, for a slow reader to take the bytes).
// A window must not: it opens without waiting, refuses a FIFO that nobody reads ("Nothing reads from
// it"), and gives up on a reader that takes nothing for kLongestStallSeconds.
enum class TSpecialFileWait { AsTheShell, Never };
inline constexpr int kLongestStallSeconds = 5;

// Reads an ordinary file whole. Anything else (a folder, a FIFO, a device) is refused without waiting
// for it, as is a file larger than maxBytes ("File too large"), which is never read whole.
std::string ReadWholeFile(const std::string &path, size_t maxBytes = std::numeric_limits<size_t>::max());

// Reads standard input to its end, but never more than maxBytes: beyond them it is refused with
// "Cannot read standard input. File too large", as a file of that size is; a standard input that
// cannot be read (closed, a folder) gives "Cannot read standard input. <reason>".
std::string ReadStandardInput(size_t maxBytes);

// Tells before a long piece of work whether TAtomicFileWriter could write the file: throws the error
// that creating it would give (a missing or read-only folder, a folder's name, a protected file).
// Creates nothing.
void CheckFileCanBeWritten(const std::string &path);

// Writes the bytes as TAtomicFileWriter does.
void WriteFileAtomically(const std::string &path, std::string_view bytes,
                         TSpecialFileWait wait = TSpecialFileWait::AsTheShell);

// How the temporary file of a replacement is made. Unnamed files (O_TMPFILE) cannot be left behind
// whatever ends the process; where the file system has none, a hidden named file beside the target
// is used, and removed on SIGINT, SIGTERM and SIGHUP as well as on every error.
enum class TTemporaryKind { UnnamedWherePossible, Named };

// Replaces a file with bytes written in parts, so that a large file need not be held whole in memory:
// Write appends, Commit makes the new content the target's. A writer destroyed without Commit (an
// error on the way) leaves the target as it was and no temporary file.
//
// An ordinary file (or a new name) is replaced atomically: the bytes go to a temporary file in the
// target's folder, are flushed to disk and the file is renamed over the target, which stays whole
// until then. The new file keeps the earlier file's permissions, and its owner and group where the
// process may give them (the superuser always may; an ordinary user keeps a group of their own).
// The name gets a new file: other hard links to the earlier file keep the earlier content, as after
// any save by renaming. A symbolic link is followed, also a dangling one, and the link stays.
//
// Anything else that can be opened for writing (a FIFO, a device such as /dev/null, a terminal, the
// pipe of /dev/fd/N) is written in place, as the shell's redirection writes it; it is never replaced.
// So are the system's names of open files (/dev/stdout, /proc/self/fd/N), whatever they stand for.
class TDiskWriteStarter;

class TAtomicFileWriter {
  public:
    explicit TAtomicFileWriter(const std::string &path,
                               TTemporaryKind kind = TTemporaryKind::UnnamedWherePossible,
                               TSpecialFileWait wait = TSpecialFileWait::AsTheShell);
    TAtomicFileWriter(const std::string &path, TSpecialFileWait wait)
        : TAtomicFileWriter(path, TTemporaryKind::UnnamedWherePossible, wait) {}
    ~TAtomicFileWriter();
    TAtomicFileWriter(const TAtomicFileWriter &) = delete;
    TAtomicFileWriter &operator=(const TAtomicFileWriter &) = delete;

    void Write(std::string_view bytes);
    void Commit();

  private:
    void OpenInPlace(bool ordinaryFile);
    void WaitUntilWritable();
    void OpenTemporary(TTemporaryKind kind);
    void OpenNamedTemporary();
    void GiveTheEarlierFilesAttributes();
    void LinkUnnamedOverTarget();
    void RenameNamedOverTarget();
    void ForgetNamedTemporary();
    void StartWritingToDisk();

    std::string path_;           // as the caller named it, for the error text
    std::string target_;         // the name replaced (symbolic links followed), or the special file
    std::string temporaryPath_;  // of a named temporary file; empty once renamed or never created
    int cleanupSlot_ = -1;       // where the signal handlers find temporaryPath_
    int descriptor_ = -1;
    TSpecialFileWait wait_;
    bool inPlace_ = false;
    bool unnamed_ = false;
    bool targetExists_ = false;
    unsigned targetMode_ = 0;
    unsigned targetOwner_ = 0;
    unsigned targetGroup_ = 0;
    int64_t written_ = 0;  // bytes written so far
    std::unique_ptr<TDiskWriteStarter> diskWrites_;
};
