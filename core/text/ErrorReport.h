// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text of the general error report: the error's text with a full stop added when its last
// character sorts after "." in character order: a letter or a digit, but also '/', ':', '?' and the
// like, and any non-ASCII character (every byte of its UTF-8 form is above 0x7F). An empty text stays
// empty.
#include <string>
#include <string_view>

std::string WithFullStop(std::string_view text);
