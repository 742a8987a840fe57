// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/CodePage1251.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>

namespace {

// The characters of bytes 0x80 to 0xBF; bytes 0xC0 to 0xFF are U+0410 to U+044F in order. Byte 0x98
// has no character in the code page; it is carried as U+0098 so that such a byte survives a round trip.
constexpr char32_t kUpperHalf[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

constexpr unsigned char kFirstCyrillicByte = 0xC0;
constexpr char32_t kFirstCyrillicLetter = 0x0410;  // А
constexpr char32_t kLastCyrillicLetter = 0x044F;   // я

char32_t CharacterOfByte(unsigned char byte) {
    if (byte < 0x80) {
        return byte;
    }
    if (byte >= kFirstCyrillicByte) {
        return kFirstCyrillicLetter + (byte - kFirstCyrillicByte);
    }
    return kUpperHalf[byte - 0x80];
}

char ByteOfCharacter(char32_t character) {
    if (character < 0x80) {
        return static_cast<char>(character);
    }
    if (character >= kFirstCyrillicLetter && character <= kLastCyrillicLetter) {
        return static_cast<char>(kFirstCyrillicByte + (character - kFirstCyrillicLetter));
    }
    const auto found = std::ranges::find(kUpperHalf, character);
    return found != std::end(kUpperHalf) ? static_cast<char>(0x80 + (found - std::begin(kUpperHalf))) : '?';
}

void AppendUtf8(std::string &text, char32_t character) {
    if (character < 0x80) {
        text += static_cast<char>(character);
    } else if (character < 0x800) {
        text += static_cast<char>(0xC0 | character >> 6);
        text += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | character >> 12);
        text += static_cast<char>(0x80 | (character >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (character & 0x3F));
    }
}

struct TDecoded {
    char32_t character;
    size_t length;
};

// The well-formed UTF-8 character at `at` (no overlong forms, no surrogates, at most U+10FFFF), or
// nothing when the bytes there are not one.
std::optional<TDecoded> DecodeUtf8(std::string_view bytes, size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) {
        return TDecoded{lead, 1};
    }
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
    const size_t length = form.length;
    char32_t character = form.leadBits;
    if (bytes.size() - at < length) {
        return std::nullopt;
    }
    for (size_t k = 1; k < length; ++k) {
        const auto continuation = static_cast<unsigned char>(bytes[at + k]);
        if ((continuation & 0xC0) != 0x80) {
            return std::nullopt;
        }
        character = character << 6 | (continuation & 0x3F);
    }
    const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
    if (character < form.lowest || character > 0x10FFFF || surrogate) {
        return std::nullopt;
    }
    return TDecoded{character, length};
}

}  // namespace

std::string Utf8ToCp1251(std::string_view utf8) {
    std::string result;
    result.reserve(utf8.size());
    size_t at = 0;
    while (at < utf8.size()) {
        const std::optional<TDecoded> decoded = DecodeUtf8(utf8, at);
        if (decoded) {
            result += ByteOfCharacter(decoded->character);
            at += decoded->length;
        } else {
            result += '?';
            ++at;
        }
    }
    return result;
}

std::string Cp1251ToUtf8(std::string_view cp1251) {
    std::string result;
    result.reserve(cp1251.size() * 2);
    for (const char byte : cp1251) {
        AppendUtf8(result, CharacterOfByte(static_cast<unsigned char>(byte)));
    }
    return result;
}

bool IsValidUtf8(std::string_view bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
        const std::optional<TDecoded> decoded = DecodeUtf8(bytes, at);
        if (!decoded) {
            return false;
        }
        at += decoded->length;
    }
    return true;
}
