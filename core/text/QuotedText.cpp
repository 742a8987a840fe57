// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/QuotedText.h"

#include <array>
#include <cstdio>

namespace {

// The C0 controls and DEL as bytes; the C1 controls (U+0080 to U+009F) as their UTF-8 form C2 xx.
bool IsControlByte(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }
bool IsC1Control(std::string_view text, size_t at) {
    return at + 1 < text.size() && static_cast<unsigned char>(text[at]) == 0xC2 &&
           static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
           static_cast<unsigned char>(text[at + 1]) <= 0x9F;
}

void AppendEscape(std::string &out, unsigned char byte) {
    switch (byte) {
        case '\t':
            out += "\\t";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        default:
            break;
    }
    std::array<char, 8> hex{};
    std::snprintf(hex.data(), hex.size(), "\\x%02X", byte);
    out += hex.data();
}

void AppendC1Escape(std::string &out, unsigned char second) {
    std::array<char, 8> hex{};
    std::snprintf(hex.data(), hex.size(), "\\u%04X", second);
    out += hex.data();
}

bool IsContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Appends the character at `at` (one UTF-8 sequence, or one byte of an invalid one), escaped where it
// is a control character; returns the position after it.
size_t AppendCharacter(std::string &out, std::string_view text, size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (IsControlByte(byte)) {
        AppendEscape(out, byte);
        return at + 1;
    }
    if (IsC1Control(text, at)) {
        AppendC1Escape(out, static_cast<unsigned char>(text[at + 1]));
        return at + 2;
    }
    size_t end = at + 1;
    if (byte >= 0xC0) {
        while (end < text.size() && end - at < 4 && IsContinuationByte(text[end])) ++end;
    }
    out.append(text.substr(at, end - at));
    return end;
}

}  // namespace

std::string EscapedControlCharacters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) at = AppendCharacter(out, text, at);
    return out;
}

std::string QuotedValue(std::string_view text) {
    std::string out;
    size_t at = 0;
    for (size_t characters = 0; at < text.size() && characters < kLongestQuotedValue; ++characters) {
        at = AppendCharacter(out, text, at);
    }
    if (at < text.size()) out += "…";
    return out;
}
