// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExactConversions.h"

#include <array>
#include <cstdint>

namespace vemo::exact {
namespace {

// Turns the text of an amount and a rate into the line a conversion produces, or into the
// arithmetic error that stops it. Read parses a text, Fields rounds both numbers to doubles once,
// and Line then takes the conversion's row of kRows, applies its check, evaluates its formula in
// 80 bits and stores the result as a double again. ResultText applies the options and writes the
// number. The two empty structs are thrown and caught among these functions, so a caller sees a
// flag or an Outcome in their place.
struct Overflowed {};
struct Invalid {};

Soft Negated(Soft x) {
    x.negative = !x.negative;
    return x;
}

Soft Subtract(const Soft &a, const Soft &b) {
    return Add(a, Negated(b));
}

Soft Integer(std::uint64_t n) {
    return FromInteger(n);
}

bool IsNaN(const Soft &x) {
    return x.kind == Soft::Kind::NaN;
}

// Negative zero passes, so an amount of "-0" is accepted.
bool NonNegative(const Soft &x) {
    return !IsNaN(x) && (!x.negative || x.isZero());
}

// Zero fails with either sign, which keeps a zero rate away from the division in the roubles row.
bool Positive(const Soft &x) {
    return !IsNaN(x) && !x.negative && !x.isZero();
}

// a < b for values that are not NaN: the sign of their difference, which rounding keeps.
bool Less(const Soft &a, const Soft &b) {
    const Soft difference = Subtract(a, b);
    return difference.negative && !difference.isZero();
}

// Stored in a double: a finite value that becomes infinite is a floating-point overflow.
Soft Store(const Soft &x) {
    const Soft stored = RoundToDouble(x);
    // An infinity or NaN that comes in goes out unchanged. 1e400 is finite in 80 bits but beyond a
    // double, so it throws.
    if (x.kind == Soft::Kind::Finite && stored.kind == Soft::Kind::Infinite) {
        throw Overflowed();
    }
    return stored;
}

// The 80-bit constants, each the exact quotient rounded once.
const Soft &FahrenheitPerCelsius() {
    static const Soft value = Divide(Integer(18), Integer(10));
    return value;
}
const Soft &FiveNinths() {
    static const Soft value = Divide(Integer(5), Integer(9));
    return value;
}
const Soft &KmPerMile() {
    static const Soft value = Divide(Integer(1609), Integer(1000));
    return value;
}

// AmountAndRate looks at the values alone: "12x" still counts as 12. ParsedNonNegative also wants
// the whole text to be a number, and None accepts whatever value was read.
enum class Check { None, AmountAndRate, ParsedNonNegative };

// Rows are found by the numeric value of Conversion, so the table and that enum must keep the same
// order. A formula that needs no rate ignores k.
struct Row {
    Soft (*formula)(const Soft &a, const Soft &k);
    Check check;
    const char *inputUnit;
    const char *resultUnit;
    const char *failureLine;
};

// The converter's table, evaluated left to right as written. The "K" of "Kбит/с" and "Kбайт/с" on
// the input side is Latin, the "К" of the result side Cyrillic; "Cкорости" starts with a Latin C.
const std::array<Row, kConversions> kRows = {{
    {[](const Soft &a, const Soft &) {
         return Add(Multiply(a, FahrenheitPerCelsius()), Integer(32));
     },
     Check::None, "°C", "°F", ""},
    {[](const Soft &a, const Soft &) { return Multiply(Subtract(a, Integer(32)), FiveNinths()); },
     Check::None, "°F", "°C", ""},
    {[](const Soft &a, const Soft &k) { return Multiply(a, k); }, Check::AmountAndRate, " $",
     " руб.", "число <0, а меньше нуля денежных единиц НЕТ"},
    {[](const Soft &a, const Soft &k) { return Divide(a, k); }, Check::AmountAndRate, " руб.", " $",
     "число <0, а меньше нуля денежных единиц НЕТ"},
    {[](const Soft &a, const Soft &) { return Multiply(a, Integer(60)); }, Check::ParsedNonNegative,
     " ч. ", " мин. ", "часов меньше 0 НЕТ"},
    {[](const Soft &a, const Soft &) { return Divide(a, Integer(60)); }, Check::ParsedNonNegative,
     " мин.", " ч.", "минут меньше 0 НЕТ"},
    {[](const Soft &a, const Soft &) { return Divide(a, Integer(8)); }, Check::ParsedNonNegative,
     " Kбит/с ", " Кбайт/с ", "скорости соединения меньше 0 НЕТ"},
    {[](const Soft &a, const Soft &) { return Multiply(a, Integer(8)); }, Check::ParsedNonNegative,
     " Kбайт/с ", " Кбит/с ", "скорости соединения меньше 0 НЕТ"},
    {[](const Soft &a, const Soft &) { return Divide(Multiply(a, Integer(1000)), Integer(3600)); },
     Check::ParsedNonNegative, " КМ/Ч", " М/С", "Cкорости меньше 0 НЕТ"},
    {[](const Soft &a, const Soft &) { return Multiply(Divide(a, Integer(1000)), Integer(3600)); },
     Check::ParsedNonNegative, " М/С", " КМ/Ч", "Cкорости меньше 0 НЕТ"},
    {[](const Soft &a, const Soft &) { return Multiply(a, KmPerMile()); }, Check::ParsedNonNegative,
     " миль", " км", "Длины меньше 0 НЕТ"},
    {[](const Soft &a, const Soft &) { return Divide(a, KmPerMile()); }, Check::ParsedNonNegative,
     " км", " миль", "длины меньше 0 НЕТ"},
}};

// Characters of code 32 or less at both ends go.
std::string Trim(std::string text) {
    // Without the cast, a signed char would make the UTF-8 bytes of the Cyrillic units negative,
    // and they would be trimmed as blanks.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!text.empty() && blank(text.back())) {
        text.pop_back();
    }
    std::size_t first = 0;
    while (first < text.size() && blank(text[first])) {
        ++first;
    }
    return text.substr(first);
}

// (2^53 - 1) * 2^971.
const Soft &LargestDouble() {
    static const Soft value = [] {
        Soft x;
        // The shift by 11 sets the top bit of the 64, and the exponent drops by 11 to match. Add
        // compares exponents before significands, so a value left unshifted would be ordered
        // wrongly.
        x.significand = ((std::uint64_t{1} << 53) - 1) << 11;
        x.exponent = 971 - 11;
        return x;
    }();
    return value;
}

// r * 100 as a double, truncated toward zero to a count of hundredths and divided by 100 again.
// A count has no sign of zero. Hundredths past the double range (r is then a whole number already)
// leave r as it is.
Soft TruncatedToHundredths(const Soft &r) {
    if (r.kind != Soft::Kind::Finite) {
        throw Invalid();
    }
    const Soft hundredths = Multiply(r, Integer(100));
    Soft magnitude = hundredths;
    magnitude.negative = false;
    // Past this point the product fits a double, so rounding it below cannot give an infinity.
    if (Less(LargestDouble(), magnitude)) {
        return r;
    }
    // Rounding to a double comes before the truncation and can decide the count. The double
    // nearest 0.29 lies slightly below it; times 100 it rounds to just under 29, so the count is
    // 28 and the result 0.28.
    const Soft count = Truncate(RoundToDouble(hundredths));
    if (count.isZero()) {
        return Soft{};
    }
    return RoundToDouble(Divide(count, Integer(100)));
}

// r rounded to a 64-bit integer, ties to even, and written without decimals.
std::string WholeText(const Soft &r) {
    if (r.kind != Soft::Kind::Finite) {
        throw Invalid();
    }
    const Soft twoTo63 = Integer(std::uint64_t{1} << 63);
    // The range is that of a signed 64-bit integer: -2^63 is accepted, 2^63 is not.
    const bool inRange = r.negative ? !Less(twoTo63, Negated(r)) : Less(r, twoTo63);
    if (!inRange) {
        throw Invalid();
    }
    Soft magnitude = r;
    magnitude.negative = false;
    // RoundToInteger ignores the sign, so it gets the magnitude and the sign is put back
    // afterwards.
    const std::uint64_t n = RoundToInteger(magnitude);
    Soft whole = Integer(n);
    // A negative value that rounds to zero loses its sign: -0.4 is written "0", not "-0".
    whole.negative = r.negative && n != 0;
    return Format(whole, 0);
}

Outcome Failed(Outcome::Kind kind) {
    Outcome outcome;
    outcome.kind = kind;
    return outcome;
}

}  // namespace

