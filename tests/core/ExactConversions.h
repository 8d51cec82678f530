// SPDX-License-Identifier: GPL-3.0-or-later
// The twelve conversions written again on the integer model of ExactModel.h: the amount and the
// rate read and stored as doubles, the formula in 80 bits, the checks, the result under the two
// rounding options and the line with its units, or the arithmetic error that ends the press.
// Nothing here uses the library: the tests and the differential fuzzer hold the library against it.
#pragma once

#include <string>
#include <string_view>

#include "ExactModel.h"

namespace vemo::exact {

// The buttons' conversions, in the order of the converter's table.
enum class Conversion {
    CelsiusToFahrenheit,
    FahrenheitToCelsius,
    DollarsToRoubles,
    RoublesToDollars,
    HoursToMinutes,
    MinutesToHours,
    KbitToKbyte,
    KbyteToKbit,
    KmhToMs,
    MsToKmh,
    MilesToKm,
    KmToMiles,
};
inline constexpr int kConversions = 12;

struct Options {
    bool truncateToHundredths = false;
    bool roundToWhole = false;
};

// A line to append (UTF-8), or the error that ends the handler without one.
struct Outcome {
    enum class Kind { Line, Overflow, InvalidOperation };
    Kind kind = Kind::Line;
    std::string line;
    bool operator==(const Outcome &) const = default;
};

// The result number as written under the options, for a result r that a double holds.
Outcome ResultText(const Soft &r, Options options);

// A field's text as the model reads it: the number with its error position, or the overflow
// that reading it met.
struct Reading {
    bool overflows = false;
    Parsed parsed;
};
Reading Read(std::u16string_view text);

// The two fields as a press takes them, each read and stored as a double once: the amount (the
// input field) and the rate (the rate field, used in money mode only).
class Fields {
public:
    Fields(const Reading &amount, const Reading &rate);

    // The line one press appends.
    Outcome Line(Conversion conversion, Options options) const;

private:
    // A field's double, whether its text was a number, or the overflow of reading or storing it.
    struct Number {
        bool overflows = false;
        bool parsed = false;
        Soft value;
    };
    static Number Stored(const Reading &reading);

    Number amount_;
    Number rate_;
    std::string amountText_;  // the amount with two decimals, as every line starts
};

Outcome ConvertLine(Conversion conversion, std::u16string_view amount, std::u16string_view rate,
                    Options options);

// "line: ...", "floating-point overflow" or "invalid operation", for reports.
std::string Describe(const Outcome &outcome);

}  // namespace vemo::exact
