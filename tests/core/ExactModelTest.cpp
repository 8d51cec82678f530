// SPDX-License-Identifier: GPL-3.0-or-later
// Holds the number text against the integer model in ExactModel.h. The model is checked first,
// against the processor's own 80-bit arithmetic and the C library's correctly rounded strtold
// where long double is the x87 format; then the scaling, the formatter and the parser are
// compared with it on generated values and texts, bit for bit and character for character, on
// every CPU.
#include "ExactModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ExactConversions.h"
#include "ExactWide.h"
#include "core/Conversions.h"
#include "core/DoubleBits.h"
#include "core/FloatErrors.h"
#include "core/FormatFixed.h"
#include "core/ParseNumber.h"
#include "core/PowersOfTen.h"

namespace vemo {
namespace {

using exact::Bits80;
using exact::Soft;

// Every test starts its own Random from this seed, so a failing case comes back on the next run
// whichever other tests are selected.
constexpr std::uint64_t kSeed = 20240611;
// The explicit integer bit of an 80-bit significand. A normal value has it set and a subnormal one
// has it clear.
constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

// Collects disagreements, reporting only the first few in full.
class Mismatches {
public:
    void add(const std::string &what) {
        // The count goes on past the twelfth disagreement, so the total checked at the end of a
        // test is the true one. ADD_FAILURE does not stop the test, and the remaining cases still
        // run.
        if (count_++ < 12) {
            ADD_FAILURE() << what;
        }
    }
    int count() const { return count_; }

private:
    int count_ = 0;
};

// Numbers are taken from the engine by remainder and not through the standard distributions, whose
// results differ between library implementations. The slight bias of the remainder does not matter
// for the small ranges used here.
class Random {
public:
    Random() : engine_(kSeed) {}
    std::uint64_t bits() { return engine_(); }
    // Uniform in [0, n).
    int below(int n) { return static_cast<int>(engine_() % static_cast<std::uint64_t>(n)); }
    // Both ends are included: between(-3, 3) is -3 + below(7), which gives -3 to 3. high must not
    // be less than low, since below(0) would divide by zero.
    int between(int low, int high) { return low + below(high - low + 1); }
    bool oneIn(int n) { return below(n) == 0; }

    // Leading zeros can occur, so the number written may be shorter than count, and a count of 0
    // gives an empty text.
    std::string digits(int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += static_cast<char>('0' + below(10));
        }
        return text;
    }

    // Mostly a few units in the last place, now and then up to 2^40 of them, either way.
    std::int64_t ulpOffset() {
        // The span is a power of two: a span of 2 gives a limit of 4, the remainder by 9 is 0 to
        // 8, and taking off the limit leaves -4 to 4. Zero is a possible offset, so exact anchor
        // values are tested too.
        const int span = oneIn(4) ? below(41) : below(3);
        const std::int64_t limit = std::int64_t{1} << span;
        return static_cast<std::int64_t>(engine_() % static_cast<std::uint64_t>(2 * limit + 1)) -
               limit;
    }

private:
    std::mt19937_64 engine_;
};

bool HasX87LongDouble() {
    // Both conditions are needed. A 128-bit IEEE long double also has a max_exponent of 16384 but
    // 113 digits, and a long double that is only a double has 53 digits and 1024.
    return std::numeric_limits<long double>::digits == 64 &&
           std::numeric_limits<long double>::max_exponent == 16384;
}

// Between the model's layout and the library's type: the same fields, no arithmetic.
Extended ToExtended(const Bits80 &bits) {
    // The argument order is the reverse of the field order in Bits80: sign and exponent come first
    // here, the significand second.
    return Extended::FromBits(bits.signExponent, bits.significand);
}

Bits80 BitsOf(Extended x) {
    return {x.Significand(), x.SignExponent()};
}

// A double's value in the 80-bit layout, from its bits alone.
Bits80 BitsOfDouble(double x) {
    const auto bits = DoubleBits(x);
    const auto sign = static_cast<std::uint16_t>((bits >> 63) << 15);
    const auto exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (exponent == 0x7FF) {
        // A NaN gets the quiet bit, as it would when the processor widens a signaling NaN. An
        // infinity has a zero fraction and must not get the bit, or it would turn into a NaN.
        const std::uint64_t quiet = fraction != 0 ? std::uint64_t{1} << 62 : 0;
        return {kTopBit | quiet | (fraction << 11), static_cast<std::uint16_t>(sign | 0x7FFF)};
    }
    if (exponent == 0) {
        if (fraction == 0) {
            return {0, sign};
        }
        // A subnormal double is a normal 80-bit value, so its highest set bit is moved up to bit
        // 63 and the exponent lowered to match. The smallest, with fraction 1, shifts by 63 and
        // gets the biased exponent 16383 - 1011 - 63 = 15309, which is 2^-1074.
        const int shift = std::countl_zero(fraction);
        return {fraction << shift, static_cast<std::uint16_t>(sign | (16383 - 1011 - shift))};
    }
    // The 52 fraction bits go directly under the explicit top bit, hence the shift by 11, and the
    // exponent changes its bias from 1023 to 16383. 1.0 becomes 0x3fff:8000000000000000.
    return {kTopBit | (fraction << 11),
            static_cast<std::uint16_t>(sign | (exponent - 1023 + 16383))};
}

std::string DoubleHex(double x) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(DoubleBits(x)));
    return text;
}

