// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers as the program shows and reads them, with both decimal separators.
#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "core/text/NumberText.h"
#include "core/text/TrobixError.h"

namespace {

struct TFloatCase {
    long double value;
    const char *text;  // with '.' as the separator
};

// The texts carry at most 15 significant digits, without trailing zeros, and the exponent has
// neither a plus sign nor padding. The float 1e-5f lies just below 0.00001, so it already takes
// the exponent form, while the long double 0.00001L does not. Negative zero loses its sign.
const TFloatCase kFloatCases[] = {
    {0.0L, "0"},
    {-0.0L, "0"},
    {1.0L, "1"},
    {-1.0L, "-1"},
    {100.0L, "100"},
    {12345.678L, "12345.678"},
    {-2.5L, "-2.5"},
    {3.9f, "3.90000009536743"},
    {0.1, "0.1"},
    {0.1f, "0.100000001490116"},
    // Exact binary ties at the 16th digit go to the even 15th digit, as printf rounds.
    {1.069976806640625L, "1.06997680664062"},
    {1.000091552734375L, "1.00009155273438"},
    {123456789012345.6L, "123456789012346"},
    {999999999999999.0L, "999999999999999"},
    {100000000000000.0L, "100000000000000"},
    // Fixed notation ends below 1e15, also when rounding to 15 digits reaches it.
    {1e15L, "1E15"},
    {999999999999999.9L, "1E15"},
    {1e20L, "1E20"},
    {-1.5e16L, "-1.5E16"},
    {1e300L, "1E300"},
    {LDBL_MAX, "1.18973149535723E4932"},
    // Fixed notation starts at 0.00001.
    {0.00001L, "0.00001"},
    {0.0000123L, "0.0000123"},
    {1e-5f, "9.99999974737875E-6"},
    {6.25e-6L, "6.25E-6"},
    {0.000001L, "1E-6"},
    {-2.5e-10L, "-2.5E-10"},
    {1.5e-300L, "1.5E-300"},
    {std::numeric_limits<long double>::infinity(), "INF"},
    {-std::numeric_limits<long double>::infinity(), "-INF"},
    {std::numeric_limits<long double>::quiet_NaN(), "NAN"},
};

// Works on its own copy and replaces every full stop, so a malformed 1.2.3 becomes 1,2,3 and stays
// malformed in the same way.
std::string WithSeparator(std::string text, char separator) {
    for (char &c : text) {
        if (c == '.') {
            c = separator;
        }
    }
    return text;
}

TEST(FloatToText, GeneralFormatWithEitherSeparator) {
    for (const TFloatCase &floatCase : kFloatCases) {
        EXPECT_EQ(FloatToText(floatCase.value, '.'), floatCase.text);
        EXPECT_EQ(FloatToText(floatCase.value, ','), WithSeparator(floatCase.text, ','));
    }
}

// Nine significant digits are enough to identify a single float, so the 15 written here must lead
// back to the same value once the long double is narrowed again.
TEST(FloatToText, ReadsBackToTheSameSingleFloat) {
    for (const float value : {3.9f, 0.1f, 1e-5f, 123.456f, 7.5e-12f, 3.4e38f, -1.17549435e-38f}) {
        EXPECT_EQ(static_cast<float>(TextToFloat(FloatToText(value, ','), ',')), value) << value;
    }
}

TEST(IntToText, PlainDecimal) {
    EXPECT_EQ(IntToText(0), "0");
    EXPECT_EQ(IntToText(-17), "-17");
    // The magnitude of INT64_MIN does not fit int64_t, so writing a sign and then the negated
    // value would overflow.
    EXPECT_EQ(IntToText(INT64_MIN), "-9223372036854775808");
}

struct TIntCase {
    const char *text;
    std::optional<int32_t> value;  // nothing: the text is rejected
};

// Leading spaces and one sign are accepted, trailing spaces are not. Leading zeros do not mean
// octal: 007 is 7. The 23-digit number is too large even for 64 bits, so a check made only after
// reading into a wider integer would not be enough. Digits of other scripts are refused.
const TIntCase kIntCases[] = {
    {"0", 0},
    {"42", 42},
    {"  42", 42},
    {"+42", 42},
    {"-42", -42},
    {"007", 7},
    {"2147483647", INT32_MAX},
    {"-2147483648", INT32_MIN},
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"42 ", std::nullopt},
    {"4 2", std::nullopt},
    {"+", std::nullopt},
    {"-", std::nullopt},
    {"--1", std::nullopt},
    {"- 1", std::nullopt},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"99999999999999999999999", std::nullopt},
    {"0x10", std::nullopt},
    {"1e3", std::nullopt},
    {"1.0", std::nullopt},
    {"abc", std::nullopt},
    {"١٢", std::nullopt},
};

