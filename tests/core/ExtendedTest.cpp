// SPDX-License-Identifier: GPL-3.0-or-later
// The software 80-bit arithmetic: rounding and conversion tables that hold on every CPU, the
// 128-bit helpers' portable versions against the compiler's, and, where long double is the x87
// format, millions of operations compared bit for bit with the processor.
#include "core/Extended.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "core/Conversions.h"
#include "core/PowersOfTen.h"
#include "core/WideInteger.h"

#ifndef VEMO_DIFFERENTIAL_OPERATIONS
// The minimum number of checks for the comparison with the processor, which a build can override
// by defining the macro itself. One pass of that test's loop makes ten checks, so the default
// means a million passes.
#define VEMO_DIFFERENTIAL_OPERATIONS 10000000
#endif

namespace vemo {
namespace {

// The significand's highest bit, which the 80-bit format stores explicitly: it is set in a normal
// number and clear in a subnormal.
constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

std::string Hex(Extended x) {
    char text[40];
    std::snprintf(text, sizeof text, "0x%04x:%016" PRIx64, x.SignExponent(), x.Significand());
    return text;
}

std::string Hex(double x) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016" PRIx64, DoubleBits(x));
    return text;
}

// Bit for bit, any NaN matching any NaN.
bool Same(Extended a, Extended b) {
    // A NaN equals nothing, itself included, so NaNs are settled here before the bits are
    // compared. Sign and payload of a NaN are left out of the comparison, but a NaN against a
    // number is still a mismatch.
    if (isnan(a) || isnan(b)) {
        return isnan(a) && isnan(b);
    }
    // Comparing the encodings tells +0 from -0, which == treats as equal. It also demands the
    // right form: 2^-16382 has to come back with exponent field 1, not as field 0 with the top bit
    // set.
    return a.SignExponent() == b.SignExponent() && a.Significand() == b.Significand();
}

bool Same(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b);
    }
    return DoubleBits(a) == DoubleBits(b);
}

// Bit 15 of signExponent is the sign and the rest is the exponent biased by 16383. For example,
// 0x403E is 16383 + 63, which makes the significand read as a plain integer.
constexpr Extended Bits(std::uint16_t signExponent, std::uint64_t significand) {
    return Extended::FromBits(signExponent, significand);
}

// --- Tables: the same results on every CPU ---------------------------------------------------

enum class Op { Add, Subtract, Multiply, Divide };