Outcome ResultText(const Soft &r, Options options) {
    try {
        Soft result = r;
        if (options.truncateToHundredths) {
            result = TruncatedToHundredths(result);
        }
        // Truncation runs first and can change the rounding: 2.509 becomes 2.50, a tie that goes
        // to 2, while rounding alone gives 3. With neither option an infinity is written as text
        // instead of raising Invalid.
        return {Outcome::Kind::Line, options.roundToWhole ? WholeText(result) : Format(result, 2)};
    } catch (const Invalid &) {
        return Failed(Outcome::Kind::InvalidOperation);
    }
}

Reading Read(std::u16string_view text) {
    Reading reading;
    try {
        reading.parsed = Parse(text);
    } catch (const Overflow &) {
        reading.overflows = true;
    }
    return reading;
}

Fields::Number Fields::Stored(const Reading &reading) {
    Number number;
    number.overflows = reading.overflows;
    if (!reading.overflows) {
        // A text that fails to parse still has a value, the digits read before the error, and it
        // is stored all the same.
        number.parsed = reading.parsed.errorPosition == 0;
        try {
            number.value = Store(reading.parsed.value);
        } catch (const Overflowed &) {
            number.overflows = true;
        }
    }
    return number;
}

Fields::Fields(const Reading &amount, const Reading &rate)
    : amount_(Stored(amount)), rate_(Stored(rate)) {
    // After an overflow the text stays empty; Line returns before it would use it.
    if (!amount_.overflows) {
        amountText_ = Format(amount_.value, 2);
    }
}

