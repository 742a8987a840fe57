// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Windows-1251 code page, in which the program's project and report files are written.
#include <string>
#include <string_view>

// UTF-8 to Windows-1251; a character without a Windows-1251 form becomes '?'. Invalid UTF-8 bytes
// become '?' too.
std::string Utf8ToCp1251(std::string_view utf8);
std::string Cp1251ToUtf8(std::string_view cp1251);
bool IsValidUtf8(std::string_view bytes);
