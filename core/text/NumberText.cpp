// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/NumberText.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "core/text/QuotedText.h"
#include "core/text/TrobixError.h"

namespace {

constexpr int kSignificantDigits = 15;
// Fixed notation while the value, rounded to 15 digits, has a decimal exponent in this range:
// 0.00001 <= |x| < 1e15.
constexpr int kLowestFixedExponent = -5;
constexpr int kHighestFixedExponent = 14;

// Languages whose usual decimal separator is a comma, for locales that are named but not installed.
constexpr std::string_view kCommaLanguages[] = {
    "af", "az", "be", "bg", "bs", "ca", "cs", "da", "de", "el", "es", "et", "eu", "fi", "fo",
    "fr", "gl", "hr", "hu", "hy", "id", "is", "it", "ka", "kk", "ky", "lt", "lv", "mk", "mn",
    "nb", "nl", "nn", "no", "pl", "pt", "ro", "ru", "sk", "sl", "sq", "sr", "sv", "tr", "uk"};

struct TDecimalDigits {
    std::string digits;  // significant digits without trailing zeros, the first one not zero
    int exponent = 0;    // the value is 0.d1d2d3... * 10^(exponent + 1), i.e. d1 is at 10^exponent
};

// The value rounded to 15 significant digits as printf rounds the exact binary value.
TDecimalDigits RoundedDigits(long double magnitude) {
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.*Le", kSignificantDigits - 1, magnitude);
    const std::string text(buffer.data());  // d.dddddddddddddde[+-]x
    const size_t exponentAt = text.find('e');
    TDecimalDigits result;
    result.digits = text.substr(0, 1) + text.substr(2, exponentAt - 2);
    result.exponent = std::atoi(text.c_str() + exponentAt + 1);
    result.digits.erase(result.digits.find_last_not_of('0') + 1);
    return result;
}

std::string FixedText(const TDecimalDigits &rounded, char decimalSeparator) {
    const int digitCount = static_cast<int>(rounded.digits.size());
    if (rounded.exponent < 0) {
        // Appended piece by piece, as in InSingleQuotes below.
        std::string text = "0";
        text += decimalSeparator;
        text.append(-rounded.exponent - 1, '0');
        return text + rounded.digits;
    }
    const int integerDigits = rounded.exponent + 1;
    if (digitCount <= integerDigits) {
        return rounded.digits + std::string(integerDigits - digitCount, '0');
    }
    return rounded.digits.substr(0, integerDigits) + decimalSeparator + rounded.digits.substr(integerDigits);
}

std::string ScientificText(const TDecimalDigits &rounded, char decimalSeparator) {
    std::string text = rounded.digits.substr(0, 1);
    if (rounded.digits.size() > 1) {
        text += decimalSeparator + rounded.digits.substr(1);
    }
    text += 'E';
    if (rounded.exponent < 0) {
        text += '-';
    }
    return text + std::to_string(std::abs(rounded.exponent));
}

// Appended piece by piece: prepending to a temporary string, as "'" + QuotedValue(text) would,
// makes GCC 12 warn falsely of overlapping copies (-Wrestrict) in an optimised build.
std::string InSingleQuotes(std::string_view text) {
    std::string quoted = "'";
    quoted += text;
    quoted += '\'';
    return quoted;
}

// The platform's conversions skip spaces only: a tab, like any other control character, is not a blank.
bool IsBlank(char c) { return c == ' '; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t SkipDigits(std::string_view text, size_t at) {
    while (at < text.size() && IsDigit(text[at])) {
        ++at;
    }
    return at;
}

// The number part of a float text in the C form (separator '.'), or empty when the text is not one.
std::string CanonicalFloatText(std::string_view text, char decimalSeparator) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    const std::string_view number = text.substr(begin, end - begin);
    size_t at = 0;
    if (at < number.size() && (number[at] == '+' || number[at] == '-')) {
        ++at;
    }
    const size_t integerEnd = SkipDigits(number, at);
    size_t mantissaEnd = integerEnd;
    if (mantissaEnd < number.size() && number[mantissaEnd] == decimalSeparator) {
        mantissaEnd = SkipDigits(number, mantissaEnd + 1);
    }
    const bool hasDigits = integerEnd > at || mantissaEnd > integerEnd + 1;
    if (!hasDigits) {
        return {};
    }
    size_t numberEnd = mantissaEnd;
    if (numberEnd < number.size() && (number[numberEnd] == 'E' || number[numberEnd] == 'e')) {
        size_t exponentAt = numberEnd + 1;
        if (exponentAt < number.size() && (number[exponentAt] == '+' || number[exponentAt] == '-')) {
            ++exponentAt;
        }
        numberEnd = SkipDigits(number, exponentAt);
        if (numberEnd == exponentAt) {
            return {};
        }
    }
    if (numberEnd != number.size()) {
        return {};
    }
    std::string canonical(number);
    if (integerEnd < canonical.size() && canonical[integerEnd] == decimalSeparator) {
        canonical[integerEnd] = '.';
    }
    return canonical;
}

// The "C" numeric locale, for conversions that must not depend on the process locale.
locale_t CNumericLocale() {
    static const locale_t locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

std::string_view LocaleNameFromEnvironment() {
    for (const char *variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char *value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0') {
            return value;
        }
    }
    return {};
}

bool IsPlainCLocale(std::string_view name) {
    return name == "C" || name == "POSIX" || name.starts_with("C.") || name.starts_with("C@");
}

// The radix character of an installed locale, or 0 when the locale is not installed or its radix is
// not a single ASCII character.
char InstalledRadix(const std::string &name) {
    const locale_t locale = newlocale(LC_NUMERIC_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) {
        return 0;
    }
    const std::string radix = nl_langinfo_l(RADIXCHAR, locale);
    freelocale(locale);
    return radix.size() == 1 && static_cast<unsigned char>(radix[0]) < 0x80 ? radix[0] : 0;
}

char RadixOfLanguage(std::string_view localeName) {
    const std::string_view language = localeName.substr(0, localeName.find_first_of("_.@"));
    return std::ranges::find(kCommaLanguages, language) != std::end(kCommaLanguages) ? ',' : '.';
}

}  // namespace