std::string Printable(std::u16string_view text) {
    std::string shown;
    for (const char16_t c : text.substr(0, 80)) {
        // Anything outside printable ASCII is shown as an escape, so that tabs, embedded NULs and
        // digits of other scripts can be told apart in a failure message. An escape has six
        // characters and a terminator, which fits the eight-byte buffer.
        if (c >= 0x20 && c < 0x7F) {
            shown += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            shown += escape;
        }
    }
    if (text.size() > 80) {
        shown += "... (" + std::to_string(text.size()) + " chars)";
    }
    return '"' + shown + '"';
}

std::u16string Widen(const std::string &text) {
    // Each char becomes one UTF-16 unit of the same value, which is right for ASCII, and the
    // generators write nothing else. Other characters enter the texts later, through Spoil.
    return std::u16string(text.begin(), text.end());
}

Bits80 Negated(Bits80 bits) {
    bits.signExponent ^= 0x8000;
    return bits;
}

// A valid 80-bit encoding with the given biased exponent (0 for a subnormal) and random bits.
Bits80 RandomExtended(Random &random, int biased) {
    // biased must lie in 0 to 32766, because 32767 would encode an infinity or a NaN.
    Bits80 bits{random.bits() | kTopBit, static_cast<std::uint16_t>(biased)};
    // The mask clears at most the low 63 bits, so the top bit set above survives and a normal
    // value stays normalized.
    if (random.oneIn(4)) {
        // Trailing zeros make exact products, sums and halfway cases likely.
        bits.significand &= ~((std::uint64_t{1} << random.below(64)) - 1);
    }
    // With a zero exponent field the top bit has to be clear. Left set, the encoding would be a
    // pseudo-denormal, which no arithmetic result has, and a bitwise comparison could fail on
    // equal values.
    if (biased == 0) {
        bits.significand &= ~kTopBit;
    }
    // A subnormal can lose all its bits to the two masks. It then becomes the smallest subnormal,
    // so this function never returns zero, and the tests can divide by its results.
    if (bits.significand == 0) {
        bits.significand = 1;
    }
    return random.oneIn(2) ? Negated(bits) : bits;
}

// Limits a computed exponent to the finite encodings: 0 for subnormals up to 32766 for the largest
// values, which is what RandomExtended accepts.
int Clamp(int biased) {
    return biased < 0 ? 0 : biased > 32766 ? 32766 : biased;
}

// Moves a positive finite value by a few of its units, staying finite and positive.
double Nudge(double x, Random &random) {
    // The bit patterns of positive doubles are in the order of their values, so adding n to the
    // pattern moves n units and carries on correctly across a power of two and into or out of the
    // subnormals.
    const auto moved = static_cast<std::int64_t>(DoubleBits(x)) + random.ulpOffset();
    const double y = DoubleFromBits(static_cast<std::uint64_t>(moved));
    // A step to zero, into the negative patterns or up to infinity is dropped and x returned as it
    // was. An x of zero, which FromText can give for tiny exponents, stays zero or becomes a
    // subnormal.
    return moved > 0 && std::isfinite(y) ? y : x;
}

Bits80 Nudge(Bits80 x, Random &random) {
    // Unlike the overload for doubles, this one changes the significand alone, so sign and
    // exponent stay and the value does not cross a power of two.
    const std::uint64_t moved = x.significand + static_cast<std::uint64_t>(random.ulpOffset());
    // A clear top bit means that the sum fell below 2^63 or wrapped past 2^64: a significand of
    // exactly 2^63 moved by -1 is refused, for instance, and x is kept. Subnormals are left
    // unmoved.
    if ((moved & kTopBit) != 0 && (x.signExponent & 0x7FFF) != 0) {
        x.significand = moved;
    }
    return x;
}

double FromText(const std::string &text) {
    // Text out of range does not fail here: strtod gives an infinity for a value too large and
    // zero or a subnormal for one too small. An empty fraction, as in "7.e5", is accepted.
    return std::strtod(text.c_str(), nullptr);
}

