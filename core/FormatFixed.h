// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a number with a fixed count of decimals, the way every input and result appears in the
// output list.
//
// How: the magnitude m is brought into [1, 16) by dividing by powers of ten (k = floor(b * 19728
// / 65536) for binary exponent b >= 4, see ScaleByPowerOfTen), giving q and a decimal exponent E;
// below 10 it is left as it is (q = m, E = 0). q * 10^17, rounded to an integer (ties to even),
// gives 18 digits, or 19 when it reaches 10^18; the point stands after E + 1 of them (E + 2 with
// 19). That digit string is then rounded half up to the asked decimals:
//   0.125    -> "0.13"      digits 012500000000000000, first dropped digit 5 rounds up
//   9.999    -> "10.00"     the carry runs into a new integer digit
//   1000.005 -> "1000.00"   the double is 1000.00499999999999545...; q = 10.0004999... keeps a
//                           19th digit (1000049999999999999), so nothing rounds up
//   -0.0     -> "-0.00"     the sign of x is written even when the digits are all zero
//   -0.001   -> "-0.00"
// No thousands separator and no leading blank in fixed form. From E = 36 on (2^120, about
// 1.329e36; 10^36 itself is still fixed, with 37 integer digits) the exponent form is written:
// a blank or "-", two significant digits and a four-digit exponent. The second digit is rounded
// half up on the third, except when q is 10 or more: then the digits are "1" and q's units digit,
// the exponent is E + 1, and q's first decimal is dropped without rounding:
//   2e36    -> " 2.0E+0036"    -1.8e40 (stored as 1.79999999999999998e40) -> "-1.8E+0040"
//   1.59e38 -> " 1.5E+0038"    (q = 15.9: not rounded)
// Infinities are "+Inf" and "-Inf", a NaN "Nan".
#pragma once

#include <string>

#include "core/Extended.h"

namespace vemo {

// Decimal exponents above this are written in exponent form.
inline constexpr int kMaxFixedExponent = 35;

std::string FormatFixed(Extended x, int decimals);

}  // namespace vemo