char DecimalSeparatorFromEnvironment() {
    const std::string_view name = LocaleNameFromEnvironment();
    if (name.empty() || IsPlainCLocale(name)) {
        return '.';
    }
    const char installed = InstalledRadix(std::string(name));
    return installed != 0 ? installed : RadixOfLanguage(name);
}

std::string FloatToText(long double value, char decimalSeparator) {
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    if (value == 0) {
        return "0";
    }
    const TDecimalDigits rounded = RoundedDigits(std::fabs(value));
    const bool fixed = rounded.exponent >= kLowestFixedExponent && rounded.exponent <= kHighestFixedExponent;
    const std::string magnitude =
        fixed ? FixedText(rounded, decimalSeparator) : ScientificText(rounded, decimalSeparator);
    return value < 0 ? "-" + magnitude : magnitude;
}

namespace {

// 10^d = 2^d * 5^d: the 53 bits of a double's significand times 5^d (at most 10 bits for d <= 4) fit
// 64 bits, so the double's exact value times 10^d is a whole number times a power of two.
constexpr std::array<uint64_t, 5> kFivePowers{1, 5, 25, 125, 625};
// Below this magnitude the scaled value is a whole number of at most 17 digits, well inside int64.
constexpr double kLargestExactlyScaled = 1e12;

// The exact value of a finite, non-negative double below kLargestExactlyScaled times 10^decimals,
// rounded to a whole number, ties to the even one: the rounding of the library's fixed notation,
// in integers.
int64_t ScaledAndRounded(double magnitude, int decimals) {
    const auto bits = std::bit_cast<uint64_t>(magnitude);
    constexpr uint64_t kFractionBits = (uint64_t{1} << 52) - 1;
    const auto biasedExponent = static_cast<int>(bits >> 52);
    const uint64_t significand =
        biasedExponent == 0 ? bits & kFractionBits : (bits & kFractionBits) | (uint64_t{1} << 52);
    const int exponent =
        (biasedExponent == 0 ? 1 : biasedExponent) - 1075;  // magnitude = significand * 2^exponent
    const uint64_t product = significand * kFivePowers[static_cast<size_t>(decimals)];
    const int shift = -(exponent + decimals);  // scaled = product * 2^-shift
    if (shift <= 0) return static_cast<int64_t>(product << -shift);
    if (shift > 63) return 0;  // below 2^63 * 2^-64: less than a half
    const uint64_t whole = product >> shift;
    const uint64_t rest = product & ((uint64_t{1} << shift) - 1);
    const uint64_t half = uint64_t{1} << (shift - 1);
    const bool up = rest > half || (rest == half && (whole & 1) != 0);
    return static_cast<int64_t>(whole + (up ? 1 : 0));
}

constexpr std::array<uint64_t, 5> kTenPowers{1, 10, 100, 1000, 10000};

// The text of the scaled and rounded value with its decimals: a count known to the compiler turns
// the divisions into multiplications.
template <int kDecimals>
char *ScaledDigitsTo(char *out, uint64_t scaled, char decimalSeparator) {
    constexpr uint64_t kScale = kTenPowers[kDecimals];
    out = std::to_chars(out, out + kShortFixedDecimalsRoom, scaled / kScale).ptr;
    if constexpr (kDecimals > 0) {
        *out++ = decimalSeparator;
        uint64_t fraction = scaled % kScale;
        for (int k = kDecimals - 1; k >= 0; --k) {
            out[k] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        out += kDecimals;
    }
    return out;
}

}  // namespace

char *ShortFixedDecimalsTo(char *out, double value, int decimals, char decimalSeparator) {
    // The comparison is false for NaN.
    if (decimals < 0 || decimals >= static_cast<int>(kFivePowers.size()) ||
        !(std::fabs(value) < kLargestExactlyScaled))
        return nullptr;
    const auto scaled = static_cast<uint64_t>(ScaledAndRounded(std::fabs(value), decimals));
    // A negative value that rounds to zero shows as zero.
    if (value < 0 && scaled != 0) *out++ = '-';
    switch (decimals) {
        case 0:
            return ScaledDigitsTo<0>(out, scaled, decimalSeparator);
        case 1:
            return ScaledDigitsTo<1>(out, scaled, decimalSeparator);
        case 2:
            return ScaledDigitsTo<2>(out, scaled, decimalSeparator);
        case 3:
            return ScaledDigitsTo<3>(out, scaled, decimalSeparator);
        default:
            return ScaledDigitsTo<4>(out, scaled, decimalSeparator);
    }
}

std::optional<std::string_view> FixedDecimalsChars(double nearest, int decimals, char decimalSeparator,
                                                   TFixedDecimalsBuffer &buffer) {
    // The exact scaling writes a table's worth of figures far faster than to_chars, and to_chars far
    // faster than printf's long double path; the figures they write are computed values, for which
    // the double's rounding is the long double's.
    if (!std::isfinite(nearest)) return std::nullopt;
    if (const char *end = ShortFixedDecimalsTo(buffer.data(), nearest, decimals, decimalSeparator))
        return std::string_view(buffer.data(), static_cast<size_t>(end - buffer.data()));
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), nearest,
                                            std::chars_format::fixed, decimals);
    if (error != std::errc()) return std::nullopt;
    char *begin = buffer.data();
    bool zero = true;
    for (char *at = begin; at != end; ++at) {
        if (*at == '.') {
            *at = decimalSeparator;
        } else if (*at >= '1' && *at <= '9') {
            zero = false;
        }
    }
    // A negative value that rounds to zero shows as zero.
    if (zero && *begin == '-') ++begin;
    return std::string_view(begin, static_cast<size_t>(end - begin));
}