// Values over the whole double range, with extra weight where the formatter decides something:
// near powers of ten and of two, halfway between decimals, at 10, 16 and where the exponent form
// starts.
double RandomDouble(Random &random) {
    double x = 0;
    switch (random.below(9)) {
        case 0:
            return DoubleFromBits(random.bits());  // NaNs and infinities included
        case 1:
            // A shift of 12 or more clears the sign and the exponent field. Larger shifts leave
            // shorter fractions, down to 0 or 1 unit at a shift of 63.
            x = DoubleFromBits(random.bits() >> random.between(12, 63));  // subnormal
            break;
        case 2:
            x = Nudge(FromText("1e" + std::to_string(random.between(-323, 308))), random);
            break;
        case 3: {
            const std::string mantissa = random.digits(random.between(1, 17));
            // Exponents below about -324 round to zero or to the last subnormals, so the lower end
            // of this range also yields zeros, which the sign flip at the end can turn into -0.
            const std::string exponent = std::to_string(random.between(-340, 308));
            x = FromText(mantissa.substr(0, 1) + "." + mantissa.substr(1) + "e" + exponent);
            if (random.oneIn(2)) {
                x = Nudge(x, random);
            }
            break;
        }
        case 4: {
            // k + 0.005 and k + 0.5, k with up to 16 digits.
            const std::string fraction = random.oneIn(3) ? "5" : random.digits(2) + "5";
            // A fraction of 5 is a tie at no decimals, and three digits ending in 5 aim at a tie
            // at two. Of the latter just .125, .375, .625 and .875 are exact in binary, while
            // others such as .005 fall slightly to one side, and the formatter has to see which.
            x = FromText(random.digits(random.between(1, 16)) + "." + fraction);
            if (random.oneIn(2)) {
                x = Nudge(x, random);
            }
            break;
        }
        case 5:
            // 2^120 is about 1.33e36, a little above the 10^36 where the exponent form begins, and
            // gets half of the draws. The rest covers the powers of two from the smallest
            // subnormal, 2^-1074, to 2^1023.
            x = Nudge(std::ldexp(1.0, random.oneIn(2) ? 120 : random.between(-1074, 1023)), random);
            break;
        case 6:
            x = Nudge(FromText("1e" + std::to_string(random.between(35, 37))), random);
            break;
        case 7: {
            const double anchors[] = {1.0, 10.0, 16.0, 100.0, 1e17, 1e18};
            x = Nudge(anchors[random.below(6)], random);
            break;
        }
        default:
            x = FromText(random.digits(random.between(1, 4)) + "." +
                         random.digits(random.between(0, 12)));
            break;
    }
    return random.oneIn(2) ? -x : x;
}

Bits80 RandomExtendedForFormat(Random &random) {
    switch (random.below(4)) {
        case 0:
            return RandomExtended(random, random.between(0, 32766));
        case 1:
            // Magnitudes from about 2^-70 to 2^131, from values that vanish at two decimals to
            // some past 10^36, which lies between 2^119 and 2^120. A draw over the whole exponent
            // range would rarely land here.
            return RandomExtended(random, random.between(16383 - 70, 16383 + 130));
        // Taken for two of the four draws, so half of the values lie next to a power of ten.
        default: {
            // Next to a power of ten: where the digits turn from 9s to a new leading 1.
            Bits80 x = Nudge(exact::ToBits(exact::PowerOfTen(random.between(0, 4932))), random);
            return random.oneIn(2) ? Negated(x) : x;
        }
    }
}

// A number text: blanks, a sign, up to 25 digits (sometimes many more) around an optional point,
// and an optional exponent spread over -5200..5200 or aimed at the ends of the 80-bit range.
std::string RandomNumberText(Random &random) {
    std::string text(random.oneIn(8) ? random.between(1, 3) : 0, ' ');
    const int sign = random.below(4);
    // The draws 2 and 3 add nothing, so half of the texts carry no sign.
    text += sign == 0 ? "-" : sign == 1 ? "+" : "";
    // No whole digits is a valid draw. With no decimals either, the text can be empty or consist
    // of blanks, a sign, a point or an exponent alone, which tests the parser's error positions
    // without any help from Spoil.
    int whole = random.below(26);
    if (random.oneIn(16)) {
        whole = random.between(30, 70);
    }
    int decimals = random.oneIn(3) ? random.below(26) : 0;
    if (random.oneIn(32)) {
        decimals = random.between(30, 400);
    }
    text += random.digits(whole);
    // One time in four a point is written even without decimals, as in "12.".
    if (decimals > 0 || random.oneIn(4)) {
        text += '.' + random.digits(decimals);
    }
    if (random.oneIn(3)) {
        return text;
    }
    text += random.oneIn(2) ? 'e' : 'E';
    std::int64_t exponent = 0;
    switch (random.below(5)) {
        case 0:
        case 1:
            exponent = random.between(-5200, 5200);
            break;
        case 2:  // around the largest finite values
            // Five whole digits without decimals and an offset of 0 give the exponent 4927, so the
            // value is below 10^4932. The largest finite value is about 1.19e4932, and an offset
            // of 1 or more can pass it.
            exponent = 4932 - whole + decimals + random.between(-3, 3);
            break;
        case 3:  // among the subnormals and the smallest of them
            // Five whole digits without decimals give -4937 before the offset, which puts the
            // value below 10^-4932, near the smallest normal value of about 3.4e-4932. Offsets
            // down to -25 go past the smallest subnormal, about 3.6e-4951, and so reach zero.
            exponent = -4932 - whole + decimals + random.between(-25, 3);
            break;
        default:
            exponent = random.between(-40, 40);
            break;
    }
    // The sign is written apart from the magnitude because zeros may have to go between them, as
    // in "e-0007".
    if (exponent < 0) {
        text += '-';
    } else if (random.oneIn(3)) {
        text += '+';
    }
    // Leading zeros must not change the exponent, even when there are more of them than a 64-bit
    // number has digits.
    if (random.oneIn(8)) {
        text += std::string(random.between(1, 25), '0');
    }
    // Twenty nines are already more than 2^64, so an exponent accumulated without a limit would
    // wrap. The sign is in the text by now, and the huge exponent goes either way.
    if (random.oneIn(64)) {
        return text + std::string(random.between(20, 30), '9');  // saturates
    }
    return text + std::to_string(exponent < 0 ? -exponent : exponent);
}

