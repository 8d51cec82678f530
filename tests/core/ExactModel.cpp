// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExactModel.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "ExactWide.h"

namespace vemo::exact {
namespace {

// Computes in the 80-bit extended format with integers alone, and reads and writes decimal text on
// top of that arithmetic. A finite Soft is its significand times 2^exponent. Arithmetic results go
// through Round, which leaves the top significand bit set unless the value is zero or its exponent
// is kMinExponent; Add relies on this to order magnitudes. Parse and Format scale by powers of ten
// taken from a table that is built once from exact big integers. RoundToDouble is a separate
// second rounding, for values that are stored in a double.
constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;
constexpr int kExponentBias = 16383;
// Ten times 512, so the largest factor that ScaleByTen takes is 10^4608.
constexpr std::int64_t kScaleLimit = 5120;

// Gives 0 for zero, which Round can meet when only the sticky part is left.
int BitLength(Wide v) {
    if (v.High() != 0) {
        return 128 - std::countl_zero(v.High());
    }
    return 64 - std::countl_zero(v.Low());
}

Soft Zero(bool negative) {
    Soft z;
    z.negative = negative;
    return z;
}

Soft NotANumber() {
    Soft n;
    n.kind = Soft::Kind::NaN;
    return n;
}

// Rounds (-1)^negative * (m + f) * 2^e to the format, where f lies strictly between 0 and 1 when
// sticky is set and is 0 otherwise. Callers keep sticky clear whenever m alone is exact.
Soft Round(bool negative, Wide m, std::int64_t e, bool sticky) {
    if (m == 0 && !sticky) {
        return Zero(negative);
    }
    // Picks the exponent that puts the top bit of m at bit 63, but not below the smallest one,
    // where the significand keeps leading zeros. For m = 3 and e = 0 the exponent is -62 and the
    // significand 3 * 2^62.
    std::int64_t exponent = std::max<std::int64_t>(e + BitLength(m) - 64, kMinExponent);
    const std::int64_t shift = exponent - e;
    std::uint64_t significand = 0;
    bool roundUp = false;
    if (shift <= 0) {
        // With no bits shifted out, the fraction f has no half to be compared with, so the
        // rounding could not be decided.
        if (sticky) {
            throw std::logic_error("inexact operand without spare bits");
        }
        significand = static_cast<std::uint64_t>(m << -shift);
    } else if (shift <= 128) {
        // A shift by the full 128 bits is handled apart from the general case; there the whole of
        // m is the rest.
        const Wide kept = shift == 128 ? 0 : m >> shift;
        const Wide rest = shift == 128 ? m : m & ((Wide{1} << shift) - 1);
        const Wide half = Wide{1} << (shift - 1);
        significand = static_cast<std::uint64_t>(kept);
        // A rest of exactly half is a tie only when sticky is clear; then the even significand
        // wins. With sticky set the value lies above half and goes up.
        roundUp = rest > half || (rest == half && (sticky || (significand & 1) != 0));
    }
    // With shift > 128 all of m lies below half a unit of 2^exponent: nothing is kept.
    if (roundUp) {
        ++significand;
        // Adding one to 2^64 - 1 wraps to zero. The true value is 2^64, written as 2^63 with the
        // exponent one higher.
        if (significand == 0) {
            significand = kTopBit;
            ++exponent;
        }
    }
    if (significand == 0) {
        return Zero(negative);
    }
    // Tested after the rounding, because the carry above can lift the exponent past the limit.
    if (exponent > kMaxExponent) {
        return Infinity(negative);
    }
    Soft r;
    r.negative = negative;
    r.significand = significand;
    r.exponent = exponent;
    return r;
}

// The value with its top significand bit set, the exponent free to go below the format's range.
struct Normalized {
    std::uint64_t significand;
    std::int64_t exponent;
};

// x must not be zero: its 64 leading zeros would make the shift as wide as the type.
Normalized Normalize(const Soft &x) {
    const int lead = std::countl_zero(x.significand);
    return {x.significand << lead, x.exponent - lead};
}

// Throws Overflow when a step on finite values gives an infinity.
Soft Checked(const Soft &result, const Soft &a, const Soft &b) {
    // An operand that is already infinite passes through without an exception.
    if (result.kind == Soft::Kind::Infinite && a.kind == Soft::Kind::Finite &&
        b.kind == Soft::Kind::Finite) {
        throw Overflow();
    }
    return result;
}

// floor(log2 x) for a finite non-zero x.
std::int64_t BinaryExponent(const Soft &x) {
    return x.exponent + 63 - std::countl_zero(x.significand);
}

}  // namespace

// Rounds the magnitude to the nearest integer, ties to even, and ignores the sign. A value of 2^64
// or more throws logic_error. 1.5 and 2.5 both give 2.
std::uint64_t RoundToInteger(const Soft &x) {
    if (x.exponent >= 0) {
        if (BinaryExponent(x) >= 64) {
            throw std::logic_error("integer out of range");
        }
        return x.significand << x.exponent;
    }
    const std::int64_t shift = -x.exponent;
    if (shift > 64) {
        return 0;  // below one half
    }
    const Wide whole = Wide{x.significand};
    // The shift can be 64, so 128-bit operands are used. For 0.5 kept is then 0 and rest equals
    // half, and the tie gives 0.
    const Wide kept = whole >> shift;
    const Wide rest = whole & ((Wide{1} << shift) - 1);
    const Wide half = Wide{1} << (shift - 1);
    const bool up = rest > half || (rest == half && (kept & 1) != 0);
    return static_cast<std::uint64_t>(kept) + (up ? 1 : 0);
}

namespace {

// An unsigned big integer, least significant 32-bit limb first.
class BigInteger {
public:
    // The value must not be zero, since bitLength takes the highest limb to be non-zero.
    explicit BigInteger(std::uint32_t value) : limbs_{value} {}

