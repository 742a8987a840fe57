// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system's text of an error number (strerror) in the language of the user's locale (LC_ALL,
// LC_MESSAGES, LANG), as the system's own programs give it, and in UTF-8 whatever the locale's
// character set, since every text of the program is UTF-8. English where the locale is not installed
// or the system has no messages in its language. Touches no locale setting of the process.
#include <string>

std::string SystemErrorText(int error);
