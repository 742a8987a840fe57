// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/CodePage1251.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>

#include "core/text/Utf8.h"

namespace {

// The characters of bytes 0x80 to 0xBF; bytes 0xC0 to 0xFF are U+0410 to U+044F in order. Byte 0x98
// has no character in the code page; it is carried as U+0098 so that such a byte survives a round trip.
constexpr char32_t kUpperHalf[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// From this byte on, letters and bytes run in step, so both directions use an offset instead of
// the table; Ж, U+0416, is six past А and therefore byte 0xC6.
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
    // The two returns above leave 0x80 to 0xBF, so the index stays within 0 to 63.
    return kUpperHalf[byte - 0x80];
}

char ByteOfCharacter(char32_t character) {
    if (character < 0x80) {
        return static_cast<char>(character);
    }
    if (character >= kFirstCyrillicLetter && character <= kLastCyrillicLetter) {
        return static_cast<char>(kFirstCyrillicByte + (character - kFirstCyrillicLetter));
    }
    // Ё and ё lie outside the А to я run and are found here: ё, U+0451, is entry 56 and gives byte
    // 0xB8.
    const auto found = std::ranges::find(kUpperHalf, character);
    return found != std::end(kUpperHalf) ? static_cast<char>(0x80 + (found - std::begin(kUpperHalf))) : '?';
}

}  // namespace

std::string Utf8ToCp1251(std::string_view utf8) {
    std::string result;
    // Enough for any input, as a character of one to four bytes becomes one byte.
    result.reserve(utf8.size());
    size_t at = 0;
    while (at < utf8.size()) {
        const std::optional<TUtf8Character> decoded = DecodeUtf8At(utf8, at);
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

// Every byte has a character and no two share one, so Utf8ToCp1251 turns the result back into the
// same bytes.
std::string Cp1251ToUtf8(std::string_view cp1251) {
    std::string result;
    // Only an estimate: № takes three bytes, and the string grows if needed.
    result.reserve(cp1251.size() * 2);
    for (const char byte : cp1251) {
        AppendUtf8(result, CharacterOfByte(static_cast<unsigned char>(byte)));
    }
    return result;
}

// Empty input is valid. True does not promise a lossless Utf8ToCp1251, since a well-formed
// character may have no byte there.
bool IsValidUtf8(std::string_view bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
        const std::optional<TUtf8Character> decoded = DecodeUtf8At(bytes, at);
        if (!decoded) {
            return false;
        }
        at += decoded->length;
    }
    return true;
}