    void multiplyBy(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t &limb : limbs_) {
            // The largest case, (2^32 - 1)^2 plus a carry of 2^32 - 1, still fits in 64 bits.
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        // A limb is added only for a non-zero carry, which keeps the highest limb non-zero.
        if (carry != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(carry));
        }
    }

    std::int64_t bitLength() const {
        return 32 * static_cast<std::int64_t>(limbs_.size() - 1) +
               (32 - std::countl_zero(limbs_.back()));
    }

    bool bit(std::int64_t i) const { return ((limbs_[i / 32] >> (i % 32)) & 1) != 0; }

    // Whether any bit below position i is set.
    bool anyBelow(std::int64_t i) const {
        const std::int64_t whole = i / 32;
        for (std::int64_t j = 0; j < whole; ++j) {
            if (limbs_[j] != 0) {
                return true;
            }
        }
        // The mask covers the bits below i in the limb that holds it; the limbs before it were
        // tested whole.
        const std::uint32_t partial = (std::uint32_t{1} << (i % 32)) - 1;
        return i % 32 != 0 && (limbs_[whole] & partial) != 0;
    }

    // The nearest format value: the top 66 bits go to rounding, the rest only as sticky.
    Soft rounded() const {
        const std::int64_t length = bitLength();
        // 66 bits leave two below the 64 that are kept, so Round has spare bits when sticky is
        // set. A shorter number is taken whole and has no sticky part.
        const std::int64_t low = std::max<std::int64_t>(length - 66, 0);
        Wide top = 0;
        for (std::int64_t i = length - 1; i >= low; --i) {
            top = (top << 1) | (bit(i) ? 1 : 0);
        }
        return Round(false, top, low, anyBelow(low));
    }

private:
    std::vector<std::uint32_t> limbs_;
};

std::vector<Soft> BuildPowersOfTen() {
    std::vector<Soft> powers;
    powers.reserve(kMaxPowerOfTen + 1);
    BigInteger power(1);
    for (int j = 0; j <= kMaxPowerOfTen; ++j) {
        if (j > 0) {
            power.multiplyBy(10);
        }
        // The running power stays exact and only the copy is rounded, so errors do not build up
        // from one entry to the next. Up to 10^27 the entries are exact.
        powers.push_back(power.rounded());
    }
    return powers;
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The digits of n, at least width of them.
std::string Decimal(std::uint64_t n, std::size_t width) {
    std::string text;
    // The body runs at least once, so zero gives "0" and not an empty text.
    do {
        text.insert(text.begin(), static_cast<char>('0' + n % 10));
        n /= 10;
    } while (n != 0);
    if (text.size() < width) {
        text.insert(0, width - text.size(), '0');
    }
    return text;
}

// "S.DE+XXXX" from the significant digits of the value.
std::string ExponentForm(bool negative, const std::string &digits, std::int64_t decimalExponent) {
    // Format passes 18 digits, or 19 when the scaled value is 10 or more. With 19 the first two
    // digits stand for tens and units, so the exponent shown is one higher and the third digit is
    // dropped.
    int leading = (digits[0] - '0') * 10 + (digits[1] - '0');
    std::int64_t shown = decimalExponent + 1;
    if (digits.size() == 18) {
        // The third digit rounds the second, half up.
        shown = decimalExponent;
        if (digits[2] >= '5') {
            ++leading;
        }
        // 9.96 has leading digits 99 and a third digit 6: 99 becomes 100, which is written 1.0
        // with the next exponent.
        if (leading == 100) {
            leading = 10;
            ++shown;
        }
    }
    std::string text;
    text += negative ? '-' : ' ';
    text += static_cast<char>('0' + leading / 10);
    text += '.';
    text += static_cast<char>('0' + leading % 10);
    text += "E+";
    text += Decimal(static_cast<std::uint64_t>(shown), 4);
    return text;
}

// The digit string with its point after integerDigits of them, rounded half up to decimals.
std::string FixedForm(bool negative, const std::string &digits, std::size_t integerDigits,
                      std::size_t decimals) {
    // Integer digits and decimals as one row of numbers, and the first digit that falls away.
    std::vector<int> row(integerDigits + decimals, 0);
    // Stays 0 when the digits end before the row does; the rest of the row is then zeros.
    int dropped = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i < row.size()) {
            row[i] = digits[i] - '0';
        } else if (i == row.size()) {
            dropped = digits[i] - '0';
        }
    }
    if (dropped >= 5) {
        std::size_t i = row.size();
        // Nines turn to zeros until a digit can take the carry. 9.999 with two decimals has the
        // row 9, 9, 9 and drops a 9; the row becomes 0, 0, 0, gains a 1 in front and reads
        // "10.00".
        while (i > 0 && row[i - 1] == 9) {
            row[--i] = 0;
        }
        if (i == 0) {
            row.insert(row.begin(), 1);
            ++integerDigits;
        } else {
            ++row[i - 1];
        }
    }
    std::size_t first = 0;
    // The last integer digit stays even if it is zero, so 0.05 keeps the zero before its point.
    while (first + 1 < integerDigits && row[first] == 0) {
        ++first;
    }
    // The sign is written even when the digits round to zero: -0.001 with two decimals gives
    // "-0.00".
    std::string text = negative ? "-" : "";
    for (std::size_t i = first; i < row.size(); ++i) {
        // With no decimals this position is not reached, so no point is written.
        if (i == integerDigits) {
            text += '.';
        }
        text += static_cast<char>('0' + row[i]);
    }
    return text;
}

}  // namespace

