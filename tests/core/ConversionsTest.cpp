// SPDX-License-Identifier: GPL-3.0-or-later
// The twelve conversions: result lines, checks, failure lines, rounding options and errors. Every
// case holds for the integer model of tests/core/ExactConversions.h too, which the differential
// fuzzer holds the library against.
#include "core/Conversions.h"

#include <gtest/gtest.h>

#include <string>

#include "core/FloatErrors.h"
#include "tests/core/ExactConversions.h"

namespace vemo {
namespace {

using C = Conversion;
// Feeds tables of typed amounts and rates to the conversion library and compares the resulting
// lines, numbers or exceptions. The same tables then go through the exact model, so a case is
// written once and must hold for both. The rounding constants choose how a result is shown; with
// neither option set it is rounded to two decimals.
constexpr Rounding kPlain{};
// Cuts towards zero after two decimals: 1.999 gives 1.99 and -1.999 gives -1.99.
constexpr Rounding kTruncate{true, false};
// Rounds the result to an integer, with halves going to the even neighbour. The amount on the left
// of the line keeps its two decimals.
constexpr Rounding kWhole{false, true};

// Amount and rate are the raw texts of the fields, so parsing is tested along with the arithmetic.
// The rate stays empty where a conversion has no use for it; in money mode an empty rate is itself
// a case.
struct LineCase {
    Conversion conversion;
    std::u16string amount;
    std::u16string rate;
    Rounding rounding;
    std::string line;
};

void PrintTo(const LineCase &c, std::ostream *os) {
    *os << c.line;
}

// The model's names for the same conversion and options: its table is in the same order.
exact::Conversion ModelConversion(Conversion conversion) {
    // The cast pairs the two enumerations by position. A conversion added or moved in only one of
    // them would compare different conversions without a compile error.
    return static_cast<exact::Conversion>(static_cast<int>(conversion));
}

// The flags are passed by position, truncation first.
exact::Options ModelOptions(Rounding rounding) {
    return {rounding.truncateToHundredths, rounding.roundToWhole};
}

// Both tests below run for every case of every table instantiated for this suite, so a new table
// needs no test code of its own.
class ConversionLines : public testing::TestWithParam<LineCase> {};

TEST_P(ConversionLines, AppendsLine) {
    const LineCase &c = GetParam();
    EXPECT_EQ(ConvertLine(c.conversion, c.amount, c.rate, c.rounding), c.line);
}

TEST_P(ConversionLines, TheModelAppendsTheSameLine) {
    const LineCase &c = GetParam();
    // The model reports errors in its outcome. Comparing kind and text together makes an error
    // fail here even if the text were to match.
    const exact::Outcome model = exact::ConvertLine(ModelConversion(c.conversion), c.amount, c.rate,
                                                    ModelOptions(c.rounding));
    EXPECT_EQ(model, (exact::Outcome{exact::Outcome::Kind::Line, c.line}))
        << exact::Describe(model);
}

// Temperatures accept text that does not parse: an empty field or a lone minus counts as 0, "12a"
// as 12, and "1.5x" as 15, giving 15 × 1.8 + 32 = 59. For 31.999 °F the result is about -0.0006,
// which keeps its minus sign when rounded and loses it when truncated. 1e5120 becomes infinity and
// is printed, not refused.
INSTANTIATE_TEST_SUITE_P(
    Temperature, ConversionLines,
    testing::Values(LineCase{C::CelsiusToFahrenheit, u"100", u"", kPlain, "100.00°C = 212.00°F"},
                    LineCase{C::CelsiusToFahrenheit, u"", u"", kPlain, "0.00°C = 32.00°F"},
                    LineCase{C::CelsiusToFahrenheit, u"-", u"", kPlain, "0.00°C = 32.00°F"},
                    LineCase{C::CelsiusToFahrenheit, u"12a", u"", kPlain, "12.00°C = 53.60°F"},
                    LineCase{C::CelsiusToFahrenheit, u"1.5x", u"", kPlain, "15.00°C = 59.00°F"},
                    LineCase{C::CelsiusToFahrenheit, u"-40", u"", kPlain, "-40.00°C = -40.00°F"},
                    LineCase{C::FahrenheitToCelsius, u"31.999", u"", kPlain, "32.00°F = -0.00°C"},
                    LineCase{C::FahrenheitToCelsius, u"31.999", u"", kTruncate, "32.00°F = 0.00°C"},
                    LineCase{C::FahrenheitToCelsius, u"212", u"", kPlain, "212.00°F = 100.00°C"},
                    LineCase{C::CelsiusToFahrenheit, u"1e5120", u"", kPlain, "+Inf°C = +Inf°F"}));

// A negative amount, a negative rate and an empty rate all give the same refusal line, while "-0"
// is not below zero and is converted. At 1e36 the number is still written out, with 19 significant
// digits followed by zeros; 2e36 already takes the exponent form.
INSTANTIATE_TEST_SUITE_P(
    Money, ConversionLines,
    testing::Values(
        LineCase{C::DollarsToRoubles, u"10", u"30", kPlain, "10.00 $ = 300.00 руб."},
        LineCase{C::RoublesToDollars, u"300", u"30", kPlain, "300.00 руб. = 10.00 $"},
        // Parse failures are ignored in money mode: "12a" is 12, "45.5" typed but not applied.
        LineCase{C::DollarsToRoubles, u"12a", u"45.5", kPlain, "12.00 $ = 546.00 руб."},
        LineCase{C::DollarsToRoubles, u"-0", u"1", kPlain, "-0.00 $ = -0.00 руб."},
        LineCase{C::DollarsToRoubles, u"10", u"", kPlain,
                 "число <0, а меньше нуля денежных единиц НЕТ"},
        LineCase{C::RoublesToDollars, u"10", u"-30", kPlain,
                 "число <0, а меньше нуля денежных единиц НЕТ"},
        LineCase{C::DollarsToRoubles, u"-1", u"30", kPlain,
                 "число <0, а меньше нуля денежных единиц НЕТ"},
        // 0.29 * 100 is stored as 28.999999999999996 and truncated.
        LineCase{C::DollarsToRoubles, u"0.29", u"1", kTruncate, "0.29 $ = 0.28 руб."},
        // The truncated hundredths are a count, which has no negative zero.
        LineCase{C::DollarsToRoubles, u"-0", u"30", kTruncate, "-0.00 $ = 0.00 руб."},
        LineCase{C::DollarsToRoubles, u"1e36", u"1", kPlain,
                 "1000000000000000042000000000000000000.00 $ = "
                 "1000000000000000042000000000000000000.00 руб."},
        LineCase{C::DollarsToRoubles, u"2e36", u"1", kPlain, "2.0E+0036 $ = 2.0E+0036 руб."}));

// Unlike temperatures, these conversions refuse text that does not parse, even "5 " with its
// trailing blank; "e5" does parse, as 0. The result comes from the full amount, not the shown one:
// 1000.005 × 60 = 60000.30 beside 1000.00. One kbit is 0.125 kbyte, shown as 0.13 or truncated to
// 0.12. In whole numbers 20 / 8 = 2.5 gives 2 and 28 / 8 = 3.5 gives 4.
INSTANTIATE_TEST_SUITE_P(
    TimeAndConnection, ConversionLines,
    testing::Values(
        LineCase{C::HoursToMinutes, u"1.5", u"", kPlain, "1.50 ч. = 90.00 мин."},
        LineCase{C::HoursToMinutes, u"1000.005", u"", kPlain, "1000.00 ч. = 60000.30 мин."},
        LineCase{C::HoursToMinutes, u"-0", u"", kPlain, "-0.00 ч. = -0.00 мин."},
        LineCase{C::HoursToMinutes, u"-0", u"", kTruncate, "-0.00 ч. = 0.00 мин."},
        LineCase{C::MinutesToHours, u"-0", u"", kTruncate, "-0.00 мин. = 0.00 ч."},
        LineCase{C::HoursToMinutes, u"1e3", u"", kPlain, "1000.00 ч. = 60000.00 мин."},
        LineCase{C::HoursToMinutes, u"e5", u"", kPlain, "0.00 ч. = 0.00 мин."},
        LineCase{C::HoursToMinutes, u"", u"", kPlain, "часов меньше 0 НЕТ"},
        LineCase{C::HoursToMinutes, u"5 ", u"", kPlain, "часов меньше 0 НЕТ"},
        LineCase{C::HoursToMinutes, u"-", u"", kPlain, "часов меньше 0 НЕТ"},
        LineCase{C::MinutesToHours, u"90", u"", kPlain, "90.00 мин. = 1.50 ч."},
        LineCase{C::MinutesToHours, u"-1", u"", kPlain, "минут меньше 0 НЕТ"},
        // Latin K on the input side, Cyrillic К on the result side.
        LineCase{C::KbitToKbyte, u"1", u"", kPlain, "1.00 Kбит/с = 0.13 Кбайт/с"},
        LineCase{C::KbitToKbyte, u"1", u"", kTruncate, "1.00 Kбит/с = 0.12 Кбайт/с"},
        LineCase{C::KbitToKbyte, u"20", u"", kWhole, "20.00 Kбит/с = 2 Кбайт/с"},
        LineCase{C::KbitToKbyte, u"28", u"", kWhole, "28.00 Kбит/с = 4 Кбайт/с"},
        LineCase{C::KbitToKbyte, u"x", u"", kPlain, "скорости соединения меньше 0 НЕТ"},
        LineCase{C::KbyteToKbit, u"1", u"", kPlain, "1.00 Kбайт/с = 8.00 Кбит/с"},
        LineCase{C::KbyteToKbit, u"-1", u"", kPlain, "скорости соединения меньше 0 НЕТ"}));

// A mile counts as 1.609 km, so 1.609 km give exactly 1.00 although the left side shows 1.61. The
// refusal for lengths starts with a capital in one direction and a small letter in the other, and
// the comparison is exact.
INSTANTIATE_TEST_SUITE_P(
    SpeedAndLength, ConversionLines,
    testing::Values(LineCase{C::KmhToMs, u"36", u"", kPlain, "36.00 КМ/Ч = 10.00 М/С"},
                    LineCase{C::KmhToMs, u"-1", u"", kPlain, "Cкорости меньше 0 НЕТ"},
                    LineCase{C::MsToKmh, u"10", u"", kPlain, "10.00 М/С = 36.00 КМ/Ч"},
                    LineCase{C::MsToKmh, u"1a", u"", kPlain, "Cкорости меньше 0 НЕТ"},
                    LineCase{C::MilesToKm, u"1", u"", kPlain, "1.00 миль = 1.61 км"},
                    LineCase{C::MilesToKm, u"-1", u"", kPlain, "Длины меньше 0 НЕТ"},
                    LineCase{C::KmToMiles, u"1.609", u"", kPlain, "1.61 км = 1.00 миль"},
                    LineCase{C::KmToMiles, u"-1", u"", kPlain, "длины меньше 0 НЕТ"}));

// The result is given as a number, which reaches values such as -0.0 or 1e300 without going
// through a conversion's parsing and factor.
struct ResultCase {
    double result;
    Rounding rounding;
    std::string text;
};

void PrintTo(const ResultCase &c, std::ostream *os) {
    *os << c.text;
}

class ResultNumbers : public testing::TestWithParam<ResultCase> {};

TEST_P(ResultNumbers, FollowTheOptions) {
    EXPECT_EQ(ResultText(GetParam().result, GetParam().rounding), GetParam().text);
}

TEST_P(ResultNumbers, AreTheModels) {
    // The model starts from the same double as the library, so the binary error of a literal such
    // as 1.999 is common to both sides.
    const exact::Outcome model =
        exact::ResultText(exact::FromDouble(GetParam().result), ModelOptions(GetParam().rounding));
    EXPECT_EQ(model, (exact::Outcome{exact::Outcome::Kind::Line, GetParam().text}))
        << exact::Describe(model);
}

// -0.4 rounded to a whole number is "0" without a sign, whereas plain rounding keeps the sign of
// -0.004. 21474836.4899 holds 2147483648 whole hundredths, one more than a signed 32-bit integer
// can take. The exponent form begins with a blank where a minus sign would stand.
INSTANTIATE_TEST_SUITE_P(
    Options, ResultNumbers,
    testing::Values(ResultCase{1.999, kPlain, "2.00"}, ResultCase{1.999, kTruncate, "1.99"},
                    ResultCase{-1.999, kTruncate, "-1.99"}, ResultCase{2.5, kWhole, "2"},
                    ResultCase{3.5, kWhole, "4"}, ResultCase{-0.4, kWhole, "0"},
                    // Truncated hundredths have no negative zero.
                    ResultCase{-0.0, kTruncate, "0.00"}, ResultCase{-0.004, kTruncate, "0.00"},
                    ResultCase{-0.0, kPlain, "-0.00"}, ResultCase{-0.004, kPlain, "-0.00"},
                    ResultCase{-0.01, kTruncate, "-0.01"},
                    // Truncation has no 32-bit limit: hundredths beyond 2^31 stay exact.
                    ResultCase{21474836.4899, kTruncate, "21474836.48"},
                    ResultCase{123456789012.345, kTruncate, "123456789012.34"},
                    ResultCase{1e300, kTruncate, " 1.0E+0300"}));

// The blank between a and b stays, since only the ends are trimmed. The Cyrillic case guards the
// bytes of multi-byte letters: compared as signed characters they would be negative and look like
// control characters.
TEST(Trim, RemovesControlCharactersAndBlanksAtBothEnds) {
    EXPECT_EQ(Trim(" \t\r\n a b\x01 "), "a b");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim("руб. "), "руб.");
}

struct ErrorCase {
    Conversion conversion;
    std::u16string amount;
    std::u16string rate;
    Rounding rounding;
    bool overflow;  // else an invalid operation
};

// Copying the UTF-16 units one by one into a narrow string works because the amounts in this table
// are plain ASCII.
void PrintTo(const ErrorCase &c, std::ostream *os) {
    *os << std::string(c.amount.begin(), c.amount.end())
        << (c.overflow ? " overflows" : " invalid");
}

class ConversionErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(ConversionErrors, RaiseTheirKind) {
    const ErrorCase &c = GetParam();
    // EXPECT_THROW takes the exception type at compile time, so the flag has to choose between two
    // statements. An exception of the other kind fails the test.
    if (c.overflow) {
        EXPECT_THROW(ConvertLine(c.conversion, c.amount, c.rate, c.rounding), FloatOverflow);
    } else {
        EXPECT_THROW(ConvertLine(c.conversion, c.amount, c.rate, c.rounding), InvalidOperation);
    }
}

TEST_P(ConversionErrors, AreTheModels) {
    const ErrorCase &c = GetParam();
    const exact::Outcome model = exact::ConvertLine(ModelConversion(c.conversion), c.amount, c.rate,
                                                    ModelOptions(c.rounding));
    // The model returns a kind where the library throws, and only that kind is compared, as an
    // error has no result line.
    EXPECT_EQ(model.kind,
              c.overflow ? exact::Outcome::Kind::Overflow : exact::Outcome::Kind::InvalidOperation)
        << exact::Describe(model);
}

// 1e308 parses, but times 1.8 it passes the largest double, about 1.797e308; 1e300 / 1e-300 would
// be 1e600. "-1e400" overflows in parsing, before it could be refused as negative. With 1e5120
// read as infinity, 0 × infinity and infinity / infinity have no value, and infinity cannot be
// truncated or made whole. 1e18 hours are 6e19 minutes, beyond the 64-bit limit of about 9.2e18.
INSTANTIATE_TEST_SUITE_P(Arithmetic, ConversionErrors,
                         testing::Values(
                             // A parsed amount or a result too large for a double.
                             ErrorCase{C::CelsiusToFahrenheit, u"1e400", u"", kPlain, true},
                             ErrorCase{C::HoursToMinutes, u"-1e400", u"", kPlain, true},
                             ErrorCase{C::CelsiusToFahrenheit, u"1e308", u"", kPlain, true},
                             ErrorCase{C::DollarsToRoubles, u"1", u"1e400", kPlain, true},
                             ErrorCase{C::RoublesToDollars, u"1e300", u"1e-300", kPlain, true},
                             // Results without a number, and integer rounding outside 64 bits.
                             ErrorCase{C::DollarsToRoubles, u"0", u"1e5120", kPlain, false},
                             ErrorCase{C::RoublesToDollars, u"1e5120", u"1e5120", kPlain, false},
                             ErrorCase{C::CelsiusToFahrenheit, u"1e5120", u"", kWhole, false},
                             ErrorCase{C::CelsiusToFahrenheit, u"1e5120", u"", kTruncate, false},
                             ErrorCase{C::HoursToMinutes, u"1e18", u"", kWhole, false}));

}  // namespace
}  // namespace vemo
