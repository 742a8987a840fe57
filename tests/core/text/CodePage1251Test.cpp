// SPDX-License-Identifier: GPL-3.0-or-later
// Conversion between UTF-8 and the Windows-1251 code page of the project and report files.
#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>

#include "core/text/CodePage1251.h"

namespace {

TEST(CodePage1251, RussianTextRoundTrips) {
    const std::string text = "Передаточное отношение Ёё № «1» — 5 €";
    const std::string bytes = Utf8ToCp1251(text);
    EXPECT_EQ(bytes.substr(0, 6), "\xCF\xE5\xF0\xE5\xE4\xE0");
    // One byte for each of the 37 characters, though the UTF-8 text is longer: a Cyrillic letter
    // takes two bytes there, № and € three.
    EXPECT_EQ(bytes.size(), 37u);
    EXPECT_EQ(Cp1251ToUtf8(bytes), text);
}

// The letters from А to я fill 0xC0 to 0xFF without a gap, but Ё and ё lie apart at 0xA8 and 0xB8,
// so one fixed offset cannot cover the alphabet.
TEST(CodePage1251, LettersAtTheEdgesOfTheAlphabet) {
    EXPECT_EQ(Utf8ToCp1251("АЯаяЁё"), "\xC0\xDF\xE0\xFF\xA8\xB8");
    EXPECT_EQ(Cp1251ToUtf8("\xC0\xDF\xE0\xFF\xA8\xB8"), "АЯаяЁё");
}

TEST(CodePage1251, AsciiIsUnchanged) {
    std::string ascii;
    // Starts at 0, so the text begins with a NUL byte and must be converted by its length, not up
    // to a terminator.
    for (int c = 0; c < 0x80; ++c) {
        ascii += static_cast<char>(c);
    }
    EXPECT_EQ(Utf8ToCp1251(ascii), ascii);
    EXPECT_EQ(Cp1251ToUtf8(ascii), ascii);
}

// Includes 0x98, which has no character of its own: it too must become valid UTF-8 that leads back
// to the same byte.
TEST(CodePage1251, EveryByteRoundTrips) {
    for (int byte = 0; byte < 256; ++byte) {
        const std::string single(1, static_cast<char>(byte));
        const std::string utf8 = Cp1251ToUtf8(single);
        EXPECT_TRUE(IsValidUtf8(utf8)) << "byte " << byte;
        EXPECT_EQ(Utf8ToCp1251(utf8), single) << "byte " << byte;
    }
}

// Converts one byte with iconv as an independent reference. The result is empty both when the
// converter cannot be opened and when it rejects the byte.
std::optional<std::string> SystemCp1251ToUtf8(char byte) {
    iconv_t converter = iconv_open("UTF-8", "CP1251");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    char input[1] = {byte};
    char output[8] = {};
    char *in = input;
    char *out = output;
    size_t inLeft = 1;
    size_t outLeft = sizeof(output);
    const size_t done = iconv(converter, &in, &inLeft, &out, &outLeft);
    // Closed before the result is examined, so that the failing return below does not leak the
    // converter.
    iconv_close(converter);
    if (done == static_cast<size_t>(-1)) {
        return std::nullopt;
    }
    // iconv lowers outLeft by what it wrote: a two-byte letter leaves 6 of 8, which gives a length
    // of 2.
    return std::string(output, sizeof(output) - outLeft);
}

// Byte 0x98 has no character in the code page; every other byte matches the system's table.
TEST(CodePage1251, MatchesTheSystemConverter) {
    // The letter A converts in any working converter, so an empty result here means that there is
    // none to compare with.
    if (!SystemCp1251ToUtf8('A')) {
        GTEST_SKIP() << "the system has no CP1251 converter";
    }
    for (int byte = 0x80; byte < 256; ++byte) {
        if (byte == 0x98) {
            continue;
        }
        const std::optional<std::string> system = SystemCp1251ToUtf8(static_cast<char>(byte));
        ASSERT_TRUE(system) << "byte " << byte;
        EXPECT_EQ(Cp1251ToUtf8(std::string(1, static_cast<char>(byte))), *system) << "byte " << byte;
    }
}

struct TUnmappableCase {
    const char *utf8;
    const char *cp1251;
};

// A well-formed character that the code page lacks gives one mark, however many bytes it has: the
// emoji's four become one. A malformed sequence gives one mark per bad byte, and decoding resumes
// at the next byte, so the A after a lone 0xD0 survives.
const TUnmappableCase kUnmappableCases[] = {
    {"日本", "??"},
    {"a😀b", "a?b"},
    {"ä", "?"},
    {"\xFF", "?"},
    {"x\x80y", "x?y"},
    {"\xC0\xAF", "??"},            // overlong '/'
    {"\xE0\x80\xAF", "???"},       // overlong '/'
    {"\xED\xA0\x80", "???"},       // surrogate
    {"\xF4\x90\x80\x80", "????"},  // beyond U+10FFFF
    {"\xE2\x82", "??"},            // cut short
    {"\xD0", "?"},                 // cut short
    {"\xD0\x41", "?A"},
};

TEST(CodePage1251, UnmappableAndInvalidInputBecomesQuestionMarks) {
    for (const TUnmappableCase &unmappable : kUnmappableCases) {
        EXPECT_EQ(Utf8ToCp1251(unmappable.utf8), unmappable.cp1251) << unmappable.utf8;
    }
}

struct TValidityCase {
    const char *bytes;
    bool valid;
};

// The valid rows reach the last code point, U+10FFFF, as F4 8F BF BF; the next one, F4 90 80 80,
// is refused. C1 BF is an overlong form of 0x7F, and ED BF BF is the surrogate U+DFFF.
const TValidityCase kValidityCases[] = {
    {"", true},
    {"plain", true},
    {"Привет", true},
    {"€😀\xF4\x8F\xBF\xBF", true},
    {"\xEF\xBB\xBF", true},
    {"\xCF\xF0\xE8", false},  // Windows-1251 bytes
    {"\xC0\xAF", false},
    {"\xC1\xBF", false},
    {"\xED\xBF\xBF", false},
    {"\xF4\x90\x80\x80", false},
    {"\xF5\x80\x80\x80", false},
    {"\x80", false},
    {"\xE2\x82", false},
    {"ok\xD0", false},
};

TEST(IsValidUtf8, AcceptsOnlyWellFormedSequences) {
    for (const TValidityCase &validity : kValidityCases) {
        EXPECT_EQ(IsValidUtf8(validity.bytes), validity.valid) << validity.bytes;
    }
}

}  // namespace