std::string FixedDecimalsText(long double value, int decimals, char decimalSeparator) {
    TFixedDecimalsBuffer buffer;
    if (const std::optional<std::string_view> text =
            FixedDecimalsChars(static_cast<double>(value), decimals, decimalSeparator, buffer))
        return std::string(*text);
    return FloatToText(value, decimalSeparator);
}

std::string IntToText(int64_t value) { return std::to_string(value); }

int32_t TextToInt(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && IsBlank(text[at])) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    const size_t digitsEnd = SkipDigits(text, at);
    if (digitsEnd == at || digitsEnd != text.size()) {
        throw TrobixError(InvalidIntegerText(text));
    }
    // Accumulated as a negative number so that INT32_MIN, whose magnitude has no positive int32, fits.
    int64_t negativeValue = 0;
    for (size_t k = at; k < digitsEnd; ++k) {
        negativeValue = negativeValue * 10 - (text[k] - '0');
        if (negativeValue < INT32_MIN) {
            throw TrobixError(InvalidIntegerText(text));
        }
    }
    const int64_t value = negative ? negativeValue : -negativeValue;
    if (value > INT32_MAX) {
        throw TrobixError(InvalidIntegerText(text));
    }
    return static_cast<int32_t>(value);
}

long double TextToFloat(std::string_view text, char decimalSeparator) {
    const std::string canonical = CanonicalFloatText(text, decimalSeparator);
    const locale_t locale = CNumericLocale();
    if (canonical.empty() || locale == static_cast<locale_t>(nullptr)) {
        throw TrobixError(InvalidFloatText(text));
    }
    const long double value = strtold_l(canonical.c_str(), nullptr, locale);
    // A text beyond the range of long double is no valid value; one below it is zero or subnormal.
    if (std::isinf(value)) {
        throw TrobixError(InvalidFloatText(text));
    }
    return value;
}

std::string InvalidIntegerText(std::string_view text) {
    return InSingleQuotes(QuotedValue(text)) + " is not a valid integer value";
}

std::string InvalidFloatText(std::string_view text) {
    return InSingleQuotes(QuotedValue(text)) + " is not a valid floating point value";
}
