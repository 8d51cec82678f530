// SPDX-License-Identifier: GPL-3.0-or-later
// 80-bit extended arithmetic in software, the same bit for bit on every CPU, with the checks that
// turn an out-of-range result into the program's typed arithmetic errors.
//
// Format: the x87 extended format. A sign, a 15-bit exponent biased by 16383 and a 64-bit
// significand whose top bit (the integer bit) is explicit:
//   biased 1..32766   normal      (-1)^s * significand * 2^(biased - 16383 - 63), top bit set
//   biased 0          subnormal   (-1)^s * significand * 2^-16445, top bit clear (or zero)
//   biased 32767      infinity (significand 2^63) or NaN (any other significand)
// The smallest subnormal is 2^-16445, the largest finite value (2^64 - 1) * 2^16320, about
// 1.19e4932.
//
// Rounding: + - * / compute the exact result and round it once to the nearest value with a 64-bit
// significand, ties to even, as the x87 does with 64-bit precision control:
//   (2^64 - 2) + 0.5   -> 2^64 - 2     halfway, the even significand wins
//   (2^64 - 1) + 0.5   -> 2^64         halfway; the odd significand rounds up into a new binade
//   5 / 9              -> 0x8E38E38E38E38E39 * 2^-64   (0x8E38...E38.E38... rounds up)
//   2^-16445 / 2       -> 0            halfway between 0 and the smallest subnormal: even is 0
//   3 * 2^-16445 / 2   -> 2^-16444     halfway between 1 and 2 subnormal units: even is 2
// A result that rounds past the largest finite value is an infinity; one below half the smallest
// subnormal is zero, with its sign. Invalid operations (inf - inf, 0 * inf, 0 / 0, inf / inf)
// give a NaN; x / 0 gives an infinity. Operations never throw: the callers decide which results
// are errors. A NaN operand gives that NaN back, quieted; NaNs compare unequal to everything.
//
// Conversions: from any double or 64-bit integer exactly; to double rounded to nearest, ties to
// even, into the subnormal doubles and down to zero, and to infinity past DBL_MAX (StoreDouble
// makes that last case an error).
#pragma once

#include <bit>
#include <cmath>
#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "core/DoubleBits.h"
#include "core/FloatErrors.h"

namespace vemo {

class Extended {
public:
    static constexpr int kBias = 16383;
    static constexpr int kMaxBiased = 0x7FFF;  // infinities and NaNs
    static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
    static constexpr std::uint16_t kSignBit = 0x8000;

    // Positive zero.
    constexpr Extended() = default;

    // Every double, exactly.
    Extended(double x) {  // implicit, as for the built-in types
        const auto bits = DoubleBits(x);
        const std::uint16_t sign = (bits >> 63) != 0 ? kSignBit : 0;
        const auto exponent = static_cast<int>((bits >> 52) & 0x7FF);
        const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
        if (exponent == 0x7FF) {
            // A NaN keeps its payload and becomes quiet.
            const std::uint64_t nan = fraction == 0 ? 0 : std::uint64_t{1} << 62;
            *this = FromBits(sign | kMaxBiased, kIntegerBit | (fraction << 11) | nan);
        } else if (exponent == 0) {
            if (fraction != 0) {
                const int shift = std::countl_zero(fraction);  // 12 or more
                *this = FromBits(static_cast<std::uint16_t>(sign | (kBias - 1011 - shift)),
                                 fraction << shift);
            } else {
                signExponent_ = sign;
            }
        } else {
            *this = FromBits(static_cast<std::uint16_t>(sign | (exponent - 1023 + kBias)),
                             kIntegerBit | (fraction << 11));
        }
    }

    // Every 64-bit integer, exactly.
    template <std::integral T>
    requires(!std::same_as<T, bool>) constexpr Extended(
        T value) {  // implicit, as for the built-in types
        std::uint64_t magnitude = static_cast<std::uint64_t>(value);
        std::uint16_t sign = 0;
        if constexpr (std::is_signed_v<T>) {
            if (value < 0) {
                magnitude = std::uint64_t{0} - magnitude;
                sign = kSignBit;
            }
        }
        if (magnitude != 0) {
            const int shift = std::countl_zero(magnitude);
            *this = FromBits(static_cast<std::uint16_t>(sign | (kBias + 63 - shift)),
                             magnitude << shift);
        } else {
            signExponent_ = sign;
        }
    }

    // significand * 2^exponent, which must be a finite 80-bit value (exact; it is not rounded).
    // The tables of constants are written this way, free of any decimal conversion:
    //   FromParts(0xE666666666666666, -63) is the 80-bit value nearest to 1.8.
    static constexpr Extended FromParts(std::uint64_t significand, int exponent) {
        if (significand == 0) {
            return {};
        }
        const int shift = std::countl_zero(significand);
        int biased = exponent + 63 - shift + kBias;
        significand <<= shift;
        if (biased >= kMaxBiased) {
            return Infinity();  // out of range: not a valid argument
        }
        if (biased <= 0) {
            // Subnormal; the bits shifted out must be zero.
            significand = 1 - biased < 64 ? significand >> (1 - biased) : 0;
            biased = 0;
        }
        return FromBits(static_cast<std::uint16_t>(biased), significand);
    }