struct ArithmeticCase {
    const char *what;
    Extended a;
    Op op;
    Extended b;
    Extended result;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the description as the
// parameter, in place of a dump of the struct's bytes.
void PrintTo(const ArithmeticCase &c, std::ostream *os) {
    *os << c.what;
}

Extended Apply(Op op, Extended a, Extended b) {
    switch (op) {
        case Op::Add:
            return a + b;
        case Op::Subtract:
            return a - b;
        case Op::Multiply:
            return a * b;
        case Op::Divide:
            return a / b;
    }
    // Reached only with a value outside the enumerators; it gives the function a return on that
    // path too.
    return {};
}

class ExtendedArithmetic : public testing::TestWithParam<ArithmeticCase> {};

TEST_P(ExtendedArithmetic, RoundsToNearestEven) {
    const ArithmeticCase &c = GetParam();
    const Extended got = Apply(c.op, c.a, c.b);
    EXPECT_TRUE(Same(got, c.result)) << Hex(got) << " instead of " << Hex(c.result);
}

// Field 0x7FFE is the highest finite exponent, since 0x7FFF is kept for infinities and NaNs. The
// value is 2^16384 - 2^16320, so one ulp here is 2^16320.
constexpr Extended kMaxFinite = Bits(0x7FFE, ~std::uint64_t{0});
constexpr Extended kMinNormal = Bits(0x0001, kTop);
// A field of 0 scales like a field of 1, so the lowest significand bit is worth 2^(-16382 - 63) =
// 2^-16445.
constexpr Extended kMinSubnormal = Bits(0x0000, 1);
const Extended kInf = Extended::Infinity();
const Extended kNaN = Extended::QuietNaN();
constexpr std::uint64_t kMaxU64 = ~std::uint64_t{0};

// Between 2^63 and 2^64 the 64-bit significand counts in ones, so adding 0.5 is exactly a tie.
// Above 2^64 it counts in twos: in 2^64 + 2^33 + 1 the final 1 is the tie, and it is dropped
// because (2^64 + 2^33) / 2 is even.
INSTANTIATE_TEST_SUITE_P(
    Rounding, ExtendedArithmetic,
    testing::Values(
        ArithmeticCase{"2^64-2 + 0.5: tie, even stays", kMaxU64 - 1, Op::Add, 0.5, kMaxU64 - 1},
        ArithmeticCase{"2^64-1 + 0.5: tie, odd rounds up", kMaxU64, Op::Add, 0.5,
                       Extended::FromParts(1, 64)},
        ArithmeticCase{"2^64-1 + 0.25: below half", kMaxU64, Op::Add, 0.25, kMaxU64},
        ArithmeticCase{"2^64-2 + 0.75: above half", kMaxU64 - 1, Op::Add, 0.75, kMaxU64},
        ArithmeticCase{"2^63 - 2^-70: the lost bit comes back", Extended::FromParts(1, 63),
                       Op::Subtract, Extended::FromParts(1, -70), Extended::FromParts(1, 63)},
        ArithmeticCase{"1 - 2^-64: exact one binade down", 1, Op::Subtract,
                       Extended::FromParts(1, -64), Extended::FromParts(kMaxU64, -64)},
        ArithmeticCase{"5 / 9 rounds up", 5, Op::Divide, 9, kFiveNinths},
        ArithmeticCase{"1 / 3", 1, Op::Divide, 3, Extended::FromParts(0xAAAAAAAAAAAAAAAB, -65)},
        ArithmeticCase{"(2^32+1)^2 = 2^64 + 2^33 + 1: tie, even stays", std::uint64_t{0x100000001},
                       Op::Multiply, std::uint64_t{0x100000001},
                       Extended::FromParts(kTop + (std::uint64_t{1} << 32), 1)},
        ArithmeticCase{"(2^64-1)^2 rounds", kMaxU64, Op::Multiply, kMaxU64,
                       Extended::FromParts(kMaxU64 - 1, 64)}));

// Half an ulp of the largest value is 2^16319; as its significand is odd, that tie rounds up to
// 2^16384 and becomes infinity. At the bottom the unit is fixed, so 3 units / 2 = 1.5 goes to the
// even 2. In the last case (2^63 - 1)(1 + 2^-63) = 2^63 - 2^-63 units, which rounds up to 2^63 and
// must take the normal encoding.
INSTANTIATE_TEST_SUITE_P(
    RangeEnds, ExtendedArithmetic,
    testing::Values(
        ArithmeticCase{"max * 2 overflows", kMaxFinite, Op::Multiply, 2, kInf},
        ArithmeticCase{"max + half an ulp rounds to infinity", kMaxFinite, Op::Add,
                       Extended::FromParts(1, 16319), kInf},
        ArithmeticCase{"max + less than half an ulp stays", kMaxFinite, Op::Add,
                       Extended::FromParts(1, 16318), kMaxFinite},
        ArithmeticCase{"smallest subnormal / 2: tie to zero", kMinSubnormal, Op::Divide, 2, 0},
        ArithmeticCase{"3 units / 2: tie to 2 units", Bits(0, 3), Op::Divide, 2, Bits(0, 2)},
        ArithmeticCase{"smallest subnormal * 0.75 rounds up", kMinSubnormal, Op::Multiply, 0.75,
                       kMinSubnormal},
        ArithmeticCase{"smallest normal / 2 is subnormal", kMinNormal, Op::Divide, 2,
                       Bits(0, kTop >> 1)},
        ArithmeticCase{"subnormal + subnormal reaches normal", Bits(0, kTop >> 1), Op::Add,
                       Bits(0, kTop >> 1), kMinNormal},
        ArithmeticCase{"-tiny * tiny underflows to -0", -kMinSubnormal, Op::Multiply, kMinSubnormal,
                       -Extended(0)},
        ArithmeticCase{"largest subnormal * (1 + 2^-63) rounds up to normal", Bits(0, kTop - 1),
                       Op::Multiply, Extended::FromParts(kTop + 1, -63), kMinNormal}));

// The signs of the zeros matter here, because the comparison is of bits: an exact cancellation
// gives +0 when rounding to nearest, and only a sum of two negative zeros keeps the minus.
INSTANTIATE_TEST_SUITE_P(
    Special, ExtendedArithmetic,
    testing::Values(ArithmeticCase{"x - x is +0", 7, Op::Subtract, 7, 0},
                    ArithmeticCase{"-0 + -0 is -0", -Extended(0), Op::Add, -Extended(0),
                                   -Extended(0)},
                    ArithmeticCase{"-0 + 0 is +0", -Extended(0), Op::Add, 0, 0},
                    ArithmeticCase{"1 / -0 is -inf", 1, Op::Divide, -Extended(0), -kInf},
                    ArithmeticCase{"inf - inf is NaN", kInf, Op::Subtract, kInf, kNaN},
                    ArithmeticCase{"0 * inf is NaN", 0, Op::Multiply, kInf, kNaN},
                    ArithmeticCase{"0 / 0 is NaN", 0, Op::Divide, 0, kNaN},
                    ArithmeticCase{"inf / inf is NaN", kInf, Op::Divide, -kInf, kNaN},
                    ArithmeticCase{"5 / inf is 0", 5, Op::Divide, kInf, 0},
                    ArithmeticCase{"NaN + 1 is NaN", kNaN, Op::Add, 1, kNaN},
                    ArithmeticCase{"inf + 1e4000 is inf", kInf, Op::Add, kMaxFinite, kInf}));

struct ToDoubleCase {
    const char *what;
    Extended x;
    double result;
};

void PrintTo(const ToDoubleCase &c, std::ostream *os) {
    *os << c.what;
}

class ExtendedToDouble : public testing::TestWithParam<ToDoubleCase> {};

TEST_P(ExtendedToDouble, RoundsToNearestEven) {
    const ToDoubleCase &c = GetParam();
    const double got = static_cast<double>(c.x);
    EXPECT_TRUE(Same(got, c.result)) << Hex(got) << " instead of " << Hex(c.result);
}

// A double keeps 53 bits, so near 1 its step is 2^-52 and 2^-53 is a tie. DBL_MAX is (2^53 - 1) *
// 2^971: (2^55 - 3) * 2^969 exceeds it by a quarter ulp and falls back, while (2^54 - 1) * 2^970
// exceeds it by half and rounds away from the odd significand to infinity. Below DBL_MIN the step
// stays 2^-1074, so 3 * 2^-1075 is 1.5 steps and goes to 2.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, ExtendedToDouble,
    testing::Values(
        ToDoubleCase{"1/3", Extended(1) / 3, 1.0 / 3},
        ToDoubleCase{"1 + 2^-53: tie, even stays", Extended::FromParts((1ull << 53) + 1, -53), 1.0},
        ToDoubleCase{"1 + 3 * 2^-53: tie, odd rounds up",
                     Extended::FromParts((1ull << 53) + 3, -53), 1.0 + 0x1p-51},
        ToDoubleCase{"DBL_MAX + a quarter ulp", Extended::FromParts((1ull << 55) - 3, 969),
                     DBL_MAX},
        ToDoubleCase{"DBL_MAX + half an ulp overflows", Extended::FromParts((1ull << 54) - 1, 970),
                     HUGE_VAL},
        ToDoubleCase{"smallest normal double", Extended::FromParts(1, -1022), DBL_MIN},
        ToDoubleCase{"half the smallest subnormal: tie to 0", Extended::FromParts(1, -1075), 0.0},
        ToDoubleCase{"a bit more than half rounds up", Extended::FromParts(3, -1076), 0x1p-1074},
        ToDoubleCase{"three halves: tie to 2 units", Extended::FromParts(3, -1075), 0x1p-1073},
        ToDoubleCase{"far below: -0", -Extended::FromParts(1, -16000), -0.0},
        ToDoubleCase{"largest subnormal + tie rounds to normal",
                     Extended::FromParts((1ull << 53) - 1, -1075), DBL_MIN},
        ToDoubleCase{"1e4000 is infinite", Extended::FromParts(1, 13300), HUGE_VAL},
        ToDoubleCase{"-inf", -Extended::Infinity(), -HUGE_VAL}));

