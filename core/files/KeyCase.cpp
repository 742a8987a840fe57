// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/KeyCase.h"

#include <cstdint>

namespace {

struct TDecoded {
    char32_t codePoint;
    size_t length;  // 0: not a valid sequence
};

TDecoded DecodeAt(std::string_view text, size_t pos) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[pos + k]); };
    const uint8_t lead = byte(0);
    size_t length = 0;
    char32_t codePoint = 0;
    if (lead < 0x80) return {lead, 1};
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return {0, 0};
    }
    if (pos + length > text.size()) return {0, 0};
    for (size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return {0, 0};
        codePoint = (codePoint << 6) | (byte(k) & 0x3F);
    }
    return {codePoint, length};
}

void Encode(char32_t codePoint, std::string &out) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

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
        const TDecoded decoded = DecodeAt(utf8, pos);
        if (decoded.length == 0) {
            folded += utf8[pos++];
            continue;
        }
        Encode(ToSmall(decoded.codePoint), folded);
        pos += decoded.length;
    }
    return folded;
}
