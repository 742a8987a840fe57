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