    // The raw fields: sign and biased exponent (the sign in the top bit), and the significand.
    static constexpr Extended FromBits(std::uint16_t signExponent, std::uint64_t significand) {
        Extended x;
        x.signExponent_ = signExponent;
        x.significand_ = significand;
        return x;
    }
    constexpr std::uint16_t SignExponent() const { return signExponent_; }
    constexpr std::uint64_t Significand() const { return significand_; }

    static constexpr Extended Infinity() { return FromBits(kMaxBiased, kIntegerBit); }
    static constexpr Extended QuietNaN() {
        return FromBits(kMaxBiased, kIntegerBit | (kIntegerBit >> 1));
    }

    // Rounded to nearest, ties to even; a finite value past DBL_MAX gives an infinity.
    explicit operator double() const;

    constexpr Extended operator-() const {
        return FromBits(signExponent_ ^ kSignBit, significand_);
    }

    friend Extended operator+(Extended a, Extended b);
    friend Extended operator-(Extended a, Extended b) { return a + -b; }
    friend Extended operator*(Extended a, Extended b);
    friend Extended operator/(Extended a, Extended b);
    Extended &operator+=(Extended b) { return *this = *this + b; }
    Extended &operator-=(Extended b) { return *this = *this - b; }
    Extended &operator*=(Extended b) { return *this = *this * b; }
    Extended &operator/=(Extended b) { return *this = *this / b; }

    // IEEE comparisons: -0 == +0, a NaN is unordered with everything, itself included.
    friend bool operator==(Extended a, Extended b);
    friend std::partial_ordering operator<=>(Extended a, Extended b);

private:
    std::uint16_t signExponent_ = 0;
    std::uint64_t significand_ = 0;
};

constexpr bool signbit(Extended x) {
    return (x.SignExponent() & Extended::kSignBit) != 0;
}
constexpr bool isfinite(Extended x) {
    return (x.SignExponent() & Extended::kMaxBiased) != Extended::kMaxBiased;
}
constexpr bool isinf(Extended x) {
    return !isfinite(x) && x.Significand() == Extended::kIntegerBit;
}
constexpr bool isnan(Extended x) {
    return !isfinite(x) && x.Significand() != Extended::kIntegerBit;
}
constexpr Extended fabs(Extended x) {
    return Extended::FromBits(x.SignExponent() & Extended::kMaxBiased, x.Significand());
}

// The binary exponent b with 2^b <= |x| < 2^(b+1), subnormals included; FP_ILOGB0 for zero,
// FP_ILOGBNAN for a NaN and INT_MAX for an infinity, as std::ilogb.
int ilogb(Extended x);

// x rounded to the nearest integer, ties to even (2.5 -> 2, 3.5 -> 4, -0.5 -> 0). A NaN, an
// infinity or a value outside the 64-bit integer range throws InvalidOperation.
std::int64_t llrint(Extended x);

// Stores an extended value in a 64-bit double, as the program does with every parsed number and
// every result. A finite value too large for a double is a floating-point overflow; infinities and
// values that merely lose precision or underflow are stored as they round.
inline double StoreDouble(Extended x) {
    const double stored = static_cast<double>(x);
    if (std::isinf(stored) && !isinf(x)) {
        throw FloatOverflow();
    }
    return stored;
}

}  // namespace vemo

template <>
struct std::numeric_limits<vemo::Extended> {
    static constexpr bool is_specialized = true;
    static constexpr bool is_signed = true;
    static constexpr bool is_integer = false;
    static constexpr bool is_exact = false;
    static constexpr bool has_infinity = true;
    static constexpr bool has_quiet_NaN = true;
    static constexpr bool has_signaling_NaN = false;
    static constexpr bool is_iec559 = false;
    static constexpr bool is_bounded = true;
    static constexpr bool is_modulo = false;
    static constexpr bool traps = false;
    static constexpr std::float_round_style round_style = std::round_to_nearest;
    static constexpr int radix = 2;
    static constexpr int digits = 64;
    static constexpr int digits10 = 18;
    static constexpr int max_digits10 = 21;
    static constexpr int min_exponent = -16381;
    static constexpr int min_exponent10 = -4931;
    static constexpr int max_exponent = 16384;
    static constexpr int max_exponent10 = 4932;

    static constexpr vemo::Extended min() {
        return vemo::Extended::FromBits(1, vemo::Extended::kIntegerBit);
    }
    static constexpr vemo::Extended max() {
        return vemo::Extended::FromBits(0x7FFE, ~std::uint64_t{0});
    }
    static constexpr vemo::Extended lowest() { return -max(); }
    static constexpr vemo::Extended epsilon() { return vemo::Extended::FromParts(1, -63); }
    static constexpr vemo::Extended round_error() { return vemo::Extended::FromParts(1, -1); }
    static constexpr vemo::Extended denorm_min() { return vemo::Extended::FromBits(0, 1); }
    static constexpr vemo::Extended infinity() { return vemo::Extended::Infinity(); }
    static constexpr vemo::Extended quiet_NaN() { return vemo::Extended::QuietNaN(); }
};