TEST(TextToInt, AcceptsOnlyPlainDecimalIntegersWithinThirtyTwoBits) {
    for (const TIntCase &intCase : kIntCases) {
        if (intCase.value) {
            EXPECT_EQ(TextToInt(intCase.text), *intCase.value) << "'" << intCase.text << "'";
            continue;
        }
        // Caught by hand because the message is checked as well as the type. ADD_FAILURE records
        // an accepted text without throwing, so the loop goes on to the remaining cases.
        try {
            TextToInt(intCase.text);
            ADD_FAILURE() << "'" << intCase.text << "' was accepted";
        } catch (const TrobixError &error) {
            EXPECT_EQ(error.what(), "'" + std::string(intCase.text) + "' is not a valid integer value");
        }
    }
}

struct TFloatTextCase {
    const char *text;  // with '.' standing for the separator under test
    std::optional<long double> value;
};

// Unlike TextToInt, spaces may follow the number too. The value 1e4000 needs the range of long
// double and would overflow a double. Too small a number becomes 0, as 1e-5000 shows, but too
// large a one, 1e99999, is refused. Names such as inf and nan and hexadecimal numbers, which the C
// library's reader accepts, are refused as well.
const TFloatTextCase kFloatTextCases[] = {
    {"1", 1.0L},
    {"  1.5  ", 1.5L},
    {"-0.25", -0.25L},
    {"+.5", 0.5L},
    {"5.", 5.0L},
    {"1e3", 1000.0L},
    {"1E-3", 0.001L},
    {"2.5e+2", 250.0L},
    {"0.1", 0.1L},
    {"3.9", 3.9L},
    {"3.90000009536743", 3.90000009536743L},
    {"1e4000", 1e4000L},
    {"1e-5000", 0.0L},
    {"", std::nullopt},
    {"   ", std::nullopt},
    {".", std::nullopt},
    {"-.", std::nullopt},
    {"1.2.3", std::nullopt},
    {"nan", std::nullopt},
    {"NAN", std::nullopt},
    {"inf", std::nullopt},
    {"-infinity", std::nullopt},
    {"1e", std::nullopt},
    {"1e+", std::nullopt},
    {"e5", std::nullopt},
    {"1e5.0", std::nullopt},
    {"0x1p3", std::nullopt},
    {"- 1", std::nullopt},
    {"1 2", std::nullopt},
    {"1e99999", std::nullopt},
    {"12abc", std::nullopt},
};

// Puts the separator into the text first, so that the expected message quotes what was really
// passed in, for example 1,2,3 and not the table's 1.2.3.
void ExpectFloatCase(const TFloatTextCase &floatCase, char separator) {
    const std::string text = WithSeparator(floatCase.text, separator);
    if (floatCase.value) {
        EXPECT_EQ(TextToFloat(text, separator), *floatCase.value) << "'" << text << "'";
        return;
    }
    try {
        TextToFloat(text, separator);
        ADD_FAILURE() << "'" << text << "' was accepted";
    } catch (const TrobixError &error) {
        EXPECT_EQ(error.what(), "'" + text + "' is not a valid floating point value");
    }
}

TEST(TextToFloat, ReadsTheCorrectlyRoundedValueWithAFullStop) {
    for (const TFloatTextCase &floatCase : kFloatTextCases) {
        ExpectFloatCase(floatCase, '.');
    }
}

TEST(TextToFloat, ReadsTheCorrectlyRoundedValueWithAComma) {
    for (const TFloatTextCase &floatCase : kFloatTextCases) {
        ExpectFloatCase(floatCase, ',');
    }
}

