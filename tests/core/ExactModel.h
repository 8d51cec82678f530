// SPDX-License-Identifier: GPL-3.0-or-later
// A reference for the number text built from integers only: a software float with a 64-bit
// significand and the 80-bit exponent range, every operation rounded to nearest, ties to even,
// and the scaling, parser and formatter written again on top of it. The tests hold the library
// against it; nothing here computes in long double, the values only cross over bit for bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vemo::exact {

// Exponent of the smallest subnormal (2^-16445) and of the largest finite value's significand
// ((2^64 - 1) * 2^16320).
inline constexpr std::int64_t kMinExponent = -16445;
inline constexpr std::int64_t kMaxExponent = 16320;

// The largest power of ten with a finite 80-bit value.
inline constexpr int kMaxPowerOfTen = 4932;

// (-1)^negative * significand * 2^exponent. A finite non-zero value keeps the top bit of the
// significand set, unless it is subnormal, and then its exponent is kMinExponent. Zero has a zero
// significand.
struct Soft {
    enum class Kind { Finite, Infinite, NaN };
    Kind kind = Kind::Finite;
    bool negative = false;
    std::uint64_t significand = 0;
    std::int64_t exponent = 0;

    bool isZero() const { return kind == Kind::Finite && significand == 0; }
};

// Thrown by the scaling and the parser when a step takes a finite value past the range.
struct Overflow {};

Soft FromInteger(std::uint64_t value);
// A double's value, taken from its bits.
Soft FromDouble(double x);
Soft Infinity(bool negative);

// IEEE operations: an overflowing result is an infinity, an underflowing one subnormal or zero.
Soft Multiply(const Soft &a, const Soft &b);
Soft Divide(const Soft &a, const Soft &b);
Soft Add(const Soft &a, const Soft &b);

// x stored in a 64-bit double: rounded to 53 bits, ties to even, into the subnormal doubles and
// down to a zero of x's sign; an infinity from 2^1024 on. Infinities and NaNs stay as they are.
Soft RoundToDouble(const Soft &x);

// A finite x without its fraction, toward zero, keeping its sign (-0.5 gives -0).
Soft Truncate(const Soft &x);

// A non-negative finite value below 2^64 rounded to an integer, ties to even.
std::uint64_t RoundToInteger(const Soft &x);

// The nearest value to 10^j, 0 <= j <= kMaxPowerOfTen, from exact big-integer powers.
const Soft &PowerOfTen(int j);

// x times or divided by 10^|n| through 10^(|n| mod 32), 10^(32 ((|n| div 32) mod 16)) and
// 10^(512 (|n| div 512)), rounding each step. |n| < 5120. Throws Overflow.
Soft ScaleByTen(Soft x, std::int64_t n);

struct Parsed {
    Soft value;
    std::size_t errorPosition = 0;
};

// The number text as the program reads it. Throws Overflow.
Parsed Parse(std::u16string_view text);

// The number with a fixed count of decimals, or in exponent form from decimal exponent 36 on.
std::string Format(const Soft &x, int decimals);

// The 80-bit memory layout: explicit significand, then sign and biased exponent.
struct Bits80 {
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0;
    bool operator==(const Bits80 &) const = default;
};

Bits80 ToBits(const Soft &x);
Soft FromBits(const Bits80 &bits);

// Bit copies between the layout and the compiler's long double; no arithmetic.
Bits80 BitsOf(long double x);
long double LongDoubleOf(const Bits80 &bits);

// "0x3fff:8000000000000000"
std::string Hex(const Bits80 &bits);

}  // namespace vemo::exact
