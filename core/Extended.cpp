// SPDX-License-Identifier: GPL-3.0-or-later
// The software 80-bit arithmetic: unpacking to a normalized significand and an unbounded
// exponent, the exact operation on 128 bits, and one rounding step shared by all operations.
#include "core/Extended.h"

#include <climits>
#include <utility>

#include "core/WideInteger.h"

namespace vemo {
namespace {

constexpr std::uint64_t kTopBit = Extended::kIntegerBit;
constexpr std::uint64_t kQuietBit = kTopBit >> 1;
// The biased exponent of the subnormals' scale: a subnormal's significand counts units of
// 2^(kSubnormalBiased - kBias - 63) = 2^-16445, as a normal value's with biased exponent 1 does.
constexpr int kSubnormalBiased = 1;

enum class Kind { Zero, Finite, Infinite, NaN };

// A finite non-zero value as (-1)^negative * significand * 2^(biased - kBias - 63) with the top
// bit of the significand set; subnormals get a biased exponent of 0 or below.
struct Unpacked {
    bool negative;
    int biased;
    std::uint64_t significand;
};

Kind KindOf(Extended x) {
    const int biased = x.SignExponent() & Extended::kMaxBiased;
    const std::uint64_t significand = x.Significand();
    if (biased == Extended::kMaxBiased) {
        return significand == kTopBit ? Kind::Infinite : Kind::NaN;
    }
    if (biased == 0) {
        return significand == 0 ? Kind::Zero : Kind::Finite;
    }
    // An integer bit that contradicts a normal exponent (an "unnormal") is no value at all: the
    // x87 treats it as an invalid operand.
    return (significand & kTopBit) != 0 ? Kind::Finite : Kind::NaN;
}

Unpacked Unpack(Extended x) {
    const bool negative = signbit(x);
    const int biased = x.SignExponent() & Extended::kMaxBiased;
    const std::uint64_t significand = x.Significand();
    if (biased != 0) {
        return {negative, biased, significand};
    }
    const int shift = std::countl_zero(significand);
    return {negative, kSubnormalBiased - shift, significand << shift};
}

Extended Zero(bool negative) {
    return Extended::FromBits(negative ? Extended::kSignBit : 0, 0);
}

Extended Infinity(bool negative) {
    return negative ? -Extended::Infinity() : Extended::Infinity();
}

// The x87's default NaN ("real indefinite"), the result of an invalid operation.
Extended DefaultNaN() {
    return Extended::FromBits(Extended::kSignBit | Extended::kMaxBiased, kTopBit | kQuietBit);
}

Extended Quiet(Extended nan) {
    // A NaN encoding without its integer bit is no operand at all.
    if ((nan.Significand() & kTopBit) == 0 ||
        (nan.SignExponent() & Extended::kMaxBiased) != Extended::kMaxBiased) {
        return DefaultNaN();
    }
    return Extended::FromBits(nan.SignExponent(), nan.Significand() | kTopBit | kQuietBit);
}

// With one NaN operand, that NaN; with two, the quiet one, or the one with the larger
// significand, as the x87 chooses.
Extended PropagateNaN(Extended a, Extended b) {
    const bool aNaN = KindOf(a) == Kind::NaN, bNaN = KindOf(b) == Kind::NaN;
    if (aNaN && bNaN) {
        const bool aQuiet = (a.Significand() & kQuietBit) != 0;
        const bool bQuiet = (b.Significand() & kQuietBit) != 0;
        if (aQuiet != bQuiet) {
            return Quiet(aQuiet ? a : b);
        }
        return Quiet(a.Significand() >= b.Significand() ? a : b);
    }
    return Quiet(aNaN ? a : b);
}

// Rounds (hi + lo / 2^64) * 2^(biased - kBias - 63), hi with its top bit set, to the nearest
// 80-bit value, ties to even. lo holds the bits below the significand; callers fold anything
// further below into its lowest bit (a sticky bit), which is enough to tell below, at and above
// the halfway point apart.
Extended RoundAndPack(bool negative, int biased, std::uint64_t hi, std::uint64_t lo) {
    if (biased < kSubnormalBiased) {
        // Subnormal: the significand loses 1 - biased more bits, which join the rounding bits.
        const int shift = kSubnormalBiased - biased;
        if (shift > 64) {
            return Zero(negative);  // below half the smallest subnormal
        }
        if (shift == 64) {
            lo = hi | (lo != 0 ? 1 : 0);
            hi = 0;
        } else {
            lo = (hi << (64 - shift)) | (lo != 0 ? 1 : 0);
            hi >>= shift;
        }
        const bool up = lo > kTopBit || (lo == kTopBit && (hi & 1) != 0);
        hi += up ? 1 : 0;
        // Rounding up to 2^63 reaches the smallest normal value, biased exponent 1.
        biased = (hi & kTopBit) != 0 ? kSubnormalBiased : 0;
        return Extended::FromBits(
            static_cast<std::uint16_t>((negative ? Extended::kSignBit : 0) | biased), hi);
    }
    const bool up = lo > kTopBit || (lo == kTopBit && (hi & 1) != 0);
    if (up && ++hi == 0) {
        hi = kTopBit;
        ++biased;
    }
    if (biased >= Extended::kMaxBiased) {
        return Infinity(negative);
    }
    return Extended::FromBits(
        static_cast<std::uint16_t>((negative ? Extended::kSignBit : 0) | biased), hi);
}

// hi:lo shifted right by `shift`, the bits shifted out folded into the lowest bit.
wide::U128 ShiftRightSticky(std::uint64_t hi, std::uint64_t lo, int shift) {
    if (shift == 0) {
        return {hi, lo};
    }
    if (shift < 64) {
        const std::uint64_t lost = lo << (64 - shift);
        return {hi >> shift, (hi << (64 - shift)) | (lo >> shift) | (lost != 0 ? 1 : 0)};
    }
    if (shift < 128) {
        const std::uint64_t lost = (shift == 64 ? 0 : hi << (128 - shift)) | lo;
        return {0, (shift == 64 ? hi : hi >> (shift - 64)) | (lost != 0 ? 1 : 0)};
    }
    return {0, (hi | lo) != 0 ? 1u : 0u};
}

// |a| >= |b| for finite non-zero unpacked values.
bool MagnitudeAtLeast(const Unpacked &a, const Unpacked &b) {
    return a.biased != b.biased ? a.biased > b.biased : a.significand >= b.significand;
}

}  // namespace

Extended operator+(Extended a, Extended b) {
    const Kind ka = KindOf(a), kb = KindOf(b);
    if (ka == Kind::NaN || kb == Kind::NaN) {
        return PropagateNaN(a, b);
    }
    if (ka == Kind::Infinite || kb == Kind::Infinite) {
        if (ka == Kind::Infinite && kb == Kind::Infinite && signbit(a) != signbit(b)) {
            return DefaultNaN();
        }
        return ka == Kind::Infinite ? a : b;
    }
    if (ka == Kind::Zero || kb == Kind::Zero) {
        if (ka == kb) {
            return Zero(signbit(a) && signbit(b));  // -0 only for -0 + -0
        }
        return ka == Kind::Zero ? b : a;
    }
    Unpacked x = Unpack(a), y = Unpack(b);
    if (!MagnitudeAtLeast(x, y)) {
        std::swap(x, y);
    }
    // 64 guard bits below the significand; a sum carries at most one bit out, a difference with
    // aligned exponents more than one apart cancels at most one bit.
    const wide::U128 small = ShiftRightSticky(y.significand, 0, x.biased - y.biased);
    std::uint64_t hi = x.significand;
    std::uint64_t lo = 0;
    int biased = x.biased;
    if (x.negative == y.negative) {
        lo = small.lo;
        hi += small.hi;
        if (hi < small.hi) {  // carry out of the top bit
            lo = (lo >> 1) | (hi << 63) | (lo & 1);
            hi = (hi >> 1) | kTopBit;
            ++biased;
        }
    } else {
        lo = std::uint64_t{0} - small.lo;
        hi = hi - small.hi - (small.lo != 0 ? 1 : 0);
        if (hi == 0 && lo == 0) {
            return Zero(false);  // an exact cancellation is +0 when rounding to nearest
        }
        const int shift = hi != 0 ? std::countl_zero(hi) : 64 + std::countl_zero(lo);
        if (shift >= 64) {
            hi = lo << (shift - 64);
            lo = 0;
        } else if (shift > 0) {
            hi = (hi << shift) | (lo >> (64 - shift));
            lo <<= shift;
        }
        biased -= shift;
    }
    return RoundAndPack(x.negative, biased, hi, lo);
}

Extended operator*(Extended a, Extended b) {
    const Kind ka = KindOf(a), kb = KindOf(b);
    if (ka == Kind::NaN || kb == Kind::NaN) {
        return PropagateNaN(a, b);
    }
    const bool negative = signbit(a) != signbit(b);
    if (ka == Kind::Infinite || kb == Kind::Infinite) {
        return ka == Kind::Zero || kb == Kind::Zero ? DefaultNaN() : Infinity(negative);
    }
    if (ka == Kind::Zero || kb == Kind::Zero) {
        return Zero(negative);
    }
    const Unpacked x = Unpack(a), y = Unpack(b);
    wide::U128 p = wide::Multiply(x.significand, y.significand);  // in [2^126, 2^128)
    int biased = x.biased + y.biased - Extended::kBias + 1;
    if ((p.hi & kTopBit) == 0) {
        p.hi = (p.hi << 1) | (p.lo >> 63);
        p.lo <<= 1;
        --biased;
    }
    return RoundAndPack(negative, biased, p.hi, p.lo);
}

Extended operator/(Extended a, Extended b) {
    const Kind ka = KindOf(a), kb = KindOf(b);
    if (ka == Kind::NaN || kb == Kind::NaN) {
        return PropagateNaN(a, b);
    }
    const bool negative = signbit(a) != signbit(b);
    if (ka == Kind::Infinite) {
        return kb == Kind::Infinite ? DefaultNaN() : Infinity(negative);
    }
    if (kb == Kind::Infinite) {
        return Zero(negative);
    }
    if (kb == Kind::Zero) {
        return ka == Kind::Zero ? DefaultNaN() : Infinity(negative);
    }
    if (ka == Kind::Zero) {
        return Zero(negative);
    }
    const Unpacked x = Unpack(a), y = Unpack(b);
    // The quotient of the significands, scaled to 64 bits: x / y in [1, 2) takes x * 2^63,
    // in (1/2, 1) x * 2^64.
    int biased = x.biased - y.biased + Extended::kBias;
    wide::QuotientRemainder q;
    if (x.significand >= y.significand) {
        q = wide::Divide(x.significand >> 1, x.significand << 63, y.significand);
    } else {
        q = wide::Divide(x.significand, 0, y.significand);
        --biased;
    }
    // The remainder against half the divisor says all that rounding needs: below, at or above
    // the halfway point, or exact.
    std::uint64_t lo = 0;
    if (q.remainder != 0) {
        const std::uint64_t rest = y.significand - q.remainder;
        lo = q.remainder > rest ? kTopBit | 1 : q.remainder == rest ? kTopBit : 1;
    }
    return RoundAndPack(negative, biased, q.quotient, lo);
}

bool operator==(Extended a, Extended b) {
    const Kind ka = KindOf(a), kb = KindOf(b);
    if (ka == Kind::NaN || kb == Kind::NaN) {
        return false;
    }
    if (ka == Kind::Zero && kb == Kind::Zero) {
        return true;
    }
    return a.SignExponent() == b.SignExponent() && a.Significand() == b.Significand();
}

std::partial_ordering operator<=>(Extended a, Extended b) {
    const Kind ka = KindOf(a), kb = KindOf(b);
    if (ka == Kind::NaN || kb == Kind::NaN) {
        return std::partial_ordering::unordered;
    }
    if (ka == Kind::Zero && kb == Kind::Zero) {
        return std::partial_ordering::equivalent;
    }
    const bool na = signbit(a) && ka != Kind::Zero, nb = signbit(b) && kb != Kind::Zero;
    if (na != nb) {
        return na ? std::partial_ordering::less : std::partial_ordering::greater;
    }
    // Same sign: order by magnitude, which the (exponent, significand) pair gives directly.
    const int ea = a.SignExponent() & Extended::kMaxBiased,
              eb = b.SignExponent() & Extended::kMaxBiased;
    std::partial_ordering magnitude = ea != eb ? ea <=> eb : a.Significand() <=> b.Significand();
    if (na) {
        magnitude = 0 <=> magnitude;
    }
    return magnitude;
}

Extended::operator double() const {
    const Kind kind = KindOf(*this);
    const std::uint64_t sign = signbit(*this) ? std::uint64_t{1} << 63 : 0;
    constexpr std::uint64_t kInfinityBits = std::uint64_t{0x7FF} << 52;
    switch (kind) {
        case Kind::Zero:
            return DoubleFromBits(sign);
        case Kind::Infinite:
            return DoubleFromBits(sign | kInfinityBits);
        case Kind::NaN: {
            // The top payload bits, quiet.
            const std::uint64_t payload = (significand_ << 1) >> 12;
            return DoubleFromBits(sign | kInfinityBits | (std::uint64_t{1} << 51) | payload);
        }
        case Kind::Finite:
            break;
    }
    const Unpacked x = Unpack(*this);
    const int exponent = x.biased - kBias;  // of the top significand bit
    constexpr int kDoubleMinExponent = -1022;
    constexpr int kDoubleMaxExponent = 1023;
    if (exponent > kDoubleMaxExponent) {
        return DoubleFromBits(sign | kInfinityBits);
    }
    // Bits dropped from the 64-bit significand: 11 for a normal double, more for a subnormal.
    const int dropped = exponent >= kDoubleMinExponent ? 11 : 11 + (kDoubleMinExponent - exponent);
    if (dropped > 64) {
        return DoubleFromBits(sign);  // below half the smallest subnormal double
    }
    std::uint64_t kept = dropped == 64 ? 0 : x.significand >> dropped;
    const std::uint64_t rest =
        dropped == 64 ? x.significand : x.significand & ((std::uint64_t{1} << dropped) - 1);
    const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
    if (rest > half || (rest == half && (kept & 1) != 0)) {
        ++kept;  // may carry into the exponent field, which is what the encoding wants
    }
    if (exponent < kDoubleMinExponent) {
        return DoubleFromBits(sign | kept);  // subnormal, or the smallest normal
    }
    // kept holds the hidden bit (2^52), or 2^53 after a carry; adding it to the exponent field
    // counts the hidden bit as one more exponent step, which the -1 below takes back.
    const std::uint64_t biasedExponent = static_cast<std::uint64_t>(exponent + 1023 - 1);
    const std::uint64_t bits = (biasedExponent << 52) + kept;
    if ((bits >> 52) >= 0x7FF) {
        return DoubleFromBits(sign | kInfinityBits);
    }
    return DoubleFromBits(sign | bits);
}

int ilogb(Extended x) {
    switch (KindOf(x)) {
        case Kind::Zero:
            return FP_ILOGB0;
        case Kind::Infinite:
            return INT_MAX;
        case Kind::NaN:
            return FP_ILOGBNAN;
        case Kind::Finite:
            break;
    }
    return Unpack(x).biased - Extended::kBias;
}

std::int64_t llrint(Extended x) {
    const Kind kind = KindOf(x);
    if (kind == Kind::Zero) {
        return 0;
    }
    if (kind != Kind::Finite) {
        throw InvalidOperation();
    }
    const Unpacked u = Unpack(x);
    const int exponent = u.biased - Extended::kBias;
    std::uint64_t magnitude = 0;
    if (exponent >= 63) {
        // Only -2^63 itself fits.
        if (exponent == 63 && u.negative && u.significand == kTopBit) {
            return INT64_MIN;
        }
        throw InvalidOperation();
    }
    const int dropped = 63 - exponent;  // 1 or more
    if (dropped <= 64) {
        magnitude = dropped == 64 ? 0 : u.significand >> dropped;
        const std::uint64_t rest =
            dropped == 64 ? u.significand : u.significand & ((std::uint64_t{1} << dropped) - 1);
        const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
        if (rest > half || (rest == half && (magnitude & 1) != 0)) {
            ++magnitude;
        }
    }
    if (magnitude > static_cast<std::uint64_t>(INT64_MAX)) {
        if (u.negative && magnitude == kTopBit) {
            return INT64_MIN;
        }
        throw InvalidOperation();
    }
    const auto value = static_cast<std::int64_t>(magnitude);
    return u.negative ? -value : value;
}

}  // namespace vemo