TEST(Extended, DoublesAndIntegersConvertExactly) {
    // The wider significand and exponent range hold any double exactly, so the way there and back
    // must return the same bits, at the ends of the double range as well.
    for (const double x :
         {0.1, -2.5, DBL_MAX, DBL_MIN, 0x1p-1074, -0x1.fffffffffffffp-1023, 1e300}) {
        EXPECT_TRUE(Same(static_cast<double>(Extended(x)), x)) << x;
    }
    EXPECT_TRUE(Same(Extended(0x1p-1074), Extended::FromParts(1, -1074)));
    EXPECT_TRUE(Same(Extended(std::uint64_t{0xFFFFFFFFFFFFFFFF}), Bits(0x403E, kMaxU64)));
    // The magnitude of INT64_MIN is 2^63, which no positive int64_t can hold, so a conversion that
    // simply negated the signed value would overflow.
    EXPECT_TRUE(Same(Extended(INT64_MIN), Bits(0xC03E, kTop)));
    EXPECT_TRUE(Same(Extended(-0.0), Bits(0x8000, 0)));
    EXPECT_TRUE(isnan(Extended(std::nan(""))));
}

TEST(Extended, ComparesLikeIeee) {
    // Numeric comparison ignores the sign of a zero, unlike the bit comparison the tables use.
    EXPECT_EQ(Extended(0), -Extended(0));
    EXPECT_LT(-Extended(1), Extended(0));
    EXPECT_LT(-kMaxFinite, -Extended(1));
    EXPECT_LT(kMinSubnormal, kMinNormal);
    EXPECT_GT(kInf, kMaxFinite);
    EXPECT_FALSE(kNaN == kNaN);
    // A NaN is unordered: the four relations are all false, so none of them may be derived by
    // negating another.
    EXPECT_FALSE(kNaN < 1 || kNaN > 1 || kNaN <= 1 || kNaN >= 1);
    EXPECT_TRUE(kNaN != kNaN);
}

