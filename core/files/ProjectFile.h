// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The project file: name=value lines in Windows-1251, CR LF after every line, keys in a fixed order
// ("Sch№" with the sign as the byte 0xB9). Reading accepts Windows-1251 and UTF-8 (a file that is
// valid UTF-8 is read as UTF-8), keys without regard to letter case, the first of several lines with
// one key, any order and foreign lines; line ends CR LF, CR or LF.
//
// Loading applies the keys one by one to the task model through IProjectControls, so that each
// step's handlers run before the next key is read; the keys come from the table of inputs.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/task/ProjectControls.h"

// The bytes of a project file.
std::string FormatProject(const TProjectValues &values);

// SaveProject: writes the file atomically (the earlier file stays whole on failure).
void SaveProject(const std::string &path, const TProjectValues &values);

// The lines of a read project file, decoded to UTF-8.
class TProjectLines {
  public:
    static TProjectLines FromBytes(const std::string &bytes);
    // Value of the first line whose key (the text before its first "=") equals key, ignoring
    // letter case; nullopt when no line has it.
    std::optional<std::string> Find(const std::string &key) const;

  private:
    std::vector<std::string> lines_;
};

// The loader's steps in order; a missing key or a value that is not an integer throws the integer
// conversion error (the keys before it stay applied). A missing "i" empties the ratio field. The
// decimal inputs after the fifteen keys take their start values when missing; a value of theirs
// that is no number throws the floating-point conversion error.
void ApplyProject(const TProjectLines &lines, IProjectControls &controls);

// A project file has 18 short lines; a file this large is not one and is refused unread.
inline constexpr size_t kLargestProjectFile = size_t{1} << 20;

// The bytes of a project file, for a loader that applies them itself: the file error when it cannot
// be read, is not an ordinary file or is larger than kLargestProjectFile.
std::string ReadProjectFile(const std::string &path);

// LoadProject: reads the file (the file error when it cannot be read, nothing applied), then applies.
// Only an ordinary file of at most kLargestProjectFile bytes is read.
void LoadProject(const std::string &path, IProjectControls &controls);