Soft FromInteger(std::uint64_t value) {
    return Round(false, value, 0, false);
}

Soft FromDouble(double x) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const auto exponent = static_cast<std::int64_t>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (exponent == 0x7FF) {
        return fraction == 0 ? Infinity(negative) : NotANumber();
    }
    if (exponent == 0) {
        return Round(negative, fraction, -1074, false);  // zero or subnormal
    }
    // Adds the leading bit that a normal double leaves out. 1.0 has exponent field 1023, which
    // gives 2^52 * 2^-52.
    return Round(negative, fraction | (std::uint64_t{1} << 52), exponent - 1075, false);
}

Soft Infinity(bool negative) {
    Soft inf;
    inf.kind = Soft::Kind::Infinite;
    inf.negative = negative;
    return inf;
}

Soft Multiply(const Soft &a, const Soft &b) {
    const bool negative = a.negative != b.negative;
    if (a.kind == Soft::Kind::NaN || b.kind == Soft::Kind::NaN) {
        return NotANumber();
    }
    if (a.kind == Soft::Kind::Infinite || b.kind == Soft::Kind::Infinite) {
        return a.isZero() || b.isZero() ? NotANumber() : Infinity(negative);
    }
    // Two 64-bit significands multiply exactly in 128 bits, so the product is rounded just once.
    return Round(negative, Wide{a.significand} * b.significand, a.exponent + b.exponent, false);
}