// Breaks a text the way typing does: a stray character, a trailing blank, a cut-off end.
std::u16string Spoil(std::u16string text, Random &random) {
    // The slash and the colon are the neighbours of '0' and '9' in ASCII and catch a digit test
    // that is off by one. U+0660 and U+FF10 are digits of other scripts, and the NUL catches code
    // that takes it for the end of the text.
    const char16_t strays[] = {u'x', u' ', u',',  u'.',  u'e',      u'E',      u'+',     u'-',
                               u'/', u':', u'\t', u'\0', u'\u0660', u'\uff10', u'\u0431'};
    const char16_t stray = strays[random.below(std::size(strays))];
    // Runs from 0 to the length itself, so a stray can also be appended, and an empty text gives 0
    // and not a remainder by zero.
    const auto at = static_cast<std::size_t>(random.below(static_cast<int>(text.size()) + 1));
    switch (random.below(4)) {
        case 0:
            text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), stray);
            break;
        case 1:
            // At the end position there is no character to replace and the text stays whole.
            // Spoiled texts can therefore still be valid, and the model decides what is expected
            // of them.
            if (at < text.size()) {
                text[at] = stray;
            }
            break;
        case 2:
            text += u' ';
            break;
        default:
            text.resize(at);
            break;
    }
    return text;
}

#ifdef __SIZEOF_INT128__
// The model's 128-bit integer against the compiler's own, where it has one: every operation on
// operands of every length, shifts by every count, divisors large and small.
TEST(ExactModel, WideIntegerMatchesTheCompilers) {
    // The __extension__ keeps pedantic builds from warning about the non-standard type.
    __extension__ typedef unsigned __int128 Native;
    const auto native = [](exact::Wide w) { return Native{w.High()} << 64 | w.Low(); };
    const auto wide = [](Native n) {
        return exact::Wide::FromHalves(static_cast<std::uint64_t>(n >> 64),
                                       static_cast<std::uint64_t>(n));
    };
    Random random;
    const auto operand = [&random] {
        // A shift by 0 to 127 places gives operands of every length. Unshifted random halves would
        // almost always fill both words and rarely exercise the short cases.
        return (Native{random.bits()} << 64 | random.bits()) >> random.below(128);
    };
    Mismatches mismatches;
    constexpr int kRounds = 100000;
    for (int i = 0; i < kRounds; ++i) {
        const Native a = operand();
        const Native b = operand();
        const int n = random.below(128);
        // The divisor is the low half of b, at least 1, because dividing by zero is undefined for
        // the native type.
        const std::uint64_t divisor = std::max<std::uint64_t>(static_cast<std::uint64_t>(b), 1);
        const exact::Wide::Division division = exact::Wide::Divide(wide(a), divisor);
        // The native type wraps modulo 2^128, so sums, differences and products have to wrap in
        // the same way. A smaller a minus a larger b is expected to give the wrapped value.
        const bool agree =
            native(wide(a) + wide(b)) == a + b && native(wide(a) - wide(b)) == a - b &&
            native(wide(a) * wide(b)) == a * b && native(wide(a) & wide(b)) == (a & b) &&
            native(wide(a) | wide(b)) == (a | b) && native(wide(a) << n) == a << n &&
            native(wide(a) >> n) == a >> n && (wide(a) < wide(b)) == (a < b) &&
            (wide(a) == wide(b)) == (a == b) && native(division.quotient) == a / divisor &&
            division.remainder == a % divisor;
        if (!agree) {
            char text[96];
            // printf has no conversion for 128 bits, so each operand is printed as two halves of
            // 16 hex digits.
            std::snprintf(
                text, sizeof text, "0x%016llx%016llx and 0x%016llx%016llx, %d places",
                static_cast<unsigned long long>(a >> 64), static_cast<unsigned long long>(a),
                static_cast<unsigned long long>(b >> 64), static_cast<unsigned long long>(b), n);
            mismatches.add(text);
        }
    }
    EXPECT_EQ(mismatches.count(), 0) << "of " << kRounds << " rounds";
}
#endif

