// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// UTF-8, the encoding of every text of the program: the one decoder that every reader of UTF-8 bytes
// calls (the code page's check and conversion, the keys' letter case, the PDF's glyphs) and the
// encoder. Only well-formed characters are decoded: an overlong form, a surrogate or a value above
// U+10FFFF is no character, so that each caller treats such bytes as its own rule says. Inline, since
// the PDF writer decodes every character of a long table.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct TUtf8Character {
    char32_t character;
    size_t length;  // in bytes, 1 to 4
};

// The well-formed UTF-8 character at `at` (which is inside the bytes), or nothing when the bytes
// there are not one.
inline std::optional<TUtf8Character> DecodeUtf8At(std::string_view bytes, size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) return TUtf8Character{lead, 1};
    struct TSequenceForm {
        size_t length;
        char32_t leadBits;
        char32_t lowest;  // smaller values in this length are overlong
    };
    TSequenceForm form{};
    if (lead >= 0xC2 && lead <= 0xDF) {
        form = {2, lead & 0x1Fu, 0x80};
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        form = {3, lead & 0x0Fu, 0x800};
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        form = {4, lead & 0x07u, 0x10000};
    } else {
        return std::nullopt;
    }
    if (bytes.size() - at < form.length) return std::nullopt;
    char32_t character = form.leadBits;
    for (size_t k = 1; k < form.length; ++k) {
        const auto continuation = static_cast<unsigned char>(bytes[at + k]);
        if ((continuation & 0xC0) != 0x80) return std::nullopt;
        character = character << 6 | (continuation & 0x3F);
    }
    const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
    if (character < form.lowest || character > 0x10FFFF || surrogate) return std::nullopt;
    return TUtf8Character{character, form.length};
}

// Appends a character (at most U+10FFFF) in UTF-8.
inline void AppendUtf8(std::string &text, char32_t character) {
    if (character < 0x80) {
        text += static_cast<char>(character);
    } else if (character < 0x800) {
        text += static_cast<char>(0xC0 | character >> 6);
        text += static_cast<char>(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        text += static_cast<char>(0xE0 | character >> 12);
        text += static_cast<char>(0x80 | (character >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | character >> 18);
        text += static_cast<char>(0x80 | (character >> 12 & 0x3F));
        text += static_cast<char>(0x80 | (character >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (character & 0x3F));
    }
}
