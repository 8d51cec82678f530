// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed-decimals formatter: scaling to one or two integer digits, the digit string, and its
// rounding to the asked decimals.
#include "core/FormatFixed.h"

#include <cstdint>
#include <cstdio>

#include "core/PowersOfTen.h"

namespace vemo {
namespace {

// 19728 / 65536 is just below log10(2): floor(b * this) never overshoots the decimal exponent.
constexpr int kLog10Of2Times65536 = 19728;
constexpr int kLog10Shift = 16;
// The scaled value stops at a binary exponent below this, that is below 16.
constexpr int kStopBinaryExponent = 4;
// q * 10^17 gives the digit string; 10^17 is exact in 80 bits.
constexpr Extended kDigitScale = std::uint64_t{100000000000000000};
constexpr std::size_t kShortDigitCount = 18;
constexpr int kExponentWidth = 4;

struct DigitString {
    std::string digits;  // 18 digits, or 19 when q * 10^17 reached 10^18
    int exponent;        // E
    // Where the point stands: after E + 1 digits, or E + 2 when there are 19.
    int IntegerDigits() const {
        return exponent + static_cast<int>(digits.size() - kShortDigitCount) + 1;
    }
};

DigitString Digits(Extended magnitude) {
    int exponent = 0;
    if (magnitude >= 10) {
        for (int b = ilogb(magnitude); b >= kStopBinaryExponent; b = ilogb(magnitude)) {
            const int k = (b * kLog10Of2Times65536) >> kLog10Shift;
            magnitude = ScaleByPowerOfTen(magnitude, -k);
            exponent += k;
        }
    }
    const std::int64_t scaled = llrint(magnitude * kDigitScale);
    std::string digits = std::to_string(scaled);
    if (digits.size() < kShortDigitCount) {
        digits.insert(0, kShortDigitCount - digits.size(), '0');
    }
    return {digits, exponent};
}

// Two significant digits and a four-digit exponent. With 18 digits the second is rounded half up
// on the third; with 19 (q of 10 or more) the digits are "1" and q's units digit, and q's first
// decimal is dropped without rounding.
std::string ExponentForm(bool negative, const DigitString &d) {
    int exponent = d.IntegerDigits() - 1;
    int shown = (d.digits[0] - '0') * 10 + (d.digits[1] - '0');
    if (d.digits.size() == kShortDigitCount && d.digits[2] >= '5' && ++shown == 100) {
        shown = 10;
        ++exponent;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%c%d.%dE+%0*d", negative ? '-' : ' ', shown / 10, shown % 10,
                  kExponentWidth, exponent);
    return text;
}

// Keeps the integer digits and `decimals` more, rounding half up on the first dropped digit.
std::string FixedForm(bool negative, DigitString d, int decimals) {
    std::size_t integerDigits = static_cast<std::size_t>(d.IntegerDigits());
    const std::size_t kept = integerDigits + static_cast<std::size_t>(decimals);
    if (d.digits.size() < kept + 1) {
        d.digits.append(kept + 1 - d.digits.size(), '0');
    }
    const bool roundUp = d.digits[kept] >= '5';
    d.digits.resize(kept);
    if (roundUp) {
        std::size_t i = kept;
        while (i > 0 && d.digits[i - 1] == '9') {
            d.digits[--i] = '0';
        }
        if (i == 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++integerDigits;
        } else {
            ++d.digits[i - 1];
        }
    }
    std::string integer = d.digits.substr(0, integerDigits);
    const std::size_t firstSignificant = integer.find_first_not_of('0');
    integer.erase(0, std::min(firstSignificant, integer.size() - 1));

    std::string text = negative ? "-" : "";
    text += integer;
    if (decimals > 0) {
        text += '.';
        text += d.digits.substr(integerDigits);
    }
    return text;
}

}  // namespace

std::string FormatFixed(Extended x, int decimals) {
    if (isnan(x)) {
        return "Nan";
    }
    if (isinf(x)) {
        return x > 0 ? "+Inf" : "-Inf";
    }
    const bool negative = signbit(x);
    const DigitString d = Digits(fabs(x));
    if (d.exponent > kMaxFixedExponent) {
        return ExponentForm(negative, d);
    }
    return FixedForm(negative, d, decimals < 0 ? 0 : decimals);
}

}  // namespace vemo