TEST(ExactModel, ArithmeticMatchesTheProcessor) {
    if (!HasX87LongDouble()) {
        GTEST_SKIP() << "long double is not the x87 80-bit format here";
    }
    Random random;
    Mismatches mismatches;
    constexpr int kRounds = 30000;
    for (int i = 0; i < kRounds; ++i) {
        // Subnormals are one exponent out of 32767 and would hardly appear in a uniform draw, so
        // one operand in sixteen is made subnormal on purpose.
        const int biasedA = random.oneIn(16) ? 0 : random.between(0, 32766);
        const Bits80 a = RandomExtended(random, biasedA);
        // Products and quotients aimed from below the subnormals to past the largest value.
        const int target = random.between(-80, 32850);
        // Multiplying adds the biased exponents and takes off one bias, so this choice puts the
        // product's exponent at target or one above. For biasedA 20000 and target 32800 the factor
        // gets 29183 and the product is near 2^16417, past the range. The divisor is derived the
        // same way for the quotient.
        const Bits80 factor = RandomExtended(random, Clamp(target - biasedA + 16383));
        const Bits80 divisor = RandomExtended(random, Clamp(biasedA - target + 16383));
        // Within 70 places the two 64-bit significands overlap or nearly meet, which is where
        // carries, cancellation and halfway cases arise. The wider gaps leave the smaller operand
        // to decide the rounding at most. The random signs make some of the sums subtractions.
        const int gap = random.oneIn(8) ? random.between(-200, 200) : random.between(-70, 70);
        const Bits80 addend = RandomExtended(random, Clamp(biasedA + gap));

        const long double x = exact::LongDoubleOf(a);
        const Soft sa = exact::FromBits(a);
        const struct {
            const char *op;
            Bits80 b;
            long double processor;
            Soft model;
        } checks[] = {
            {"*", factor, x * exact::LongDoubleOf(factor),
             exact::Multiply(sa, exact::FromBits(factor))},
            {"/", divisor, x / exact::LongDoubleOf(divisor),
             exact::Divide(sa, exact::FromBits(divisor))},
            {"+", addend, x + exact::LongDoubleOf(addend), exact::Add(sa, exact::FromBits(addend))},
        };
        for (const auto &check : checks) {
            const Bits80 want = exact::BitsOf(check.processor);
            const Bits80 got = exact::ToBits(check.model);
            // The encodings are compared, not the values, so a zero of the wrong sign counts as a
            // mismatch. The operands are finite and not zero, so no operation here yields a NaN.
            if (!(want == got)) {
                mismatches.add(exact::Hex(a) + " " + check.op + " " + exact::Hex(check.b) +
                               ": processor " + exact::Hex(want) + ", model " + exact::Hex(got));
            }
        }
    }
    EXPECT_EQ(mismatches.count(), 0) << "of " << 3 * kRounds << " operations";
}

// What the conversions need besides + - * /: the store into a double, subnormals and overflow
// included, and the two roundings to integers.
TEST(ExactModel, DoubleStoreAndIntegerRoundingsMatchTheProcessor) {
    if (!HasX87LongDouble()) {
        GTEST_SKIP() << "long double is not the x87 80-bit format here";
    }
    Random random;
    Mismatches mismatches;
    constexpr int kRounds = 30000;
    constexpr int kDoubleExponents = 1100;  // a little past the doubles' range, either way
    for (int i = 0; i < kRounds; ++i) {
        // The doubles cover a small part of the 80-bit exponents, so seven of eight draws are
        // aimed at them. The others are nearly all infinities or zeros once stored.
        const int biased = random.oneIn(8)
                               ? random.between(0, 32766)
                               : random.between(16383 - kDoubleExponents, 16383 + kDoubleExponents);
        const Bits80 x = RandomExtended(random, biased);
        const long double value = exact::LongDoubleOf(x);
        const Soft model = exact::FromBits(x);

        // Narrowing to double does the rounding, and widening back is exact, so the comparison in
        // the 80-bit layout shows the stored double itself.
        const Bits80 stored = exact::BitsOf(static_cast<long double>(static_cast<double>(value)));
        if (!(stored == exact::ToBits(exact::RoundToDouble(model)))) {
            mismatches.add(exact::Hex(x) + " stored as a double: processor " + exact::Hex(stored) +
                           ", model " + exact::Hex(exact::ToBits(exact::RoundToDouble(model))));
        }
        const Bits80 truncated = exact::BitsOf(std::trunc(value));
        if (!(truncated == exact::ToBits(exact::Truncate(model)))) {
            mismatches.add(exact::Hex(x) + " truncated: processor " + exact::Hex(truncated) +
                           ", model " + exact::Hex(exact::ToBits(exact::Truncate(model))));
        }
        // RoundToInteger takes no negative value, so the sign is dropped here and on the
        // processor's side as well.
        Soft magnitude = model;
        magnitude.negative = false;
        // llrint returns a signed 64-bit integer, so values from 2^63 on cannot be checked this
        // way, although the model takes them up to 2^64. In the default rounding mode llrint
        // breaks ties to even, as the model does.
        if (std::fabs(value) < 0x1p63L) {
            const auto rounded = static_cast<std::uint64_t>(std::llrint(std::fabs(value)));
            if (rounded != exact::RoundToInteger(magnitude)) {
                mismatches.add(exact::Hex(x) + " rounded to an integer: processor " +
                               std::to_string(rounded) + ", model " +
                               std::to_string(exact::RoundToInteger(magnitude)));
            }
        }
    }
    EXPECT_EQ(mismatches.count(), 0) << "of " << kRounds << " values";
}

