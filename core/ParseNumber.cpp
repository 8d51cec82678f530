// SPDX-License-Identifier: GPL-3.0-or-later
// The number parser: grammar walk, digit accumulation and decimal scaling.
#include "core/ParseNumber.h"

#include <algorithm>
#include <cstdint>

#include "core/PowersOfTen.h"

namespace vemo {
namespace {

// Any exponent beyond the scale limit gives the same result; saturating here keeps the count
// itself from overflowing however many exponent digits are typed.
constexpr std::int64_t kExponentSaturation = std::int64_t{1} << 50;

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// value * 10 + digit in 80 bits. While the value fits 64 bits every step is exact in 80 bits too
// (the significand has 64 bits), so it runs on integers until then and on 80 bits after.
class DigitAccumulator {
public:
    void Add(int digit) {
        if (!wide_ && exact_ <= kExactLimit) {
            exact_ = exact_ * 10 + static_cast<std::uint64_t>(digit);
            return;
        }
        if (!wide_) {
            wide_ = true;
            value_ = static_cast<Extended>(exact_);
        }
        const Extended shifted = value_ * 10;
        if (isinf(shifted)) {
            throw FloatOverflow();
        }
        value_ = shifted + digit;
    }
    Extended Value() const { return wide_ ? value_ : static_cast<Extended>(exact_); }

private:
    // The largest value for which value * 10 + 9 still fits 64 bits.
    static constexpr std::uint64_t kExactLimit = (UINT64_MAX - 9) / 10;

    std::uint64_t exact_ = 0;
    Extended value_ = 0;
    bool wide_ = false;
};

class Reader {
public:
    explicit Reader(std::u16string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ >= text_.size(); }
    char16_t Peek() const { return text_[pos_]; }
    bool Take(char16_t a, char16_t b) {
        if (!AtEnd() && (Peek() == a || Peek() == b)) {
            ++pos_;
            return true;
        }
        return false;
    }
    // Accumulates a run of digits into `digits`; returns how many there were.
    std::int64_t TakeDigits(DigitAccumulator &digits) {
        std::int64_t count = 0;
        for (; !AtEnd() && IsDigit(Peek()); ++pos_, ++count) {
            digits.Add(static_cast<int>(Peek() - u'0'));
        }
        return count;
    }
    std::int64_t TakeExponentDigits() {
        std::int64_t exponent = 0;
        for (; !AtEnd() && IsDigit(Peek()); ++pos_) {
            exponent = std::min(exponent * 10 + (Peek() - u'0'), kExponentSaturation);
        }
        return exponent;
    }
    void SkipBlanks() {
        while (!AtEnd() && Peek() == u' ') {
            ++pos_;
        }
    }
    // 1-based position of the current character, or just past the end.
    std::size_t Position() const { return pos_ + 1; }

private:
    std::u16string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

ParsedNumber ParseNumber(std::u16string_view text) {
    Reader in(text);
    in.SkipBlanks();
    const bool negative = !in.AtEnd() && in.Peek() == u'-';
    in.Take(u'+', u'-');
    if (in.AtEnd()) {
        return {0, in.Position()};
    }

    DigitAccumulator digits;
    in.TakeDigits(digits);
    std::int64_t decimals = 0;
    if (in.Take(u'.', u'.')) {
        decimals = in.TakeDigits(digits);
    }
    std::int64_t exponent = 0;
    if (in.Take(u'E', u'e')) {
        const bool negativeExponent = !in.AtEnd() && in.Peek() == u'-';
        in.Take(u'+', u'-');
        if (in.AtEnd() || !IsDigit(in.Peek())) {
            return {digits.Value(), in.Position()};
        }
        exponent = in.TakeExponentDigits();
        if (negativeExponent) {
            exponent = -exponent;
        }
    }
    if (!in.AtEnd()) {
        return {digits.Value(), in.Position()};
    }

    const std::int64_t scale = exponent - decimals;
    Extended value;
    if (scale >= kScaleLimit) {
        value = Extended::Infinity();
    } else if (scale <= -kScaleLimit) {
        value = 0;
    } else {
        value = ScaleByPowerOfTen(digits.Value(), scale);
    }
    return {negative ? -value : value, 0};
}

}  // namespace vemo