Soft Divide(const Soft &a, const Soft &b) {
    const bool negative = a.negative != b.negative;
    if (a.kind == Soft::Kind::NaN || b.kind == Soft::Kind::NaN) {
        return NotANumber();
    }
    if (a.kind == Soft::Kind::Infinite) {
        return b.kind == Soft::Kind::Infinite ? NotANumber() : Infinity(negative);
    }
    if (b.kind == Soft::Kind::Infinite) {
        return Zero(negative);
    }
    if (b.isZero()) {
        return a.isZero() ? NotANumber() : Infinity(negative);
    }
    if (a.isZero()) {
        return Zero(negative);
    }
    // Both significands in [2^63, 2^64): the quotient of a * 2^66 by b has 66 or 67 bits.
    const Normalized x = Normalize(a);
    // Both operands need their top bit set; a subnormal dividend would otherwise give too few
    // quotient bits for Round to use the sticky flag.
    const Normalized y = Normalize(b);
    const Wide::Division head = Wide::Divide(Wide{x.significand} << 64, y.significand);
    // The remainder is less than the divisor, so this quotient is below 4 and fills exactly the
    // two low bits freed by the shift.
    const Wide::Division tail = Wide::Divide(Wide{head.remainder} << 2, y.significand);
    return Round(negative, (head.quotient << 2) | tail.quotient, x.exponent - y.exponent - 66,
                 tail.remainder != 0);
}

Soft Add(const Soft &a, const Soft &b) {
    if (a.kind == Soft::Kind::NaN || b.kind == Soft::Kind::NaN) {
        return NotANumber();
    }
    if (a.kind == Soft::Kind::Infinite && b.kind == Soft::Kind::Infinite) {
        return a.negative == b.negative ? a : NotANumber();
    }
    if (a.kind == Soft::Kind::Infinite) {
        return a;
    }
    if (b.kind == Soft::Kind::Infinite) {
        return b;
    }
    if (a.isZero() && b.isZero()) {
        // The sum of two zeros is negative only when both are.
        return Zero(a.negative && b.negative);
    }
    if (a.isZero()) {
        return b;
    }
    if (b.isZero()) {
        return a;
    }
    // Magnitudes order as (exponent, significand), subnormals included.
    const bool aLarger =
        a.exponent != b.exponent ? a.exponent > b.exponent : a.significand >= b.significand;
    const Soft &large = aLarger ? a : b;
    const Soft &small = aLarger ? b : a;
    // The larger one sits at bits 62..125; the smaller one is aligned to it, and what falls
    // below bit 0 only counts as sticky (it can only fall when the larger one is far bigger).
    const Wide big = Wide{large.significand} << 62;
    const std::int64_t gap = large.exponent - small.exponent;
    Wide little = 0;
    bool sticky = false;
    // Up to this gap the smaller value fits above bit 0 without loss, so the sum or difference is
    // exact before rounding.
    if (gap <= 62) {
        little = Wide{small.significand} << (62 - gap);
    } else if (gap - 62 < 64) {
        const std::int64_t out = gap - 62;
        little = small.significand >> out;
        sticky = (small.significand & ((std::uint64_t{1} << out) - 1)) != 0;
    } else {
        // The smaller value lies wholly below bit 0. It is not zero, so it still has to count in
        // the rounding.
        sticky = true;
    }
    const std::int64_t e = large.exponent - 62;
    if (large.negative == small.negative) {
        return Round(large.negative, big + little, e, sticky);
    }
    // Equal magnitudes of opposite sign give positive zero. With sticky set, one is borrowed so
    // that the fraction stays positive: 8 - 3.25 is 4 + 0.75, where 8 - 3 = 5 with sticky would
    // claim more than 5.
    if (!sticky) {
        const Wide difference = big - little;
        return Round(difference == 0 ? false : large.negative, difference, e, false);
    }
    // big - (little + f) = (big - little - 1) + (1 - f)
    return Round(large.negative, big - little - 1, e, true);
}

