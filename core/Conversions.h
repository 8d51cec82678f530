// SPDX-License-Identifier: GPL-3.0-or-later
// The twelve conversions behind the converter's six buttons: each reads the amount (and in money
// mode the rate) as typed, checks it, computes in 80 bits and returns the one line to append.
//
// Lines (UTF-8) are "<input piece> = <result piece>", each piece trimmed:
//   100 in Celsius to Fahrenheit             -> "100.00°C = 212.00°F"
//   10 dollars at a rate of 30                -> "10.00 $ = 300.00 руб."
//   1 Kbit/s to Kbyte/s                       -> "1.00 Kбит/с = 0.13 Кбайт/с"  (0.125 rounds up)
//   the same with truncation to hundredths    -> "1.00 Kбит/с = 0.12 Кбайт/с"
//   -5 hours to minutes                       -> "часов меньше 0 НЕТ"
// The input number is always written with two decimals; only the result follows the rounding
// options. Arithmetic that leaves the double range throws FloatOverflow; a result that is not a
// number, or an integer rounding of a value outside 64 bits, throws InvalidOperation.
#pragma once

#include <string>
#include <string_view>

#include "core/Extended.h"

namespace vemo {

// The formula constants, each the nearest 80-bit value (5/9 is 5 / 9 rounded once), written as
// significand and binary exponent so that no decimal conversion of a compiler is relied on.
inline constexpr Extended kFahrenheitPerCelsius = Extended::FromParts(0xE666666666666666, -63);
inline constexpr Extended kFiveNinths = Extended::FromParts(0x8E38E38E38E38E39, -64);
inline constexpr Extended kKmPerMile = Extended::FromParts(0xCDF3B645A1CAC083, -63);

enum class Conversion {
    CelsiusToFahrenheit,  // pair A, temperature mode
    FahrenheitToCelsius,
    DollarsToRoubles,  // pair A, money mode
    RoublesToDollars,
    HoursToMinutes,  // pair B, time mode
    MinutesToHours,
    KbitToKbyte,  // pair B, connection-speed mode
    KbyteToKbit,
    KmhToMs,  // pair C, speed mode
    MsToKmh,
    MilesToKm,  // pair C, length mode
    KmToMiles,
};

// The two result options of the settings window.
struct Rounding {
    bool truncateToHundredths = false;  // the "do not round" option
    bool roundToWhole = false;          // the "round to whole numbers" option
};

// Removes leading and trailing characters with codes up to 32.
std::string Trim(std::string_view text);

// The result number as written: optionally truncated toward zero to hundredths first, written
// with two decimals, or, when rounding to whole numbers, rounded ties-to-even to an integer and
// written without decimals (2.5 -> "2", 3.5 -> "4").
std::string ResultText(double result, Rounding rounding);

// `amount` is the input field's text, `rate` the rate field's (read in money mode only).
std::string ConvertLine(Conversion conversion, std::u16string_view amount, std::u16string_view rate,
                        Rounding rounding);

}  // namespace vemo