struct IntegerCase {
    Extended x;
    std::int64_t rounded;
};

// Named by the value's bits and the result: GoogleTest would otherwise print the bytes of the case,
// padding included, and the test's name would change from build to build.
void PrintTo(const IntegerCase &c, std::ostream *os) {
    char bits[40];
    std::snprintf(bits, sizeof bits, "%04X:%016" PRIX64, unsigned{c.x.SignExponent()},
                  c.x.Significand());
    *os << bits << " rounds to " << c.rounded;
}

class ExtendedLlrint : public testing::TestWithParam<IntegerCase> {};

TEST_P(ExtendedLlrint, RoundsTiesToEven) {
    // The argument type selects the library's llrint for Extended by argument-dependent lookup,
    // not the standard one for built-in types.
    EXPECT_EQ(llrint(GetParam().x), GetParam().rounded);
}

// The integer range is not symmetric: (2^64 - 2) / 2 = 2^63 - 1 is the largest value that fits,
// while -2^63 fits as INT64_MIN although +2^63 does not.
INSTANTIATE_TEST_SUITE_P(
    Values, ExtendedLlrint,
    testing::Values(IntegerCase{2.5, 2}, IntegerCase{3.5, 4}, IntegerCase{-0.5, 0},
                    IntegerCase{0.5000001, 1}, IntegerCase{-2.5, -2},
                    IntegerCase{Extended::FromParts(1, -16000), 0},
                    IntegerCase{Extended::FromParts(kMaxU64 - 1, -1), INT64_MAX},
                    IntegerCase{-Extended::FromParts(1, 63), INT64_MIN},
                    IntegerCase{std::uint64_t{1234567890123456789}, 1234567890123456789}));

TEST(Extended, LlrintOutsideTheIntegerRangeIsInvalid) {
    EXPECT_THROW(llrint(Extended::FromParts(1, 63)), InvalidOperation);
    // 2^63 - 0.5 is a tie that rounds to the even 2^63, one past the largest.
    EXPECT_THROW(llrint(Extended::FromParts(kMaxU64, -1)), InvalidOperation);
    EXPECT_THROW(llrint(kInf), InvalidOperation);
    EXPECT_THROW(llrint(kNaN), InvalidOperation);
}

TEST(Extended, ClassifiesAndMeasures) {
    EXPECT_EQ(ilogb(Extended(10)), 3);
    // A subnormal is measured by its leading set bit, not by its exponent field, which would give
    // -16382 for all of them.
    EXPECT_EQ(ilogb(kMinSubnormal), -16445);
    EXPECT_EQ(ilogb(kMaxFinite), 16383);
    EXPECT_EQ(ilogb(Extended(0)), FP_ILOGB0);
    EXPECT_TRUE(signbit(-Extended(0)));
    EXPECT_TRUE(isinf(-kInf) && !isnan(-kInf) && !isfinite(kInf));
    EXPECT_TRUE(isnan(kNaN) && !isinf(kNaN));
    EXPECT_TRUE(Same(fabs(-kMaxFinite), kMaxFinite));
    EXPECT_TRUE(Same(std::numeric_limits<Extended>::max(), kMaxFinite));
    EXPECT_TRUE(Same(std::numeric_limits<Extended>::denorm_min(), kMinSubnormal));
}