Soft RoundToDouble(const Soft &x) {
    if (x.kind != Soft::Kind::Finite || x.isZero()) {
        return x;
    }
    // The significand with its top bit set; a double keeps 53 bits of it, down to units of
    // 2^-1074, and what lies below the unit decides the rounding.
    const Normalized n = Normalize(x);
    constexpr std::int64_t kSmallestUnit = -1074;
    // The shift is 11 for normal doubles, since 64 - 53 = 11, and grows for subnormal ones as the
    // unit stops at 2^-1074.
    const std::int64_t unit = std::max<std::int64_t>(n.exponent + 64 - 53, kSmallestUnit);
    const std::int64_t shift = unit - n.exponent;
    std::uint64_t kept = 0;
    if (shift < 64) {
        kept = n.significand >> shift;
        const std::uint64_t rest = n.significand & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        if (rest > half || (rest == half && (kept & 1) != 0)) {
            ++kept;
        }
    } else if (shift == 64 && n.significand > kTopBit) {
        kept = 1;  // more than half the smallest unit
    }
    if (kept == 0) {
        return Zero(x.negative);
    }
    // kept has at most 54 bits, so this rounds nothing; it only brings the value back to its usual
    // form.
    const Soft rounded = Round(x.negative, kept, unit, false);
    constexpr std::int64_t kDoubleMaxBinaryExponent = 1023;
    // Tested after rounding, because a value just below 2^1024 can round up to it.
    if (BinaryExponent(rounded) > kDoubleMaxBinaryExponent) {
        return Infinity(x.negative);
    }
    return rounded;
}

Soft Truncate(const Soft &x) {
    if (x.kind != Soft::Kind::Finite || x.isZero() || x.exponent >= 0) {
        return x;
    }
    const std::int64_t shift = -x.exponent;
    // A shift of 64 or more leaves no integer bits and would be undefined on a 64-bit type. The
    // zero keeps the sign of x.
    const std::uint64_t whole = shift >= 64 ? 0 : x.significand >> shift;
    return Round(x.negative, whole, 0, false);
}

const Soft &PowerOfTen(int j) {
    // The table is built at the first call. An index outside it makes at() throw out_of_range.
    static const std::vector<Soft> powers = BuildPowersOfTen();
    return powers.at(static_cast<std::size_t>(j));
}

Soft ScaleByTen(Soft x, std::int64_t n) {
    const std::int64_t m = n < 0 ? -n : n;
    if (m >= kScaleLimit) {
        throw std::logic_error("scale out of range");
    }
    // Splits m into at most three table powers: 1000 is 8 + 480 + 512. Each step rounds, so their
    // order and number are part of the result.
    const std::int64_t factors[] = {m % 32, 32 * ((m / 32) % 16), 512 * (m / 512)};
    for (const std::int64_t j : factors) {
        const Soft &power = PowerOfTen(static_cast<int>(j));
        // A negative n divides by the power, since the table holds no negative ones; n = 0 divides
        // by 1. An infinity reached from finite values throws, while a result that is too small
        // becomes zero without notice.
        x = Checked(n > 0 ? Multiply(x, power) : Divide(x, power), x, power);
    }
    return x;
}

