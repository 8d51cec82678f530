// SPDX-License-Identifier: GPL-3.0-or-later
// The exact model's unsigned 128-bit integer, on two 64-bit halves: plain C++ that gives the same
// results on every CPU, 32-bit ones included, where the compiler has no unsigned __int128. It
// holds significands, their products and sums, and the dividends of the model's divisions.
// Arithmetic wraps modulo 2^128 as the built-in unsigned types do; shifts take 0 to 127 places;
// division is by a 64-bit divisor, which is all the model needs, and gives the remainder with the
// quotient.
#pragma once

#include <compare>
#include <cstdint>

namespace vemo::exact {

class Wide {
public:
    constexpr Wide() = default;
    // Implicit, as for the built-in integer types: m == 0, m | 1, Wide{1} << n read as they would.
    constexpr Wide(std::uint64_t value) : low_(value) {}  // NOLINT(google-explicit-constructor)
    static constexpr Wide FromHalves(std::uint64_t high, std::uint64_t low) {
        Wide w;
        w.high_ = high;
        w.low_ = low;
        return w;
    }

    constexpr std::uint64_t High() const { return high_; }
    constexpr std::uint64_t Low() const { return low_; }
    // The low 64 bits, as a cast of a built-in integer to a narrower one gives them.
    constexpr explicit operator std::uint64_t() const { return low_; }

    friend constexpr bool operator==(Wide, Wide) = default;
    friend constexpr std::strong_ordering operator<=>(Wide a, Wide b) {
        return a.high_ != b.high_ ? a.high_ <=> b.high_ : a.low_ <=> b.low_;
    }

    friend constexpr Wide operator+(Wide a, Wide b) {
        const std::uint64_t low = a.low_ + b.low_;
        return FromHalves(a.high_ + b.high_ + (low < a.low_ ? 1 : 0), low);
    }
    friend constexpr Wide operator-(Wide a, Wide b) {
        return FromHalves(a.high_ - b.high_ - (a.low_ < b.low_ ? 1 : 0), a.low_ - b.low_);
    }
    // The low 128 bits of the product.
    friend constexpr Wide operator*(Wide a, Wide b) {
        const Wide low = Product(a.low_, b.low_);
        return FromHalves(low.high_ + a.high_ * b.low_ + a.low_ * b.high_, low.low_);
    }

    friend constexpr Wide operator&(Wide a, Wide b) {
        return FromHalves(a.high_ & b.high_, a.low_ & b.low_);
    }
    friend constexpr Wide operator|(Wide a, Wide b) {
        return FromHalves(a.high_ | b.high_, a.low_ | b.low_);
    }
    friend constexpr Wide operator<<(Wide a, int n) {
        if (n == 0) {
            return a;
        }
        if (n >= 64) {
            return FromHalves(a.low_ << (n - 64), 0);
        }
        return FromHalves((a.high_ << n) | (a.low_ >> (64 - n)), a.low_ << n);
    }
    friend constexpr Wide operator>>(Wide a, int n) {
        if (n == 0) {
            return a;
        }
        if (n >= 64) {
            return FromHalves(0, a.high_ >> (n - 64));
        }
        return FromHalves(a.high_ >> n, (a.low_ >> n) | (a.high_ << (64 - n)));
    }

    struct Division;
    // Quotient and remainder by a non-zero 64-bit divisor.
    static constexpr Division Divide(Wide dividend, std::uint64_t divisor);

private:
    // The full product of two 64-bit numbers, from their 32-bit halves.
    static constexpr Wide Product(std::uint64_t a, std::uint64_t b) {
        constexpr std::uint64_t kMask = 0xFFFFFFFF;
        const std::uint64_t a0 = a & kMask, a1 = a >> 32, b0 = b & kMask, b1 = b >> 32;
        const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
        // Three 32-bit parts: no overflow.
        const std::uint64_t middle = (p00 >> 32) + (p01 & kMask) + (p10 & kMask);
        return FromHalves(p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32),
                          (middle << 32) | (p00 & kMask));
    }

    std::uint64_t high_ = 0;
    std::uint64_t low_ = 0;
};

struct Wide::Division {
    Wide quotient;
    std::uint64_t remainder = 0;
};

// The high half divides as it is; the low half one bit at a time, schoolbook style. The running
// remainder stays below the divisor, so doubling it overflows 64 bits only when the result is at
// least the divisor, and subtracting then brings it back below.
constexpr Wide::Division Wide::Divide(Wide dividend, std::uint64_t divisor) {
    if (dividend.high_ == 0) {
        return {dividend.low_ / divisor, dividend.low_ % divisor};
    }
    std::uint64_t remainder = dividend.high_ % divisor;
    std::uint64_t low = 0;
    for (int bit = 63; bit >= 0; --bit) {
        const bool carry = (remainder >> 63) != 0;
        remainder = (remainder << 1) | ((dividend.low_ >> bit) & 1);
        low <<= 1;
        if (carry || remainder >= divisor) {
            remainder -= divisor;
            low |= 1;
        }
    }
    return {FromHalves(dividend.high_ / divisor, low), remainder};
}

}  // namespace vemo::exact