TEST(Extended, StoreDoubleMakesOverflowAnError) {
    // Only a finite value too large for a double is an error. An infinity that was already there
    // passes through, and a value too small becomes zero without an exception.
    EXPECT_THROW(StoreDouble(kMaxFinite), FloatOverflow);
    EXPECT_EQ(StoreDouble(kInf), HUGE_VAL);
    EXPECT_EQ(StoreDouble(Extended::FromParts(1, -16000)), 0.0);
}

// --- The 128-bit helpers --------------------------------------------------------------------

TEST(WideInteger, PortableVersionsAgreeWithTheCompilers) {
    // A fixed seed and an engine whose sequence the standard defines make the operands the same on
    // each run, so a failure can be repeated.
    std::mt19937_64 random(5);
    auto operand = [&random] {
        const std::uint64_t bits = random();
        // Uniform 64-bit numbers are nearly all long, so the cases add short ones of varied
        // length, ones with the top bit set, and the three largest values, 2^64 - 1 down to 2^64 -
        // 3, which push the carries to their limits.
        switch (random() % 4) {
            case 0:
                return bits >> (random() % 64);
            case 1:
                return bits | kTop;
            case 2:
                return ~std::uint64_t{0} - (random() % 3);
            default:
                return bits;
        }
    };
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t a = operand(), b = operand();
        const wide::U128 p = wide::Multiply(a, b), q = wide::portable::Multiply(a, b);
        ASSERT_TRUE(p.hi == q.hi && p.lo == q.lo) << a << " * " << b;
        const std::uint64_t divisor = b == 0 ? 1 : b;
        // The quotient fits in 64 bits only if the high half is below the divisor, and the
        // remainder guarantees that. With hi = 2 and divisor 3 the largest dividend is 3 * 2^64 -
        // 1, whose quotient is 2^64 - 1.
        const std::uint64_t hi = a % divisor;
        const std::uint64_t lo = operand();
        const wide::QuotientRemainder d = wide::Divide(hi, lo, divisor);
        const wide::QuotientRemainder e = wide::portable::Divide(hi, lo, divisor);
        ASSERT_TRUE(d.quotient == e.quotient && d.remainder == e.remainder)
            << hi << ":" << lo << " / " << divisor;
        // quotient * divisor + remainder gives the dividend back.
        const wide::U128 back = wide::portable::Multiply(d.quotient, divisor);
        const std::uint64_t backLo = back.lo + d.remainder;
        // The low sum wraps exactly when it ends up below one of its terms, and that carry belongs
        // to the high half: back.lo = 2^64 - 1 with remainder 2 gives backLo = 1 and a carry of 1.
        ASSERT_TRUE(backLo == lo && back.hi + (backLo < back.lo ? 1 : 0) == hi);
    }
}

// --- Against the processor, where long double is the x87 format -------------------------------

bool HasX87LongDouble() {
    // A 64-bit significand rules out a long double that is a plain double (53) or IEEE quadruple
    // (113). The size check makes sure that the ten bytes the conversions below copy exist.
    return std::numeric_limits<long double>::digits == 64 &&
           std::numeric_limits<long double>::max_exponent == 16384 && sizeof(long double) >= 10;
}

// Builds the processor's value from its memory layout: eight bytes of significand, then two of
// sign and exponent, little-endian. Call it only where HasX87LongDouble() holds, because with an
// 8-byte long double the second copy would run past the array.
long double Hardware(Extended x) {
    // The type usually takes 12 or 16 bytes for its ten of data; zeroing the array gives the
    // padding a defined value.
    unsigned char bytes[sizeof(long double)] = {};
    const std::uint64_t significand = x.Significand();
    const std::uint16_t signExponent = x.SignExponent();
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &signExponent, 2);
    long double result;
    std::memcpy(&result, bytes, sizeof result);
    return result;
}

Extended FromHardware(long double x) {
    unsigned char bytes[sizeof(long double)];
    // The whole object is copied, but only its first ten bytes are read back, so whatever the
    // padding holds cannot affect a comparison.
    std::memcpy(bytes, &x, sizeof x);
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signExponent, bytes + 8, 2);
    return Extended::FromBits(signExponent, significand);
}

// A macro because GTEST_SKIP returns from the function it stands in; inside a helper it would
// leave only the helper and the test would run on.
#define SKIP_UNLESS_X87()                                                                    \
    if (!HasX87LongDouble()) {                                                               \
        GTEST_SKIP() << "long double is not the x87 80-bit format here: nothing to compare"; \
    }