TEST(ExactModel, PowersOfTenAreTheCorrectlyRoundedOnes) {
    if (!HasX87LongDouble()) {
        GTEST_SKIP() << "strtold does not give x87 values here";
    }
    Mismatches mismatches;
    // The last power here is the last finite one: 10^4933 is above the largest 80-bit value.
    for (int k = 0; k <= exact::kMaxPowerOfTen; ++k) {
        const std::string text = "1e" + std::to_string(k);
        const Bits80 want = exact::BitsOf(std::strtold(text.c_str(), nullptr));
        const Bits80 got = exact::ToBits(exact::PowerOfTen(k));
        if (!(want == got)) {
            mismatches.add(text + ": strtold " + exact::Hex(want) + ", model " + exact::Hex(got));
        }
    }
    EXPECT_EQ(mismatches.count(), 0);
}

// Every entry of the library's three tables, reached as 1 * 10^n with a single factor.
TEST(ExactModel, PowerOfTenTablesHoldTheNearestValues) {
    Mismatches mismatches;
    std::vector<int> exponents;
    // The three ranges follow the split of the exponent into n mod 32, a multiple of 32 below 512
    // and a multiple of 512. For n = 96 the parts are 0, 3 times 32 and 0, so just one factor is
    // involved.
    for (int n = 1; n < 32; ++n) {
        exponents.push_back(n);
    }
    for (int n = 32; n < 512; n += 32) {
        exponents.push_back(n);
    }
    for (int n = 512; n < 5120; n += 512) {
        exponents.push_back(n);
    }
    for (const int n : exponents) {
        const Bits80 want = exact::ToBits(exact::PowerOfTen(n));
        // Multiplying 1 by a single factor is exact, so the result shows the table entry without
        // any rounding of its own.
        const Bits80 got = BitsOf(ScaleByPowerOfTen(1, n));
        if (!(want == got)) {
            mismatches.add("1e" + std::to_string(n) + ": model " + exact::Hex(want) + ", table " +
                           exact::Hex(got));
        }
    }
    EXPECT_EQ(mismatches.count(), 0);
}

TEST(ExactModel, ScaleByPowerOfTenAgrees) {
    Random random;
    Mismatches mismatches;
    constexpr int kCases = 30000;
    for (int i = 0; i < kCases; ++i) {
        const int biased = random.oneIn(16) ? 0 : random.between(0, 32766);
        const Bits80 x = RandomExtended(random, biased);
        // Either anywhere, or so that the result lands near the ends of the range.
        const int decimalExponent = (biased - 16383) * 30103 / 100000;
        // 10^4932 is at the top of the range and 10^-4945 among the subnormals. For biased 16383
        // the decimal exponent is 0, and n then lies within 15 of one of the two.
        const int toward = random.oneIn(2) ? 4932 : -4945;
        // The clamp keeps |n| below 5120, the limit of ScaleByTen. From about 10^4931 down to
        // 10^-4945 would take n near -9876, and the draw becomes -5119 instead.
        const int n =
            random.oneIn(2)
                ? random.between(-5119, 5119)
                : std::clamp(toward - decimalExponent + random.between(-15, 15), -5119, 5119);
        const std::string input = exact::Hex(x) + " scaled by 10^" + std::to_string(n);
        // When the model overflows, want keeps its default value, so the flag has to be looked at
        // before want is compared or printed.
        bool modelOverflows = false;
        Bits80 want;
        try {
            want = exact::ToBits(exact::ScaleByTen(exact::FromBits(x), n));
        } catch (const exact::Overflow &) {
            modelOverflows = true;
        }
        try {
            const Bits80 got = BitsOf(ScaleByPowerOfTen(ToExtended(x), n));
            if (modelOverflows) {
                mismatches.add(input + ": model overflows, library gives " + exact::Hex(got));
            } else if (!(want == got)) {
                mismatches.add(input + ": model " + exact::Hex(want) + ", library " +
                               exact::Hex(got));
            }
        } catch (const FloatOverflow &) {
            // Overflow on both sides is agreement and passes without a report. Overflow on just
            // one side is a mismatch, whichever side it is.
            if (!modelOverflows) {
                mismatches.add(input + ": library overflows, model gives " + exact::Hex(want));
            }
        }
    }
    EXPECT_EQ(mismatches.count(), 0) << "of " << kCases << " scalings";
}

