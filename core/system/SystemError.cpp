// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/system/SystemError.h"

#include <locale.h>
#include <string.h>

namespace {

constexpr locale_t kNoLocale = static_cast<locale_t>(nullptr);

// The messages of the environment's locale with the character classes of C.UTF-8, so that the
// messages come in UTF-8; nothing when either is missing.
locale_t UserMessagesInUtf8() {
    const locale_t messages = newlocale(LC_MESSAGES_MASK, "", kNoLocale);
    if (messages == kNoLocale) return kNoLocale;
    const locale_t inUtf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", messages);
    if (inUtf8 == kNoLocale) freelocale(messages);
    return inUtf8;
}

}  // namespace

// The locale is made afresh for every text: errors are rare, and a change of the environment (a
// test's) takes effect at once.
std::string SystemErrorText(int error) {
    locale_t locale = UserMessagesInUtf8();
    if (locale == kNoLocale) locale = newlocale(LC_ALL_MASK, "C", kNoLocale);
    if (locale == kNoLocale) return "Error " + std::to_string(error);  // no memory even for that
    std::string text = strerror_l(error, locale);
    freelocale(locale);
    return text;
}
