// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/KeyCase.h"

#include <optional>

#include "core/text/Utf8.h"

namespace {

bool IsEven(char32_t c) { return c % 2 == 0; }

char32_t ToSmall(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;     // Latin-1, without the sign ×
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;  // Greek
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;                // Ѐ..Џ
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;                // А..Я
    // The rest of the Cyrillic block pairs a capital with the small letter after it.
    if (((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F)) && IsEven(c))
        return c + 1;
    if (c >= 0x4C1 && c <= 0x4CE && !IsEven(c)) return c + 1;
    if (c == 0x4C0) return 0x4CF;
    return c;
}

}  // namespace

std::string FoldKeyCase(std::string_view utf8) {
    std::string folded;
    folded.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        const std::optional<TUtf8Character> decoded = DecodeUtf8At(utf8, pos);
        if (!decoded) {
            folded += utf8[pos++];
            continue;
        }
        AppendUtf8(folded, ToSmall(decoded->character));
        pos += decoded->length;
    }
    return folded;
}
