// SPDX-License-Identifier: GPL-3.0-or-later
// The arithmetic errors the program reports: a floating-point overflow and an invalid operation.
// Both derive from ArithmeticError, so a caller can tell them apart from input/output failures.
#pragma once

#include <stdexcept>

namespace vemo {

class ArithmeticError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A finite result too large for its destination (a double, or the 80-bit range itself).
class FloatOverflow : public ArithmeticError {
public:
    FloatOverflow() : ArithmeticError("Переполнение при вычислениях с плавающей точкой") {}
};

// An operation without a numeric result (infinity times zero, infinity divided by infinity), or
// rounding or truncating to an integer a value outside the integer range, infinities included.
class InvalidOperation : public ArithmeticError {
public:
    InvalidOperation() : ArithmeticError("Недопустимая операция с плавающей точкой") {}
};

}  // namespace vemo
