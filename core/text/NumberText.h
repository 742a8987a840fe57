// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Numbers as text, the way the program shows and reads them.
//
// The decimal separator is passed explicitly: the program reads it once from the environment
// (DecimalSeparatorFromEnvironment) and hands it to whatever renders or parses numbers, so that
// the hot paths (a million table cells) never look at the environment.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The decimal separator of the user's locale: the first of LC_ALL, LC_NUMERIC, LANG that is set
// and not empty names the locale; '.' when none is set or the locale is "C"/"POSIX".
char DecimalSeparatorFromEnvironment();

// General format: up to 15 significant digits of the exact binary value rounded to nearest (ties to
// the even digit, as printf), trailing zeros dropped, no separator for a whole number. Fixed notation
// for 0.00001 <= |x| < 1e15, |x| taken as rounded to those digits, and for zero ("0"); otherwise
// mantissa, "E", "-" only for a negative exponent, the exponent without leading zeros (6.25E-6, 1E20).
// Infinities and NaN show as "INF", "-INF" and "NAN".
std::string FloatToText(long double value, char decimalSeparator);

std::string IntToText(int64_t value);

// A number with a fixed count of decimals: value, as the nearest double, rounded to that many places
// (ties to the even digit, as printf), every decimal written ("0.980", "12.50"); no separator with no
// decimals. Infinities and NaN as FloatToText writes them.
std::string FixedDecimalsText(long double value, int decimals, char decimalSeparator);

// Room for the longest fixed text of a double: 309 whole digits, a sign, a separator, the decimals.
using TFixedDecimalsBuffer = std::array<char, 352>;

// The room ShortFixedDecimalsTo needs: a sign, 12 whole digits, a separator, 4 decimals.
inline constexpr size_t kShortFixedDecimalsRoom = 24;

// Writes FixedDecimalsChars's text at out (kShortFixedDecimalsRoom bytes) and returns its end, for a
// value below 10^12 in magnitude and at most 4 decimals, the figures of a million rows; nullptr for
// any other value or count of decimals (NaN and the infinities included), out then left as it was.
char *ShortFixedDecimalsTo(char *out, double value, int decimals, char decimalSeparator);

// FixedDecimalsText's text of the value converted to the nearest double, written into buffer, for
// the writers of a million rows (who convert it: a double is passed in a register, a long double
// through memory); nullopt for the infinities, NaN and a text longer than the buffer, which only
// FixedDecimalsText writes. Valid until the buffer is written again.
std::optional<std::string_view> FixedDecimalsChars(double value, int decimals, char decimalSeparator,
                                                   TFixedDecimalsBuffer &buffer);

// The error texts quote the text as QuotedValue shows it: control characters escaped, a long text cut.
//
// Optional leading spaces, optional sign, decimal digits, nothing after them, within 32 bits.
// Otherwise throws TrobixError("'<text>' is not a valid integer value").
int32_t TextToInt(std::string_view text);

// Optional spaces around, optional sign, digits with at most one decimal separator (the given one,
// not the other), an optional exponent (E or e, optional sign, digits). Anything else (including
// "nan", "inf" and an empty text) throws TrobixError("'<text>' is not a valid floating point value").
// The value is the correctly rounded long double of the decimal text.
long double TextToFloat(std::string_view text, char decimalSeparator);

// Text of the integer error for a given text, for callers that report it themselves.
std::string InvalidIntegerText(std::string_view text);
std::string InvalidFloatText(std::string_view text);