// The last text shows that a comma is not skipped as a thousands separator either.
TEST(TextToFloat, RefusesTheOtherSeparator) {
    EXPECT_THROW(TextToFloat("1,5", '.'), TrobixError);
    EXPECT_THROW(TextToFloat("1.5", ','), TrobixError);
    EXPECT_THROW(TextToFloat("1,000.5", '.'), TrobixError);
}

TEST(TextToFloat, DoesNotDependOnTheProcessLocale) {
    // The process locale stays "C" in tests; the text is read with the separator it is given.
    EXPECT_EQ(TextToFloat("2,75", ','), 2.75L);
    EXPECT_EQ(TextToFloat("2.75", '.'), 2.75L);
}

TEST(ConversionErrors, NameTheText) {
    EXPECT_EQ(InvalidIntegerText("1x"), "'1x' is not a valid integer value");
    EXPECT_EQ(InvalidFloatText("1,5,"), "'1,5,' is not a valid floating point value");
}

// Needed for letters of several bytes, as the filling constructor of std::string repeats a single
// char only. A count of 0 gives an empty text.
std::string Repeated(const std::string &text, int times) {
    std::string repeated;
    for (int k = 0; k < times; ++k) repeated += text;
    return repeated;
}

// The name identifies a case in the failure output, where the value itself may hold control
// characters or be a megabyte long.
struct TQuotedCase {
    const char *name;
    std::string value;
    std::string quoted;
};

// The texts of the errors for values that are not ordinary: nothing reaches the terminal raw.
const TQuotedCase kQuotedCases[] = {
    {"an ordinary value stays as it is", "4,5 \\ 'x' ёж", "4,5 \\ 'x' ёж"},
    {"a tab and line ends", "\t4\r\n", "\\t4\\r\\n"},
    {"the escape of a terminal command", "\x1B[2J4", "\\x1B[2J4"},
    {"a NUL byte inside",
     std::string("10\0"
                 "0",
                 4),
     "10\\x000"},
    {"DEL and a C1 control",
     "\x7F\xC2\x9B"
     "1",
     "\\x7F\\u009B1"},
    {"sixty-four characters are quoted whole", std::string(64, '7'), std::string(64, '7')},
    {"a longer text is cut", std::string(65, '7'), std::string(64, '7') + "…"},
    {"a megabyte", std::string(1 << 20, '5'), std::string(64, '5') + "…"},
    {"the cut counts characters, not bytes", std::string(40, 'a') + Repeated("я", 30),
     std::string(40, 'a') + Repeated("я", 24) + "…"},
};

// Both messages must quote alike. Up to 64 characters stay whole; from 65 on, the first 64 are
// followed by an ellipsis. Forty a and thirty я are 70 characters in 100 bytes: the cut keeps 24
// of the я and splits none of them.
TEST(ConversionErrors, QuoteControlCharactersEscapedAndLongValuesCut) {
    for (const TQuotedCase &quotedCase : kQuotedCases) {
        EXPECT_EQ(InvalidIntegerText(quotedCase.value),
                  "'" + quotedCase.quoted + "' is not a valid integer value")
            << quotedCase.name;
        EXPECT_EQ(InvalidFloatText(quotedCase.value),
                  "'" + quotedCase.quoted + "' is not a valid floating point value")
            << quotedCase.name;
    }
}

// Spaces only are skipped: a tab is no blank, as no other control character is.
TEST(ConversionErrors, ATabIsNoBlank) {
    // The C library's number readers skip tabs, vertical tabs and form feeds as white space, so
    // relying on them alone would let the leading ones through.
    for (const char *text : {"\t7", "\v7", "7\t"}) {
        EXPECT_THROW(TextToInt(text), TrobixError) << text;
    }
    for (const char *text : {"\t1.5", "1.5\t", "\f1"}) {
        EXPECT_THROW(TextToFloat(text, '.'), TrobixError) << text;
    }
    try {
        TextToInt("\t4");
    } catch (const TrobixError &error) {
        EXPECT_STREQ(error.what(), "'\\t4' is not a valid integer value");
    }
}

