// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole-file reading and atomic replacement. Both throw TrobixError with a text that names the path
// and the system's reason:
//   Cannot open file "<path>". <reason>
//   Cannot create file "<path>". <reason>
#include <string>
#include <string_view>

std::string ReadWholeFile(const std::string &path);

// Writes the bytes to a temporary file beside the target, flushes it to disk, gives it the target's
// permissions (or the usual ones for a new file) and renames it over the target. On any failure the
// temporary file is removed and the earlier file stays whole.
void WriteFileAtomically(const std::string &path, std::string_view bytes);

// The same replacement for a file written in parts, so that a large file need not be held whole in
// memory: Write appends to the temporary file, Commit makes it the target. A writer destroyed
// without Commit (an error on the way) removes the temporary file and leaves the target as it was.
class TAtomicFileWriter {
  public:
    explicit TAtomicFileWriter(const std::string &path);
    ~TAtomicFileWriter();
    TAtomicFileWriter(const TAtomicFileWriter &) = delete;
    TAtomicFileWriter &operator=(const TAtomicFileWriter &) = delete;

    void Write(std::string_view bytes);
    void Commit();

  private:
    std::string path_;           // as the caller named it, for the error text
    std::string target_;         // the file replaced (a symbolic link followed)
    std::string temporaryPath_;  // empty once renamed or never created
    int descriptor_ = -1;
};
