// 80-bit extended arithmetic for the number text and the conversions, with the checks that turn
// an out-of-range result into the program's typed arithmetic errors.
#pragma once

#include <cmath>
#include <limits>

#include "core/FloatErrors.h"

static_assert(std::numeric_limits<long double>::radix == 2 &&
                  std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "Vemo3 computes in the x87 80-bit extended format and needs long double to be "
              "exactly that format (GCC or Clang on x86-64). This compiler or target uses "
              "another long double, so parsed numbers and results would not be exact.");

namespace vemo {

// One x87 register value: 64-bit significand, 15-bit exponent. Every operation on it rounds
// to nearest, ties to even.
using Extended = long double;

// Stores an extended value in a 64-bit double, as the program does with every parsed number and
// every result. A finite value too large for a double is a floating-point overflow; infinities and
// values that merely lose precision or underflow are stored as they round.
inline double StoreDouble(Extended x) {
    const double stored = static_cast<double>(x);
    if (std::isinf(stored) && !std::isinf(x)) {
        throw FloatOverflow();
    }
    return stored;
}

}  // namespace vemo