TEST(ExtendedOnX87, FormulaConstantsAreTheCompilersNearestValues) {
    SKIP_UNLESS_X87();
    EXPECT_TRUE(Same(kFahrenheitPerCelsius, FromHardware(1.8L)));
    EXPECT_TRUE(Same(kFiveNinths, FromHardware(5.0L / 9.0L)));
    EXPECT_TRUE(Same(kKmPerMile, FromHardware(1.609L)));
}

// Random operands in classes where the arithmetic decides something: zeros, subnormals, the
// ends of the range, values whose sums, products and quotients round at a tie, specials.
class Operands {
public:
    explicit Operands(std::uint64_t seed) : random_(seed) {}

    std::uint64_t Bits() { return random_(); }
    // n must be positive, since it is the divisor of the remainder; the result runs from 0 to n -
    // 1.
    int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }
    // Both ends are included: Between(-2, 2) is -2 + Below(5).
    int Between(int low, int high) { return low + Below(high - low + 1); }

    // A valid encoding with the given biased exponent (clamped to the finite range).
    Extended WithExponent(int biased) {
        // Callers pass sums that leave the range freely, for instance 5 - 64 = -59, and rely on
        // this clamp. It also keeps out 0x7FFF, so this function never makes an infinity or a NaN.
        biased = biased < 0 ? 0 : biased > 0x7FFE ? 0x7FFE : biased;
        std::uint64_t significand = random_() | kTop;
        switch (Below(6)) {
            case 0:  // trailing zeros: exact results and ties become likely
                // Clears the lowest 0 to 63 bits. Bit 63 always survives, so the number remains a
                // valid normal encoding.
                significand &= ~((std::uint64_t{1} << Below(64)) - 1);
                break;
            case 1:  // a single bit, or all of them
                significand = Below(2) == 0 ? kTop : ~std::uint64_t{0};
                break;
            default:
                break;
        }
        if (biased == 0) {
            // Because bit 63 is set beforehand, a shift of at most 63 leaves at least one bit: the
            // result is never zero, and a shift of 63 gives the smallest subnormal.
            significand >>= Between(1, 63);  // a subnormal has no integer bit
        }
        const auto sign = static_cast<std::uint16_t>(Below(2) == 0 ? 0x8000 : 0);
        return Extended::FromBits(static_cast<std::uint16_t>(sign | biased), significand);
    }

    Extended Any() {
        // Seven of the sixteen draws go to the special regions, which uniform exponents would
        // rarely hit; the other nine cover the full finite range.
        switch (Below(16)) {
            case 0:
                return Below(2) == 0 ? Extended(0) : -Extended(0);
            case 1:
                return WithExponent(0);
            case 2:
                return WithExponent(Between(1, 3));
            case 3:
                return WithExponent(Between(0x7FFB, 0x7FFE));
            case 4: {
                // Infinities and NaN have to be listed here, as WithExponent stays within finite
                // values.
                const Extended special[] = {Extended::Infinity(), -Extended::Infinity(),
                                            Extended::QuietNaN()};
                return special[Below(3)];
            }
            case 5:
            case 6:
                return WithExponent(Between(16383 - 64, 16383 + 64));
            default:
                return WithExponent(Between(0, 0x7FFE));
        }
    }

    // A partner for `a`: near its exponent (cancellation, carries), half an ulp below it (ties),
    // anywhere, or aimed so that products and quotients land at the ends of the range.
    Extended Partner(Extended a) {
        // Drops the sign. For an infinity or NaN this gives 0x7FFF, and the clamp in WithExponent
        // keeps the partner finite.
        const int biased = a.SignExponent() & 0x7FFF;
        switch (Below(8)) {
            case 0:
                return WithExponent(biased + Between(-2, 2));
            case 1: {
                // Half an ulp of a, or a value just around it.
                Extended half = WithExponent(biased - 64);
                // With the top bit alone, an exponent 64 lower is exactly half an ulp: for a = 1
                // the ulp is 2^-63 and this gives 2^-64. The guard on biased keeps the exponent
                // field at 1 or more, which a set top bit requires.
                if (Below(2) == 0 && biased > 64) {
                    half = Extended::FromBits(
                        static_cast<std::uint16_t>((Below(2) == 0 ? 0x8000 : 0) | (biased - 64)),
                        kTop);
                }
                return half;
            }
            case 2:
                return WithExponent(biased + Between(-70, 70));
            case 3:  // products near the ends
                // A product's biased exponent is about the sum of both less 16383, so solving for
                // the partner aims it at the end. With a at 20000 and a target of 32766 the
                // partner gets 29149, and 20000 + 29149 - 16383 = 32766.
                return WithExponent(NearAnEnd() - biased + 16383);
            case 4:  // quotients near the ends
                // A quotient's biased exponent is about the difference plus 16383: with a at 10000
                // and a target of 5 the partner gets 26378, and 10000 - 26378 + 16383 = 5.
                return WithExponent(biased - NearAnEnd() + 16383);
            case 5: {
                // Powers of two and small integers: exact scalings and halvings into subnormals.
                const Extended small[] = {2, 0.5, 3, 10, 60, 8, 1000, 3600};
                return Below(2) == 0 ? small[Below(8)] : Extended::FromParts(1, Between(-200, 200));
            }
            default:
                return Any();
        }
    }

    // A biased exponent within 80 of the bottom or the top of the range.
    int NearAnEnd() { return (Below(2) == 0 ? 0 : 0x7FFE) + Between(-80, 80); }

    double AnyDouble() {
        std::uint64_t bits = random_();
        switch (Below(5)) {
            case 0:  // subnormal doubles
                // Keeps the random sign and shifts the other bits right by at least 12, so that
                // they stay within the 52 fraction bits and the exponent field is zero. The
                // fraction may come out as zero too.
                bits = (bits & (std::uint64_t{1} << 63)) | (random_() >> Between(12, 63));
                break;
            case 1: {  // near the ends of the exponent range, and specials
                const std::uint64_t exponents[] = {0, 1, 2, 0x7FD, 0x7FE, 0x7FF};
                // Replaces only the 11 exponent bits, 52 to 62. Field 0 gives subnormals and 0x7FF
                // gives a NaN, or an infinity if the fraction happens to be zero.
                bits = (bits & ~(std::uint64_t{0x7FF} << 52)) | (exponents[Below(6)] << 52);
                break;
            }
            default:
                break;
        }
        return DoubleFromBits(bits);
    }

    // Extended values around the double range's ends and halfway between doubles.
    Extended ForDouble() {
        switch (Below(4)) {
            case 0:
                // The largest double has exponent 1023, so these values lie on both sides of the
                // overflow to infinity.
                return WithExponent(16383 + Between(1020, 1026));
            case 1:
                // Spans the smallest normal double at 2^-1022, the shrinking precision of the
                // subnormals, and 2^-1075, the tie below which everything rounds to zero.
                return WithExponent(16383 + Between(-1080, -1018));
            case 2: {
                // Exactly halfway between two doubles (bit 10 set, bits below clear), or nearly.
                Extended x = WithExponent(16383 + Between(-1100, 1100));
                // Rounding from 64 to 53 bits drops the low 11. They are cleared and set to 0x400,
                // exactly half; the step of -1, 0 or 1 that follows makes 0x3FF, 0x400 or 0x401,
                // just below, on or just above the tie. Subnormal doubles drop more bits, so there
                // the pattern is no longer the tie.
                std::uint64_t s = (x.Significand() & ~std::uint64_t{0x7FF}) | 0x400;
                s += static_cast<std::uint64_t>(Between(-1, 1));
                return Extended::FromBits(x.SignExponent(), s | kTop);
            }
            default:
                return Any();
        }
    }

