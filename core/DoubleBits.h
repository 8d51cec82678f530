// SPDX-License-Identifier: GPL-3.0-or-later
// The 64 bits of a double and back. A double is stored in the same byte order as a 64-bit integer
// on every CPU we build for, so the sign is bit 63, the exponent bits 62 to 52 and the fraction
// the rest, whatever the CPU's byte order.
#pragma once

#include <cstdint>
#include <cstring>

namespace vemo {

static_assert(sizeof(double) == sizeof(std::uint64_t));

inline std::uint64_t DoubleBits(double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

inline double DoubleFromBits(std::uint64_t bits) {
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

}  // namespace vemo