TEST(ConversionErrors, TheThrownTextIsTheQuotedOne) {
    // The literal is split after the NUL because \00 would be read as one octal escape. The length
    // 4 is given because construction from a bare pointer would stop at the NUL. In the message
    // the last 0 is the digit that follows the escape \x00.
    const std::string value = std::string(
        "10\0"
        "0",
        4);
    try {
        TextToInt(value);
        ADD_FAILURE() << "accepted";
    } catch (const TrobixError &error) {
        EXPECT_STREQ(error.what(), "'10\\x000' is not a valid integer value");
    }
}

// Sets the three locale variables for one test and restores them afterwards.
class TLocaleEnvironment {
  public:
    // A null argument unsets the variable, while an empty text sets it to nothing; the cases need
    // both. The old values are copied into strings before the first Set, since the pointers from
    // getenv may not survive a change of the environment.
    TLocaleEnvironment(const char *all, const char *numeric, const char *lang) {
        for (int k = 0; k < 3; ++k) {
            const char *value = std::getenv(kNames[k]);
            saved_[k] = value ? std::optional<std::string>(value) : std::nullopt;
        }
        Set(0, all);
        Set(1, numeric);
        Set(2, lang);
    }
    // Each object restores the environment when it ends, so a copy would write the old values back
    // a second time, perhaps in the middle of another case.
    TLocaleEnvironment(const TLocaleEnvironment &) = delete;
    TLocaleEnvironment &operator=(const TLocaleEnvironment &) = delete;
    ~TLocaleEnvironment() {
        for (int k = 0; k < 3; ++k) {
            // A variable that was not set before is removed again, not left behind as an empty
            // one.
            Set(k, saved_[k] ? saved_[k]->c_str() : nullptr);
        }
    }

  private:
    // The order matches both the constructor's arguments and the precedence under test, the
    // strongest first.
    static constexpr const char *kNames[3] = {"LC_ALL", "LC_NUMERIC", "LANG"};
    // Changes the environment of the whole process, so no other thread may be reading it
    // meanwhile.
    static void Set(int k, const char *value) {
        if (value != nullptr) {
            setenv(kNames[k], value, 1);
        } else {
            unsetenv(kNames[k]);
        }
    }
    // No value means that the variable was unset, which is kept apart from one set to an empty
    // text.
    std::optional<std::string> saved_[3];
};

struct TEnvironmentCase {
    const char *all;
    const char *numeric;
    const char *lang;
    char separator;
};

// The rows without LC_ALL and LC_NUMERIC show that the language decides, with or without a
// country, an encoding or a modifier: de_DE, fr_FR@euro and uk all give a comma. The later rows
// set variables against each other: LC_ALL=C gives a full stop although both others name ru_RU.
const TEnvironmentCase kEnvironmentCases[] = {
    {nullptr, nullptr, nullptr, '.'},
    {nullptr, nullptr, "ru_RU.UTF-8", ','},
    {nullptr, nullptr, "ru_RU.CP1251", ','},
    {nullptr, nullptr, "en_US.UTF-8", '.'},
    {nullptr, nullptr, "de_DE", ','},
    {nullptr, nullptr, "fr_FR@euro", ','},
    {nullptr, nullptr, "uk", ','},
    {nullptr, nullptr, "ja_JP.UTF-8", '.'},
    {nullptr, nullptr, "C", '.'},
    {nullptr, nullptr, "POSIX", '.'},
    {nullptr, nullptr, "C.UTF-8", '.'},
    {nullptr, "de_DE.UTF-8", "en_US.UTF-8", ','},
    {nullptr, "en_GB.UTF-8", "ru_RU.UTF-8", '.'},
    {"C", "ru_RU.UTF-8", "ru_RU.UTF-8", '.'},
    {"pl_PL.UTF-8", "en_US.UTF-8", "en_US.UTF-8", ','},
    // An empty variable counts as not set.
    {"", "", "ru_RU.UTF-8", ','},
    {"", "en_US.UTF-8", "ru_RU.UTF-8", '.'},
};