private:
    std::mt19937_64 random_;
};

struct Tally {
    std::int64_t operations = 0;
    std::int64_t mismatches = 0;
    // `what` describes the operation; it is only called for a mismatch.
    template <typename Describe>
    void Check(bool same, Describe what) {
        ++operations;
        // The counter moves only on a mismatch, and it keeps counting after the first 12 have been
        // reported, so a broad failure does not flood the log yet the total is still right.
        if (!same && mismatches++ < 12) {
            ADD_FAILURE() << what();
        }
    }
};

// x scaled by 10^n on the processor through the library's own three factors, with the same
// overflow rule: a step that takes a finite value to infinity. Returns false on overflow.
bool HardwareScale(Extended x, std::int64_t n, long double &result) {
    const bool up = n > 0;
    const std::int64_t m = up ? n : -n;
    // The three steps add up to m: for 1000 they are 8, 480 and 512. Each multiplication rounds,
    // so the split and its order, smallest first, have to match the library's for the last bit to
    // agree.
    const std::int64_t steps[] = {m % 32, 32 * ((m / 32) % 16), 512 * (m / 512)};
    long double value = Hardware(x);
    for (const std::int64_t step : steps) {
        if (step == 0) {
            continue;
        }
        // The factor is the library's own, so this checks the rounding of the scaling steps and
        // not the powers of ten themselves.
        const long double factor = Hardware(ScaleByPowerOfTen(1, step));
        // A negative n divides by the positive power, because 10^-k has no exact binary form and
        // multiplying by it would bring in another rounding.
        const long double next = up ? value * factor : value / factor;
        // An infinite x stays infinite without counting as overflow; only the step from finite to
        // infinite does. On that path `result` is left untouched, so the caller must not use it.
        if (std::isinf(next) && !std::isinf(value)) {
            return false;
        }
        value = next;
    }
    result = value;
    return true;
}