void CompareFormat(const Bits80 &x, int decimals, const std::string &shown,
                   Mismatches &mismatches) {
    const std::string want = exact::Format(exact::FromBits(x), decimals);
    const std::string got = FormatFixed(ToExtended(x), decimals);
    if (want != got) {
        mismatches.add(shown + " with " + std::to_string(decimals) + " decimals: model \"" + want +
                       "\", library \"" + got + "\"");
    }
}

TEST(ExactModel, FormatFixedAgreesOnDoubles) {
    Random random;
    Mismatches mismatches;
    constexpr int kValues = 120000;
    int compared = 0;
    for (int i = 0; i < kValues; ++i) {
        const double x = RandomDouble(random);
        const std::string shown = "double " + DoubleHex(x) + " (" + std::to_string(x) + ")";
        // The double is widened by its bits and not through long double, so NaNs reach both
        // formatters alike and the test runs where long double is something else.
        const Bits80 bits = BitsOfDouble(x);
        for (const int decimals : {0, 2}) {
            CompareFormat(bits, decimals, shown, mismatches);
            ++compared;
        }
        if (random.oneIn(4)) {
            CompareFormat(bits, random.between(1, 25), shown, mismatches);
            ++compared;
        }
    }
    EXPECT_EQ(mismatches.count(), 0) << "of " << compared << " texts";
}

TEST(ExactModel, FormatFixedAgreesOnExtendedValues) {
    Random random;
    Mismatches mismatches;
    constexpr int kValues = 40000;
    for (int i = 0; i < kValues; ++i) {
        const Bits80 x = RandomExtendedForFormat(random);
        for (const int decimals : {0, 2}) {
            CompareFormat(x, decimals, exact::Hex(x), mismatches);
        }
    }
    EXPECT_EQ(mismatches.count(), 0) << "of " << 2 * kValues << " texts";
}

// What became of the generated texts, so a change to the generator cannot quietly lose a kind.
struct ParseTally {
    // A text counts as at most one of parsed, failed and overflowed. The infinite and subnormal
    // ones are counted again within parsed.
    int parsed = 0;
    int failed = 0;
    int overflowed = 0;
    int infinite = 0;
    int subnormal = 0;
};

void CompareParse(const std::u16string &text, Mismatches &mismatches, ParseTally &tally) {
    bool modelOverflows = false;
    exact::Parsed want;
    try {
        want = exact::Parse(text);
    } catch (const exact::Overflow &) {
        modelOverflows = true;
    }
    const std::string shown = Printable(text);
    try {
        const ParsedNumber got = ParseNumber(text);
        const Bits80 gotBits = BitsOf(got.value);
        if (modelOverflows) {
            mismatches.add(shown + ": model overflows, library gives " + exact::Hex(gotBits));
            // Leaves before the tally, so a text on which the library fails to overflow is
            // reported but not counted.
            return;
        }
        const Bits80 wantBits = exact::ToBits(want.value);
        // The value is compared even when there is an error position, so both sides must also
        // agree on what they return for a text that is not a number.
        if (want.errorPosition != got.errorPosition || !(wantBits == gotBits)) {
            mismatches.add(shown + ": model " + exact::Hex(wantBits) + " at " +
                           std::to_string(want.errorPosition) + ", library " + exact::Hex(gotBits) +
                           " at " + std::to_string(got.errorPosition));
        }
    } catch (const FloatOverflow &) {
        if (!modelOverflows) {
            mismatches.add(shown + ": library overflows, model gives " +
                           exact::Hex(exact::ToBits(want.value)));
        }
    }
    // The tally follows the model's outcome. An error position of 0 means that the whole text was
    // read as a number.
    if (modelOverflows) {
        ++tally.overflowed;
    } else if (want.errorPosition != 0) {
        ++tally.failed;
    } else {
        ++tally.parsed;
        const Bits80 bits = exact::ToBits(want.value);
        tally.infinite += (bits.signExponent & 0x7FFF) == 0x7FFF;
        tally.subnormal += (bits.signExponent & 0x7FFF) == 0 && bits.significand != 0;
    }
}

