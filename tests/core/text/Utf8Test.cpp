// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one UTF-8 decoder and encoder, against the system's converter on every character.
#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>

#include "core/text/Utf8.h"

namespace {

// The system's UTF-8 of every Unicode scalar value, in one conversion from UTF-32.
std::optional<std::string> SystemUtf8OfEveryCharacter(std::u32string &characters) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // The range D800 to DFFF holds surrogates, which are not scalar values and have no UTF-8
        // form; one of them would make the whole conversion fail.
        if (c < 0xD800 || c > 0xDFFF) characters += c;
    }
    iconv_t converter = iconv_open("UTF-8", "UTF-32LE");
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    // Four bytes is the longest UTF-8 form, so the output cannot run out of room; the unused tail
    // is cut off after the conversion.
    std::string output(characters.size() * 4, '\0');
    char *in = reinterpret_cast<char *>(characters.data());
    char *out = output.data();
    size_t inLeft = characters.size() * sizeof(char32_t);
    size_t outLeft = output.size();
    const size_t done = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    if (done == static_cast<size_t>(-1) || inLeft != 0) return std::nullopt;
    output.resize(output.size() - outLeft);
    return output;
}

TEST(Utf8, EveryCharacterIsEncodedAndDecodedAsTheSystemDoes) {
    std::u32string characters;
    const std::optional<std::string> system = SystemUtf8OfEveryCharacter(characters);
    if (!system) GTEST_SKIP() << "the system has no UTF-32 converter";
    std::string encoded;
    for (const char32_t c : characters) AppendUtf8(encoded, c);
    // A plain comparison keeps a failure from printing both strings, each over four million bytes
    // long.
    ASSERT_TRUE(encoded == *system);
    size_t at = 0;
    for (const char32_t c : characters) {
        const std::optional<TUtf8Character> decoded = DecodeUtf8At(encoded, at);
        ASSERT_TRUE(decoded) << "U+" << std::hex << static_cast<unsigned>(c);
        ASSERT_EQ(decoded->character, c);
        // The decoder's own length leads to the next character, so a wrong length would misplace
        // every later read; the end position is checked after the loop.
        at += decoded->length;
    }
    EXPECT_EQ(at, encoded.size());
}

struct TMalformedCase {
    const char *name;
    std::string bytes;
};

// Each entry breaks one rule. C1 81 would give 0x41 and E0 80 AF would give 0x2F, both of which
// fit in one byte; ED A0 80 would give U+D800, and F4 90 80 80 would give 0x110000.
const TMalformedCase kMalformedCases[] = {
    {"continuation", "\x80"},
    {"overlong two bytes", "\xC1\x81"},
    {"overlong three bytes", "\xE0\x80\xAF"},
    {"overlong four bytes", "\xF0\x80\x80\xAF"},
    {"surrogate", "\xED\xA0\x80"},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80"},
    {"lead F5", "\xF5\x80\x80\x80"},
    {"cut short", "\xE2\x82"},
    {"no continuation", "\xD0\x41"},
    {"byte FF", "\xFF"},
};

TEST(Utf8, MalformedBytesAreNoCharacter) {
    for (const TMalformedCase &malformed : kMalformedCases) {
        EXPECT_FALSE(DecodeUtf8At(malformed.bytes, 0)) << malformed.name;
    }
}

}  // namespace
