// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a number typed by the user into an 80-bit value, with the position of the first
// character that does not fit the number's grammar.
//
// Grammar: blanks (code 32 only), an optional "+" or "-", digits, optionally "." and digits,
// optionally "E" or "e", an optional sign and at least one digit; nothing after that. Either digit
// run around the point may be empty, so "5.", ".5", "." and "e5" are numbers ("." and "e5" are 0).
// The decimal separator is always "."; no locale is consulted.
//
// Value: the digits are accumulated as value * 10 + digit in 80 bits, then scaled by 10^n with
// n = exponent - (digits after the point), see ScaleByPowerOfTen, then negated after "-":
//   "12.5"  -> 125 / 10^1 = 12.5                 "-0"    -> -0 (negative zero)
//   "1e3"   -> 1 * 10^3 = 1000                   "e5"    -> 0
//   "0e5120" -> +infinity (a scale of 5120 or more is infinity, whatever the digits)
//   "1e-5120" -> 0       (a scale of -5120 or less is zero)
//
// Errors: errorPosition is 1-based; a text that ends too early fails just past its end:
//   ""     -> position 1, value 0            "-"    -> position 2, value 0
//   "5 "   -> position 2 (the trailing blank) "1e"   -> position 3
// On failure the value is the digits read so far as one whole number, unscaled and unsigned:
//   "12a" -> 12, "1.5x" -> 15, "-3x" -> 3, "2e5x" -> 2.
//
// Exponents too long for any scale saturate, and any number of digits after the point counts,
// so such texts still get the value the scaling rule implies (infinity, zero or the exact scale).
// Throws FloatOverflow when the accumulated digits or their scaling pass the 80-bit range.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/Extended.h"

namespace vemo {

struct ParsedNumber {
    Extended value = 0;
    std::size_t errorPosition = 0;  // 0 on success
    bool ok() const { return errorPosition == 0; }
};

ParsedNumber ParseNumber(std::u16string_view text);

}  // namespace vemo