TEST(DecimalSeparatorFromEnvironment, FirstSetVariableNamesTheLocale) {
    for (const TEnvironmentCase &environmentCase : kEnvironmentCases) {
        // Must be a named object: a temporary would restore the variables before the function is
        // called. It ends with each pass, so every case starts from the original environment.
        const TLocaleEnvironment environment(environmentCase.all, environmentCase.numeric,
                                             environmentCase.lang);
        EXPECT_EQ(DecimalSeparatorFromEnvironment(), environmentCase.separator)
            << "LC_ALL=" << (environmentCase.all ? environmentCase.all : "(unset)")
            << " LC_NUMERIC=" << (environmentCase.numeric ? environmentCase.numeric : "(unset)")
            << " LANG=" << (environmentCase.lang ? environmentCase.lang : "(unset)");
    }
}

}  // namespace

TEST(FixedDecimalsText, WritesEveryDecimalRoundedWithTheSeparatorGiven) {
    struct TCase {
        long double value;
        int decimals;
        char separator;
        const char *text;
    };
    // Exact ties go to the even digit: 0.125 gives 0.12 and 0.375 gives 0.38. A negative value
    // that rounds to zero loses its sign, as -0.004 gives 0.00, while -0.006 still reaches -0,01.
    // Without decimals no separator is written.
    const TCase cases[] = {
        {0.98L, 3, '.', "0.980"},
        {0.98L, 3, ',', "0,980"},
        {87.9L, 1, ',', "87,9"},
        {1.0L, 3, '.', "1.000"},
        {12L, 0, '.', "12"},
        {0.97616L, 4, '.', "0.9762"},
        {0.125L, 2, '.', "0.12"},
        {0.375L, 2, '.', "0.38"},
        {-0.004L, 2, '.', "0.00"},
        {-34.7649L, 2, ',', "-34,76"},
        {123456.789L, 2, '.', "123456.79"},
        {-0.4L, 0, '.', "0"},
        {-0.006L, 2, ',', "-0,01"},
        {-0.0L, 1, '.', "0.0"},
        {-1e20L, 1, '.', "-100000000000000000000.0"},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(FixedDecimalsText(c.value, c.decimals, c.separator), c.text)
            << static_cast<double>(c.value);
    // Infinity becomes a word here, whereas FixedDecimalsChars returns nothing for it.
    EXPECT_EQ(FixedDecimalsText(HUGE_VALL, 2, '.'), "INF");
}

TEST(FixedDecimalsChars, WritesFixedDecimalsTextsIntoTheBufferAndLeavesTheRestToIt) {
    TFixedDecimalsBuffer buffer;
    // The views refer to the one shared buffer, so each result has to be compared before the next
    // call writes over it.
    EXPECT_EQ(FixedDecimalsChars(-34.7649, 2, ',', buffer), std::optional<std::string_view>("-34,76"));
    EXPECT_EQ(FixedDecimalsChars(-0.004, 2, '.', buffer), std::optional<std::string_view>("0.00"));
    EXPECT_EQ(FixedDecimalsChars(-1e300, 2, '.', buffer)->size(),
              1u + 301u + 3u);  // the sign, the whole digits, ".00"
    EXPECT_EQ(FixedDecimalsChars(HUGE_VAL, 2, '.', buffer), std::nullopt);
    EXPECT_EQ(FixedDecimalsChars(NAN, 2, '.', buffer), std::nullopt);
}

// The library's fixed notation of the nearest double with '.', for comparison.
std::string LibraryFixedText(double value, int decimals) {
    // The largest double has 309 whole digits; with a sign, a separator and six decimals that
    // makes 317 characters, so 400 leave room.
    std::array<char, 400> text{};
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    std::string fixed(text.data(), result.ptr);
    // to_chars keeps the minus of a value that rounds to zero, such as -0.00 for -0.004. The
    // program's texts drop it, so it is removed when no digit other than 0 remains.
    if (fixed.find_first_of("123456789") == std::string::npos && fixed[0] == '-') fixed.erase(0, 1);
    return fixed;
}

TEST(FixedDecimalsChars, RoundsAsTheLibrarysFixedNotationOnRandomValuesAndTies) {
    // The fixed seed gives the same values at every run with the same library, so a failure can be
    // repeated.
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-8, 45);
    std::uniform_int_distribution<int64_t> whole(-2'000'000, 2'000'000);
    std::uniform_int_distribution<int> decimalsOf(0, 6);
    TFixedDecimalsBuffer buffer;
    for (int k = 0; k < 200'000; ++k) {
        const int decimals = decimalsOf(random);
        // Magnitudes reach up to 2^45, about 3.5e13, so the values fall on both sides of 1e12,
        // where ShortFixedDecimalsTo stops.
        double value = std::ldexp(mantissa(random), exponent(random));
        if (k % 3 == 1) {
            // A tie of the last decimal and its neighbours, where only an exact rounding is right.
            value = (static_cast<double>(whole(random)) + 0.5) / std::pow(10.0, decimals);
            // One step of the double up or down, by turns. Near 0.125 with two decimals, the
            // smallest excess must give 0.13 and the smallest shortfall 0.12.
            value = std::nextafter(value, k % 2 == 0 ? HUGE_VAL : -HUGE_VAL);
        } else if (k % 3 == 2) {
            // Dividing by a power of two keeps the value exact. With w whole and d decimals it is
            // (2w + 1) / 2^(d + 1), which has exactly d + 1 decimals and ends in 5: for w = 0 and
            // d = 2 that is 0.125, a true tie.
            value = (static_cast<double>(whole(random)) + 0.5) / std::ldexp(1.0, decimals);
        } else if (k % 30 == 0) {
            value = std::ldexp(mantissa(random), -1000 - exponent(random));  // down to the subnormals
        }
        const std::optional<std::string_view> text = FixedDecimalsChars(value, decimals, '.', buffer);
        // Stops the test before an empty result would be dereferenced below.
        ASSERT_TRUE(text);
        ASSERT_EQ(*text, LibraryFixedText(value, decimals)) << value << " to " << decimals;
    }
}

