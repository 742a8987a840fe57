// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Letter case of project-file keys. Keys are compared without regard to letter case, as the program
// always compared them: Latin, Greek and Cyrillic capitals fold to their small letters; every other
// character, the sign "№" included, stays as it is.
#include <string>
#include <string_view>

// The UTF-8 text with its capitals folded; bytes that are not valid UTF-8 are kept unchanged.
std::string FoldKeyCase(std::string_view utf8);