Parsed Parse(std::u16string_view text) {
    const Soft ten = FromInteger(10);
    Soft digits;  // every digit read so far, as one whole number
    std::size_t at = 0;
    // The position counts from 1, so 0 can mean success. The value is what was read so far,
    // without sign or exponent: "12,5" gives 12 and position 3.
    const auto fail = [&] { return Parsed{digits, at + 1}; };
    const auto more = [&] { return at < text.size(); };
    const auto readDigits = [&] {
        std::int64_t count = 0;
        while (more() && IsDigit(text[at])) {
            // Digits are rounded as they come in, so a text too long for 64 bits can differ from
            // its nearest value.
            const Soft shifted = Checked(Multiply(digits, ten), digits, ten);
            const Soft digit = FromInteger(text[at] - u'0');
            digits = Checked(Add(shifted, digit), shifted, digit);
            ++at;
            ++count;
        }
        return count;
    };

    while (more() && text[at] == u' ') {
        ++at;
    }
    bool negative = false;
    if (more() && (text[at] == u'+' || text[at] == u'-')) {
        negative = text[at] == u'-';
        ++at;
    }
    // An empty text, or one with just blanks or a sign, fails one past its end. A lone "." gets
    // through and reads as zero.
    if (!more()) {
        return fail();
    }
    readDigits();
    std::int64_t decimals = 0;
    if (more() && text[at] == u'.') {
        ++at;
        decimals = readDigits();
    }
    std::int64_t exponent = 0;
    if (more() && (text[at] == u'e' || text[at] == u'E')) {
        ++at;
        bool exponentNegative = false;
        if (more() && (text[at] == u'+' || text[at] == u'-')) {
            exponentNegative = text[at] == u'-';
            ++at;
        }
        if (!more() || !IsDigit(text[at])) {
            return fail();
        }
        // The cap keeps a long exponent from overflowing the integer while it stays far beyond
        // kScaleLimit.
        constexpr std::int64_t kSaturated = std::int64_t{1} << 40;
        while (more() && IsDigit(text[at])) {
            exponent = std::min(exponent * 10 + (text[at] - u'0'), kSaturated);
            ++at;
        }
        if (exponentNegative) {
            exponent = -exponent;
        }
    }
    if (more()) {
        return fail();
    }
    // Decimals were read into the whole number, so they lower the exponent: "12.5e3" is 125 with
    // scale 3 - 1 = 2, which gives 12500.
    const std::int64_t scale = exponent - decimals;
    Soft value;
    // An exponent this large gives an infinity without an exception, so "1e5200" is infinite while
    // "1e5000" throws Overflow inside ScaleByTen. At the other end the value stays zero.
    if (scale >= kScaleLimit) {
        value = Infinity(false);
    } else if (scale > -kScaleLimit) {
        value = ScaleByTen(digits, scale);
    }
    value.negative = value.negative != negative;
    return Parsed{value, 0};
}