TEST(ExactModel, ParseNumberAgreesOnGeneratedTexts) {
    Random random;
    Mismatches mismatches;
    ParseTally tally;
    constexpr int kTexts = 120000;
    for (int i = 0; i < kTexts; ++i) {
        std::u16string text = Widen(RandomNumberText(random));
        if (random.oneIn(5)) {
            text = Spoil(text, random);
        }
        CompareParse(text, mismatches, tally);
    }
    // Digit runs long enough to pass the range while they are read, or to be scaled back down.
    int extra = 0;
    // A run of 4932 digits is still finite, while one of 4933 can pass the largest value of about
    // 1.19e4932, so these lengths lie on both sides of the limit.
    for (int length = 4928; length <= 4940; ++length) {
        CompareParse(Widen(random.digits(length)), mismatches, tally);
        // The number is just below 1, yet from 4933 nines on the digits alone are past the range,
        // before the exponent can bring them back.
        CompareParse(Widen(std::string(length, '9') + "e-" + std::to_string(length)), mismatches,
                     tally);
        // The exponent cancels the zeros after the point to within 30 places, so the result is an
        // ordinary number although the digits start thousands of places down.
        CompareParse(Widen("0." + std::string(length, '0') + random.digits(20) + "e" +
                           std::to_string(length + random.between(-30, 30))),
                     mismatches, tally);
        extra += 3;
    }
    EXPECT_EQ(mismatches.count(), 0) << "of " << kTexts + extra << " texts";
    EXPECT_GT(tally.parsed, kTexts / 2);
    EXPECT_GT(tally.failed, kTexts / 20);
    EXPECT_GT(tally.overflowed, 1000);
    EXPECT_GT(tally.infinite, 500);
    EXPECT_GT(tally.subnormal, 1000);
}

// Every conversion under every rounding option, on generated amounts and rates: the same line,
// or the same error, from the library and from the model.
TEST(ExactModel, ConversionLinesAgreeOnGeneratedTexts) {
    Random random;
    Mismatches mismatches;
    constexpr int kTexts = 2000;
    int lines = 0;
    int failureLines = 0;
    int overflows = 0;
    int invalid = 0;
    for (int i = 0; i < kTexts; ++i) {
        std::u16string amount = Widen(RandomNumberText(random));
        if (random.oneIn(5)) {
            amount = Spoil(amount, random);
        }
        // One rate in four is the same text as the amount, spoiled or not. Otherwise the rate is
        // never spoiled.
        const std::u16string rate = random.oneIn(4) ? amount : Widen(RandomNumberText(random));
        const exact::Fields fields(exact::Read(amount), exact::Read(rate));
        // The same index is cast to the model's Conversion and to the library's, so both
        // enumerations must number the conversions alike.
        for (int c = 0; c < exact::kConversions; ++c) {
            for (const bool truncate : {false, true}) {
                for (const bool whole : {false, true}) {
                    const exact::Outcome want =
                        fields.Line(static_cast<exact::Conversion>(c), {truncate, whole});
                    // A line is assumed until one of the two exceptions changes the kind, and line
                    // then stays empty. An exception of another type is not caught here and fails
                    // the test.
                    exact::Outcome got{exact::Outcome::Kind::Line, {}};
                    try {
                        got.line = ConvertLine(static_cast<Conversion>(c), amount, rate,
                                               {truncate, whole});
                    } catch (const FloatOverflow &) {
                        got.kind = exact::Outcome::Kind::Overflow;
                    } catch (const InvalidOperation &) {
                        got.kind = exact::Outcome::Kind::InvalidOperation;
                    }
                    if (!(want == got)) {
                        mismatches.add("conversion " + std::to_string(c) + " of " +
                                       Printable(amount) + " at the rate " + Printable(rate) +
                                       (truncate ? ", truncated" : "") + (whole ? ", whole" : "") +
                                       ": model " + exact::Describe(want) + ", library " +
                                       exact::Describe(got));
                    }
                    switch (want.kind) {
                        case exact::Outcome::Kind::Line:
                            // A line counts as a result if it contains " = " and as a failure line
                            // otherwise. The conditional yields the counter itself, so the
                            // increment applies to the one chosen.
                            ++(want.line.find(" = ") == std::string::npos ? failureLines : lines);
                            break;
                        case exact::Outcome::Kind::Overflow:
                            ++overflows;
                            break;
                        case exact::Outcome::Kind::InvalidOperation:
                            ++invalid;
                            break;
                    }
                }
            }
        }
    }
    EXPECT_EQ(mismatches.count(), 0) << "of " << kTexts * exact::kConversions * 4 << " presses";
    // These floors are averages over the generated pairs of amount and rate: more than ten
    // results, five failure lines, two overflows and one invalid operation for each pair.
    EXPECT_GT(lines, kTexts * 10);
    EXPECT_GT(failureLines, kTexts * 5);
    EXPECT_GT(overflows, kTexts * 2);
    EXPECT_GT(invalid, kTexts);
}

}  // namespace
}  // namespace vemo
