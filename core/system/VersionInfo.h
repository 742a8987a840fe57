// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program file's own version information. The executable carries a version block in its ELF
// section ".trobix_version" (put there by resources/VersionBlock.cmake); it is read from the file on
// disk, so that what the About window shows is what the file says.
//
// Layout of the block: a sequence of NUL-terminated strings,
//   "VS_VERSION_INFO", "StringFileInfo",
//   then string tables, each: its name (e.g. "040904E4"), then key/value pairs, then an empty key;
//   the block ends with an empty table name (or with the section).
// For example: "VS_VERSION_INFO\0StringFileInfo\0040904E4\0FileVersion\01.0.1.85\0\0\0".
#include <optional>
#include <string>
#include <string_view>

inline constexpr const char *kVersionSectionName = ".trobix_version";
inline constexpr const char *kVersionStringTable = "040904E4";  // U.S. English, code page 1252

// "FileVersion" of the string table "040904E4" in the program file; "" when the file, the section,
// the table or the value is missing, or the file is not a readable ELF file.
std::string ReadFileVersion(const std::string &programPath);

// The bytes of the named section of an ELF file image (32 or 64 bits, either byte order).
std::optional<std::string> ElfSection(std::string_view image, std::string_view sectionName);

// A value of a string table of a version block; nullopt when the block, the table or the key is
// missing or malformed.
std::optional<std::string> VersionBlockValue(std::string_view block, std::string_view table,
                                             std::string_view key);