std::string Format(const Soft &x, int decimals) {
    if (x.kind == Soft::Kind::NaN) {
        return "Nan";
    }
    if (x.kind == Soft::Kind::Infinite) {
        return x.negative ? "-Inf" : "+Inf";
    }
    // Below 16 (binary exponent 3 or less) the magnitude is used as it is.
    Soft q = x;
    q.negative = false;
    std::int64_t decimalExponent = 0;
    // Divides by a power of ten until the value is below 16. k is at least 1 from binary exponent
    // 4 on, so the loop ends. 16383 takes two passes: k = 3 gives 16.383, then k = 1 gives 1.6383
    // with decimalExponent 4.
    while (!q.isZero() && BinaryExponent(q) >= 4) {
        const std::int64_t k = BinaryExponent(q) * 19728 / 65536;
        q = ScaleByTen(q, -k);
        decimalExponent += k;
    }
    // q is below 16, so the product stays below 1.6 * 10^18 and fits in 64 bits. Padding to 18
    // digits keeps the leading zeros of a value below 1.
    const std::uint64_t n = RoundToInteger(Multiply(q, PowerOfTen(17)));
    const std::string digits = Decimal(n, 18);
    if (decimalExponent > 35) {
        return ExponentForm(x.negative, digits, decimalExponent);
    }
    // 18 digits hold one integer digit and 19 hold two, before the powers divided out are added.
    // For 12.345 that is 0 + 19 - 17 = 2.
    const auto integerDigits = static_cast<std::size_t>(decimalExponent) + digits.size() - 17;
    return FixedForm(x.negative, digits, integerDigits, static_cast<std::size_t>(decimals));
}

Bits80 ToBits(const Soft &x) {
    const std::uint16_t sign = x.negative ? 0x8000 : 0;
    switch (x.kind) {
        case Soft::Kind::NaN:
            return {0xC000000000000000, static_cast<std::uint16_t>(sign | 0x7FFF)};
        case Soft::Kind::Infinite:
            return {kTopBit, static_cast<std::uint16_t>(sign | 0x7FFF)};
        case Soft::Kind::Finite:
            break;
    }
    // A clear top bit is stored with exponent field 0, which FromBits reads back as kMinExponent.
    if ((x.significand & kTopBit) == 0) {
        return {x.significand, sign};  // zero or subnormal
    }
    // The field counts from the top bit, the Soft exponent from the lowest one, hence the 63. The
    // value 1 has exponent -63 and field 16383.
    const std::int64_t biased = x.exponent + kExponentBias + 63;
    return {x.significand, static_cast<std::uint16_t>(sign | biased)};
}

Soft FromBits(const Bits80 &bits) {
    const bool negative = (bits.signExponent & 0x8000) != 0;
    const int biased = bits.signExponent & 0x7FFF;
    if (biased == 0x7FFF) {
        // The shift drops the explicit top bit, so only the fraction bits tell an infinity from a
        // NaN.
        return (bits.significand << 1) == 0 ? Infinity(negative) : NotANumber();
    }
    const std::int64_t e = biased == 0 ? kMinExponent : biased - kExponentBias - 63;
    return Round(negative, bits.significand, e, false);
}

// Where long double has fewer than 10 bytes (32-bit ARM) they copy what there is; only the tests
// that first make sure long double is the x87 format use them.
constexpr std::size_t kLongDoubleBytes = std::max(sizeof(long double), std::size_t{10});

Bits80 BitsOf(long double x) {
    // Zeroed first, so bytes that x does not fill have a fixed value.
    unsigned char bytes[kLongDoubleBytes] = {};
    std::memcpy(bytes, &x, sizeof x);
    Bits80 bits;
    std::memcpy(&bits.significand, bytes, 8);
    // The significand takes the first eight bytes and the sign with the exponent the next two, as
    // x87 lays them out in memory.
    std::memcpy(&bits.signExponent, bytes + 8, 2);
    return bits;
}

long double LongDoubleOf(const Bits80 &bits) {
    unsigned char bytes[kLongDoubleBytes] = {};
    std::memcpy(bytes, &bits.significand, 8);
    std::memcpy(bytes + 8, &bits.signExponent, 2);
    long double x;
    std::memcpy(&x, bytes, sizeof x);
    return x;
}

std::string Hex(const Bits80 &bits) {
    // The text takes 23 characters and its terminator; the value 1 gives
    // "0x3fff:8000000000000000".
    char text[32];
    std::snprintf(text, sizeof text, "0x%04x:%016llx", static_cast<unsigned>(bits.signExponent),
                  static_cast<unsigned long long>(bits.significand));
    return text;
}

}  // namespace vemo::exact