Outcome Fields::Line(Conversion conversion, Options options) const {
    const Row &row = kRows.at(static_cast<std::size_t>(conversion));
    if (amount_.overflows) {
        return Failed(Outcome::Kind::Overflow);
    }
    const Soft &a = amount_.value;
    Soft k;
    bool valid = true;
    switch (row.check) {
        case Check::None:
            break;
        case Check::AmountAndRate:
            // A rate that overflowed matters to the money rows alone; the other rows do not look
            // at it.
            if (rate_.overflows) {
                return Failed(Outcome::Kind::Overflow);
            }
            k = rate_.value;
            valid = NonNegative(a) && Positive(k);
            break;
        case Check::ParsedNonNegative:
            valid = amount_.parsed && NonNegative(a);
            break;
    }
    // A failed check is an ordinary line with the row's message, not an error, and the formula is
    // not evaluated.
    if (!valid) {
        return {Outcome::Kind::Line, row.failureLine};
    }
    const Soft exact = row.formula(a, k);
    // Infinite inputs can lead here: an amount of 0 times a rate read from "1e5200" is zero times
    // infinity, which is NaN.
    if (IsNaN(exact)) {
        return Failed(Outcome::Kind::InvalidOperation);
    }
    Soft r;
    try {
        r = Store(exact);
    } catch (const Overflowed &) {
        return Failed(Outcome::Kind::Overflow);
    }
    const Outcome result = ResultText(r, options);
    if (result.kind != Outcome::Kind::Line) {
        return result;
    }
    // Trimming drops the outer blanks of the units and the leading blank that Format puts before a
    // positive number in exponent form. Two hours give "2.00 ч. = 120.00 мин.".
    return {Outcome::Kind::Line,
            Trim(amountText_ + row.inputUnit) + " = " + Trim(result.line + row.resultUnit)};
}

Outcome ConvertLine(Conversion conversion, std::u16string_view amount, std::u16string_view rate,
                    Options options) {
    // Both texts are read even when the conversion has no use for the rate. Build Fields directly
    // to run several conversions on one pair of texts.
    return Fields(Read(amount), Read(rate)).Line(conversion, options);
}

std::string Describe(const Outcome &outcome) {
    switch (outcome.kind) {
        case Outcome::Kind::Line:
            return "line \"" + outcome.line + "\"";
        case Outcome::Kind::Overflow:
            return "floating-point overflow";
        case Outcome::Kind::InvalidOperation:
            return "invalid operation";
    }
    // Reached only if kind holds a value outside the enum.
    return "?";
}

}  // namespace vemo::exact
