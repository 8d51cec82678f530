// The number parser: grammar walk, digit accumulation and decimal scaling.
#include "converter/ParseNumber.h"

#include <algorithm>
#include <cstdint>

#include "converter/PowersOfTen.h"

namespace vemo {
namespace {

// Any exponent beyond the scale limit gives the same result; saturating here keeps the count
// itself from overflowing however many exponent digits are typed.
constexpr std::int64_t kExponentSaturation = std::int64_t{1} << 50;

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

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
    std::int64_t TakeDigits(Extended &digits) {
        std::int64_t count = 0;
        for (; !AtEnd() && IsDigit(Peek()); ++pos_, ++count) {
            const Extended shifted = digits * 10;
            if (std::isinf(shifted)) {
                throw FloatOverflow();
            }
            digits = shifted + static_cast<int>(Peek() - u'0');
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

    Extended digits = 0;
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
            return {digits, in.Position()};
        }
        exponent = in.TakeExponentDigits();
        if (negativeExponent) {
            exponent = -exponent;
        }
    }
    if (!in.AtEnd()) {
        return {digits, in.Position()};
    }

    const std::int64_t scale = exponent - decimals;
    Extended value;
    if (scale >= kScaleLimit) {
        value = std::numeric_limits<Extended>::infinity();
    } else if (scale <= -kScaleLimit) {
        value = 0;
    } else {
        value = ScaleByPowerOfTen(digits, scale);
    }
    return {negative ? -value : value, 0};
}

}  // namespace vemo
