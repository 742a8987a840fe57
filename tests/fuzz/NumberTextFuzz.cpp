// SPDX-License-Identifier: GPL-3.0-or-later
// The number conversions on any text, against a plain reading of their rules: the integer and float
// texts accepted and their values, the error texts, and the general format read back.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <regex>
#include <string>

#include "core/text/NumberText.h"
#include "core/text/QuotedText.h"
#include "core/text/TrobixError.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

// The reference's regular expressions recurse on the text: longer texts are only quoted.
constexpr size_t kLongestCheckedText = 512;

// Leading spaces, a sign, decimal digits and nothing else, within 32 bits.
std::optional<int32_t> ReferenceInteger(const std::string &text) {
    static const std::regex integer("^ *[+-]?[0-9]+$");
    if (!std::regex_match(text, integer)) return std::nullopt;
    const size_t digits = text.find_first_of("0123456789");
    const size_t significant = text.find_first_not_of('0', digits);
    if (significant != std::string::npos && text.size() - significant > 10) return std::nullopt;
    const long long magnitude = significant == std::string::npos ? 0 : std::stoll(text.substr(significant));
    const long long value = text.find('-') != std::string::npos ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

// Spaces around, a sign, digits with one separator, an exponent; read in the C locale; finite.
std::optional<long double> ReferenceFloat(const std::string &text, char separator) {
    static const std::regex withFullStop("^ *([+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?) *$");
    static const std::regex withComma("^ *([+-]?([0-9]+,?[0-9]*|,[0-9]+)([eE][+-]?[0-9]+)?) *$");
    std::smatch match;
    if (!std::regex_match(text, match, separator == '.' ? withFullStop : withComma)) return std::nullopt;
    std::string number = match[1].str();
    if (const size_t at = number.find(separator); at != std::string::npos) number[at] = '.';
    const long double value = std::strtold(number.c_str(), nullptr);  // the process locale is "C" here
    if (std::isinf(value)) return std::nullopt;
    return value;
}

template <class Convert>
std::optional<std::string> ErrorOf(Convert convert) {
    try {
        convert();
    } catch (const TrobixError &error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

void CheckInteger(const std::string &text) {
    const std::optional<int32_t> expected = ReferenceInteger(text);
    int32_t value = 0;
    const std::optional<std::string> error = ErrorOf([&] { value = TextToInt(text); });
    FUZZ_CHECK(error.has_value() == !expected.has_value());
    if (expected) FUZZ_CHECK(value == *expected);
    if (error) FUZZ_CHECK(*error == "'" + QuotedValue(text) + "' is not a valid integer value");
}

void CheckFloat(const std::string &text, char separator) {
    const std::optional<long double> expected = ReferenceFloat(text, separator);
    long double value = 0;
    const std::optional<std::string> error = ErrorOf([&] { value = TextToFloat(text, separator); });
    FUZZ_CHECK(error.has_value() == !expected.has_value());
    if (expected) FUZZ_CHECK(value == *expected);
    if (error) FUZZ_CHECK(*error == "'" + QuotedValue(text) + "' is not a valid floating point value");
}

// No control character reaches a message.
void CheckQuote(const std::string &text) {
    for (const char c : QuotedValue(text)) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
}

// The general format reads back as the value rounded to 15 significant digits.
void CheckGeneralFormat(long double value, char separator) {
    if (!std::isfinite(value)) return;
    const std::string text = FloatToText(value, separator);
    char rounded[64];
    std::snprintf(rounded, sizeof rounded, "%.14Le", value);
    FUZZ_CHECK(TextToFloat(text, separator) == std::strtold(rounded, nullptr));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    CheckQuote(text);
    if (size > kLongestCheckedText) return 0;
    CheckInteger(text);
    CheckFloat(text, '.');
    CheckFloat(text, ',');
    if (size >= sizeof(double)) {
        double value = 0;
        std::memcpy(&value, data, sizeof value);
        CheckGeneralFormat(value, '.');
        CheckGeneralFormat(static_cast<float>(value), ',');
    }
    return 0;
}
