// SPDX-License-Identifier: GPL-3.0-or-later
// The conversion table and the line assembly shared by all twelve conversions.
#include "core/Conversions.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "core/Extended.h"
#include "core/FormatFixed.h"
#include "core/ParseNumber.h"

namespace vemo {
namespace {

// Which inputs a conversion accepts before computing.
enum class Check {
    None,               // temperature: any value, even from a failed parse
    AmountAndRate,      // money: amount >= 0 and rate > 0; parse failures are ignored
    ParsedNonNegative,  // the rest: the parse must succeed and the amount be >= 0
};

struct Row {
    Conversion conversion;
    Extended (*formula)(Extended a, Extended k);
    Check check;
    const char *inputUnit;
    const char *resultUnit;
    const char *failureLine;
};

// Formulas are evaluated left to right as written, every step in 80 bits.
constexpr std::array kRows = {
    Row{Conversion::CelsiusToFahrenheit,
        [](Extended a, Extended) { return a * kFahrenheitPerCelsius + 32; }, Check::None, "°C",
        "°F", ""},
    Row{Conversion::FahrenheitToCelsius,
        [](Extended a, Extended) { return (a - 32) * kFiveNinths; }, Check::None, "°F", "°C", ""},
    Row{Conversion::DollarsToRoubles, [](Extended a, Extended k) { return a * k; },
        Check::AmountAndRate, " $", " руб.", "число <0, а меньше нуля денежных единиц НЕТ"},
    Row{Conversion::RoublesToDollars, [](Extended a, Extended k) { return a / k; },
        Check::AmountAndRate, " руб.", " $", "число <0, а меньше нуля денежных единиц НЕТ"},
    Row{Conversion::HoursToMinutes, [](Extended a, Extended) { return a * 60; },
        Check::ParsedNonNegative, " ч. ", " мин. ", "часов меньше 0 НЕТ"},
    Row{Conversion::MinutesToHours, [](Extended a, Extended) { return a / 60; },
        Check::ParsedNonNegative, " мин.", " ч.", "минут меньше 0 НЕТ"},
    // The input side shows a Latin K, the result side a Cyrillic К.
    Row{Conversion::KbitToKbyte, [](Extended a, Extended) { return a / 8; },
        Check::ParsedNonNegative, " Kбит/с ", " Кбайт/с ", "скорости соединения меньше 0 НЕТ"},
    Row{Conversion::KbyteToKbit, [](Extended a, Extended) { return a * 8; },
        Check::ParsedNonNegative, " Kбайт/с ", " Кбит/с ", "скорости соединения меньше 0 НЕТ"},
    // "Cкорости" starts with a Latin C.
    Row{Conversion::KmhToMs, [](Extended a, Extended) { return a * 1000 / 3600; },
        Check::ParsedNonNegative, " КМ/Ч", " М/С", "Cкорости меньше 0 НЕТ"},
    Row{Conversion::MsToKmh, [](Extended a, Extended) { return a / 1000 * 3600; },
        Check::ParsedNonNegative, " М/С", " КМ/Ч", "Cкорости меньше 0 НЕТ"},
    Row{Conversion::MilesToKm, [](Extended a, Extended) { return a * kKmPerMile; },
        Check::ParsedNonNegative, " миль", " км", "Длины меньше 0 НЕТ"},
    Row{Conversion::KmToMiles, [](Extended a, Extended) { return a / kKmPerMile; },
        Check::ParsedNonNegative, " км", " миль", "длины меньше 0 НЕТ"},
};

const Row &RowFor(Conversion conversion) {
    for (const Row &row : kRows) {
        if (row.conversion == conversion) {
            return row;
        }
    }
    throw std::logic_error("unknown conversion");
}

// The truncation works at any finite magnitude: a value whose hundredths do not fit a double
// (|r * 100| beyond the double range) is a whole number already and stays as it is. The
// hundredths are a whole count, and a count has no sign of zero: -0 and anything in (-0.01, 0)
// give a plain 0.00.
double TruncateToHundredths(double r) {
    if (!std::isfinite(r)) {
        throw InvalidOperation();
    }
    const Extended hundredths = static_cast<Extended>(r) * 100;  // exact in 80 bits
    if (fabs(hundredths) > static_cast<Extended>(DBL_MAX)) {
        return r;
    }
    const double count = std::trunc(static_cast<double>(hundredths));
    if (count == 0) {
        return 0.0;
    }
    return static_cast<double>(static_cast<Extended>(count) / 100);
}

// Rounds to the nearest 64-bit integer, ties to even.
std::int64_t RoundToInt64(double r) {
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (!(r >= -kTwoTo63 && r < kTwoTo63)) {
        throw InvalidOperation();
    }
    return std::llrint(r);
}

}  // namespace

std::string Trim(std::string_view text) {
    auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

std::string ResultText(double result, Rounding rounding) {
    if (rounding.truncateToHundredths) {
        result = TruncateToHundredths(result);
    }
    if (rounding.roundToWhole) {
        return FormatFixed(static_cast<Extended>(RoundToInt64(result)), 0);
    }
    return FormatFixed(result, 2);
}

std::string ConvertLine(Conversion conversion, std::u16string_view amount, std::u16string_view rate,
                        Rounding rounding) {
    const Row &row = RowFor(conversion);
    const ParsedNumber parsed = ParseNumber(amount);
    const double a = StoreDouble(parsed.value);
    double k = 0;
    bool valid = true;
    switch (row.check) {
        case Check::None:
            break;
        case Check::AmountAndRate:
            k = StoreDouble(ParseNumber(rate).value);
            valid = a >= 0 && k > 0;
            break;
        case Check::ParsedNonNegative:
            valid = parsed.ok() && a >= 0;
            break;
    }
    if (!valid) {
        return row.failureLine;
    }
    const Extended exact = row.formula(a, k);
    if (isnan(exact)) {
        throw InvalidOperation();
    }
    const double r = StoreDouble(exact);
    return Trim(FormatFixed(a, 2) + row.inputUnit) + " = " +
           Trim(ResultText(r, rounding) + row.resultUnit);
}

}  // namespace vemo
