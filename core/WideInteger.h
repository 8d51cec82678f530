// SPDX-License-Identifier: GPL-3.0-or-later
// The two 128-bit steps the software 80-bit arithmetic needs: a 64 x 64 -> 128-bit product and a
// 128 / 64-bit quotient that fits 64 bits. Compilers with unsigned __int128 (GCC, Clang) use it;
// the portable versions, on 32-bit halves, serve the others (MSVC) and are tested against it.
// Defining VEMO_NO_INT128 makes every compiler take the portable path.
#pragma once

#include <bit>
#include <cstdint>

namespace vemo::wide {

// hi * 2^64 + lo.
struct U128 {
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;
};

struct QuotientRemainder {
    std::uint64_t quotient = 0;
    std::uint64_t remainder = 0;
};

#if defined(__SIZEOF_INT128__) && !defined(VEMO_NO_INT128)
#define VEMO_HAS_INT128 1
#endif

#ifdef VEMO_HAS_INT128
// __extension__ keeps -Wpedantic quiet about the compiler's own 128-bit type.
__extension__ typedef unsigned __int128 NativeU128;
#endif

namespace portable {

constexpr U128 Multiply(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t kMask = 0xFFFFFFFF;
    const std::uint64_t a0 = a & kMask, a1 = a >> 32;
    const std::uint64_t b0 = b & kMask, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    // The middle column never overflows: three 32-bit parts and a carry.
    const std::uint64_t middle = (p00 >> 32) + (p01 & kMask) + (p10 & kMask);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & kMask)};
}

// (hi * 2^64 + lo) / divisor for hi < divisor, so that the quotient fits 64 bits: Knuth's
// algorithm D on 32-bit digits, as in Hacker's Delight (divlu).
constexpr QuotientRemainder Divide(std::uint64_t hi, std::uint64_t lo, std::uint64_t divisor) {
    constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
    constexpr std::uint64_t kMask = kBase - 1;
    const int shift = std::countl_zero(divisor);
    const std::uint64_t v = divisor << shift;
    const std::uint64_t vn1 = v >> 32, vn0 = v & kMask;
    const std::uint64_t un32 = (hi << shift) | (shift == 0 ? 0 : lo >> (64 - shift));
    const std::uint64_t un10 = lo << shift;
    const std::uint64_t un1 = un10 >> 32, un0 = un10 & kMask;

    std::uint64_t q1 = un32 / vn1;
    std::uint64_t rhat = un32 - q1 * vn1;
    while (q1 >= kBase || q1 * vn0 > kBase * rhat + un1) {
        --q1;
        rhat += vn1;
        if (rhat >= kBase) {
            break;
        }
    }
    const std::uint64_t un21 = un32 * kBase + un1 - q1 * v;
    std::uint64_t q0 = un21 / vn1;
    rhat = un21 - q0 * vn1;
    while (q0 >= kBase || q0 * vn0 > kBase * rhat + un0) {
        --q0;
        rhat += vn1;
        if (rhat >= kBase) {
            break;
        }
    }
    return {q1 * kBase + q0, (un21 * kBase + un0 - q0 * v) >> shift};
}

}  // namespace portable

inline U128 Multiply(std::uint64_t a, std::uint64_t b) {
#ifdef VEMO_HAS_INT128
    const NativeU128 p = static_cast<NativeU128>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
    return portable::Multiply(a, b);
#endif
}

// Requires hi < divisor.
inline QuotientRemainder Divide(std::uint64_t hi, std::uint64_t lo, std::uint64_t divisor) {
#if defined(VEMO_HAS_INT128) && defined(__x86_64__)
    // One DIV instruction: the quotient is known to fit, which the compiler cannot see.
    std::uint64_t quotient, remainder;
    __asm__("divq %4" : "=a"(quotient), "=d"(remainder) : "a"(lo), "d"(hi), "rm"(divisor));
    return {quotient, remainder};
#elif defined(VEMO_HAS_INT128)
    const NativeU128 n = (static_cast<NativeU128>(hi) << 64) | lo;
    const auto quotient = static_cast<std::uint64_t>(n / divisor);
    return {quotient, lo - quotient * divisor};
#else
    return portable::Divide(hi, lo, divisor);
#endif
}

}  // namespace vemo::wide