// The short path writes what the library writes up to its edges, exact ties to the even digit
// included, and leaves everything beyond them to FixedDecimalsChars without writing.
TEST(ShortFixedDecimalsTo, WritesTheLibrarysTextUpToItsEdgesAndNothingBeyond) {
    struct TCase {
        double value;
        int decimals;
    };
    // Just below 1e12 the text still fits the short path. The value 999999999999.5 without
    // decimals is a tie that goes to the even 1000000000000, one digit longer than its whole part.
    // Values such as -0.00004 check that the sign of a rounded zero is dropped.
    const TCase written[] = {
        {2.5, 0},
        {3.5, 0},
        {-2.5, 0},
        {0.125, 2},
        {0.375, 2},
        {-0.0625, 3},
        {1.03125, 4},
        {-0.0, 4},
        {-0.00004, 4},
        {std::nextafter(1e12, 0.0), 4},
        {999999999999.5, 0},
        {0.0, 0},
        {5e-324, 4},
        {-7.99995, 4},
    };
    for (const TCase &c : written) {
        std::array<char, kShortFixedDecimalsRoom> text{};
        const char *end = ShortFixedDecimalsTo(text.data(), c.value, c.decimals, '.');
        // Must be an ASSERT: with a null end the length computed below would be meaningless.
        ASSERT_NE(end, nullptr) << c.value;
        EXPECT_EQ(std::string(text.data(), static_cast<size_t>(end - text.data())),
                  LibraryFixedText(c.value, c.decimals))
            << c.value << " to " << c.decimals;
    }
    // The limit 1e12 itself is already outside, for either sign. So are infinities, NAN and any
    // number of decimals other than 0 to 4.
    const TCase refused[] = {{1e12, 0}, {-1e12, 2}, {HUGE_VAL, 1}, {-HUGE_VAL, 1},
                             {NAN, 2},  {1.5, 5},   {1.5, -1}};
    for (const TCase &c : refused) {
        std::array<char, kShortFixedDecimalsRoom> text{};
        EXPECT_EQ(ShortFixedDecimalsTo(text.data(), c.value, c.decimals, '.'), nullptr) << c.value;
        // The array starts filled with zeros, so an unchanged first character shows that a refused
        // call did not begin to write.
        EXPECT_EQ(text[0], '\0') << c.value;
    }
}