TEST(ExtendedOnX87, MatchesTheProcessorBitForBit) {
    SKIP_UNLESS_X87();
    constexpr std::int64_t kOperations = VEMO_DIFFERENTIAL_OPERATIONS;
    Operands random(20261216);
    Tally tally;
    const auto start = std::chrono::steady_clock::now();
    // The count is tested only between passes, so the total may exceed the goal by a few
    // operations.
    while (tally.operations < kOperations) {
        const Extended a = random.Any();
        const Extended b = random.Partner(a);
        const long double ha = Hardware(a), hb = Hardware(b);
        auto operands = [&](const char *op) { return Hex(a) + " " + op + " " + Hex(b); };
        tally.Check(Same(a + b, FromHardware(ha + hb)), [&] { return operands("+"); });
        tally.Check(Same(a - b, FromHardware(ha - hb)), [&] { return operands("-"); });
        tally.Check(Same(a * b, FromHardware(ha * hb)), [&] { return operands("*"); });
        tally.Check(Same(a / b, FromHardware(ha / hb)), [&] { return operands("/"); });
        // Equality and order are checked together; with a NaN both are false on both sides, which
        // counts as agreement.
        tally.Check((a < b) == (ha < hb) && (a == b) == (ha == hb),
                    [&] { return operands("compared with"); });

        const Extended wide = random.ForDouble();
        tally.Check(Same(static_cast<double>(wide), static_cast<double>(Hardware(wide))),
                    [&] { return Hex(wide) + " to double"; });
        const double d = random.AnyDouble();
        tally.Check(Same(Extended(d), FromHardware(static_cast<long double>(d))),
                    [&] { return Hex(d) + " from double"; });

        // The parser's digit step, value * 10 + digit, and the formatter's digit extraction.
        const Extended digits = fabs(random.WithExponent(16383 + random.Between(0, 70)));
        const int digit = random.Below(10);
        // The product and the sum each round to 64 bits, and the processor must do the same for
        // the results to match. The values reach just below 2^71, past 2^64 where the digits stop
        // fitting exactly.
        tally.Check(Same(digits * 10 + digit, FromHardware(Hardware(digits) * 10 + digit)),
                    [&] { return Hex(digits) + " * 10 + " + std::to_string(digit); });
        const Extended q = fabs(random.WithExponent(16383 + random.Between(-70, 3)));
        // q is below 2^4 = 16, so the product stays under 1.6 * 10^18, well inside int64_t, and
        // llrint has no reason to throw. The factor is passed as an integer, which converts
        // exactly.
        tally.Check(
            llrint(q * std::uint64_t{100000000000000000}) == std::llrint(Hardware(q) * 1e17L),
            [&] { return Hex(q) + " * 10^17 to an integer"; });

        // The scaling, with its overflow.
        const Extended x =
            random.Below(4) == 0 ? random.Any() : random.WithExponent(random.Between(0, 0x7FFE));
        // At 5119 the largest step is 512 * 9 = 4608, and 10^4608 is still finite. From 5120 on
        // that step would be 5120, and 10^5120 is beyond the largest value, about 1.2 * 10^4932.
        const std::int64_t n = random.Between(-5119, 5119);
        long double expected = 0;
        const bool expectedFits = HardwareScale(x, n, expected);
        bool fits = true;
        Extended got;
        try {
            got = ScaleByPowerOfTen(x, n);
        } catch (const FloatOverflow &) {
            fits = false;
        }
        // Both sides must agree on whether the scaling overflows. The values are compared only if
        // it does not, since otherwise neither `got` nor `expected` holds a result.
        tally.Check(fits == expectedFits && (!fits || Same(got, FromHardware(expected))),
                    [&] { return Hex(x) + " scaled by 10^" + std::to_string(n); });
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Decides the test by the full count, including mismatches past the reporting limit.
    EXPECT_EQ(tally.mismatches, 0) << "of " << tally.operations << " operations";
    std::printf("%lld operations compared with the x87 in %.2f s, %lld differences\n",
                static_cast<long long>(tally.operations), seconds,
                static_cast<long long>(tally.mismatches));
}

}  // namespace
}  // namespace vemo
