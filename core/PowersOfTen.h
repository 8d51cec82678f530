// SPDX-License-Identifier: GPL-3.0-or-later
// Decimal scaling in 80-bit arithmetic: multiplies or divides by 10^|n| through three tabled
// factors, each the nearest 80-bit value of its power of ten.
//
// ScaleByPowerOfTen(x, n) with |n| = 32 * 16 * c + 32 * b + a (a < 32, b < 16) computes
//   x op 10^a op 10^(32 b) op 10^(512 c)      (op is * for n > 0, / for n < 0)
// rounding each step to 80 bits. So 10^40 is reached as (1 * 10^8) * 10^32, and 12345e-3 as
// 12345 / 10^3 = 12.345 (rounded once). The largest factor tabled is 10^4608, so |n| must stay
// below kScaleLimit; callers decide what lies beyond it.
#pragma once

#include <cstdint>

#include "core/Extended.h"

namespace vemo {

// A decimal scale of this size or more does not fit the tables: the parser reads it as infinity
// (scale up) or zero (scale down).
inline constexpr std::int64_t kScaleLimit = 5120;

// Throws FloatOverflow when a step takes a finite value past the 80-bit range.
Extended ScaleByPowerOfTen(Extended x, std::int64_t n);

}  // namespace vemo
