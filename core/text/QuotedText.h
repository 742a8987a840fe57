// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Input text shown inside the program's messages. A message may go to a terminal, and a value may
// come from any file: the control characters of the text are shown as escapes (\t, \n, \r, and
// \x00, \x1B, \u009B and the like), so that none of them acts on the terminal or ends the text early, and a
// long value is cut, so that a message stays a message. Ordinary short texts come out unchanged.
#include <cstddef>
#include <string>
#include <string_view>

// The most characters of a value that a message quotes; more are cut and "…" follows.
inline constexpr size_t kLongestQuotedValue = 64;

// The text with its control characters escaped.
std::string EscapedControlCharacters(std::string_view text);

// The text as a message quotes a value: escaped, and cut after kLongestQuotedValue characters.
std::string QuotedValue(std::string_view text);
