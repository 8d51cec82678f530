// SPDX-License-Identifier: GPL-3.0-or-later
// The three power-of-ten tables and the scaling that uses them.
#include "core/PowersOfTen.h"

namespace vemo {
namespace {

constexpr Extended Power(std::uint64_t significand, int exponent) {
    return Extended::FromParts(significand, exponent);
}

// Each entry is written as its exact 64-bit significand and binary exponent, the nearest 80-bit
// value to the power of ten (ties to even), so no compiler's decimal conversion is relied on.
// 10^0 .. 10^31; exact up to 10^27, nearest 80-bit value above.
constexpr Extended kUnits[32] = {
    Power(0x0000000000000001, 0),   // 1e0
    Power(0x000000000000000A, 0),   // 1e1
    Power(0x0000000000000064, 0),   // 1e2
    Power(0x00000000000003E8, 0),   // 1e3
    Power(0x0000000000002710, 0),   // 1e4
    Power(0x00000000000186A0, 0),   // 1e5
    Power(0x00000000000F4240, 0),   // 1e6
    Power(0x0000000000989680, 0),   // 1e7
    Power(0x0000000005F5E100, 0),   // 1e8
    Power(0x000000003B9ACA00, 0),   // 1e9
    Power(0x00000002540BE400, 0),   // 1e10
    Power(0x000000174876E800, 0),   // 1e11
    Power(0x000000E8D4A51000, 0),   // 1e12
    Power(0x000009184E72A000, 0),   // 1e13
    Power(0x00005AF3107A4000, 0),   // 1e14
    Power(0x00038D7EA4C68000, 0),   // 1e15
    Power(0x002386F26FC10000, 0),   // 1e16
    Power(0x016345785D8A0000, 0),   // 1e17
    Power(0x0DE0B6B3A7640000, 0),   // 1e18
    Power(0x8AC7230489E80000, 0),   // 1e19
    Power(0xAD78EBC5AC620000, 3),   // 1e20
    Power(0xD8D726B7177A8000, 6),   // 1e21
    Power(0x878678326EAC9000, 10),  // 1e22
    Power(0xA968163F0A57B400, 13),  // 1e23
    Power(0xD3C21BCECCEDA100, 16),  // 1e24
    Power(0x84595161401484A0, 20),  // 1e25
    Power(0xA56FA5B99019A5C8, 23),  // 1e26
    Power(0xCECB8F27F4200F3A, 26),  // 1e27
    Power(0x813F3978F8940984, 30),  // 1e28
    Power(0xA18F07D736B90BE5, 33),  // 1e29
    Power(0xC9F2C9CD04674EDF, 36),  // 1e30
    Power(0xFC6F7C4045812296, 39),  // 1e31
};

// 10^(32 b) for b = 0 .. 15.
constexpr Extended kThirtyTwos[16] = {
    Power(0x0000000000000001, 0),     // 1e0
    Power(0x9DC5ADA82B70B59E, 43),    // 1e32
    Power(0xC2781F49FFCFA6D5, 149),   // 1e64
    Power(0xEFB3AB16C59B14A3, 255),   // 1e96
    Power(0x93BA47C980E98CE0, 362),   // 1e128
    Power(0xB616A12B7FE617AA, 468),   // 1e160
    Power(0xE070F78D3927556B, 574),   // 1e192
    Power(0x8A5296FFE33CC930, 681),   // 1e224
    Power(0xAA7EEBFB9DF9DE8E, 787),   // 1e256
    Power(0xD226FC195C6A2F8C, 893),   // 1e288
    Power(0x81842F29F2CCE376, 1000),  // 1e320
    Power(0x9FA42700DB900AD2, 1106),  // 1e352
    Power(0xC4C5E310AEF8AA17, 1212),  // 1e384
    Power(0xF28A9C07E9B09C59, 1318),  // 1e416
    Power(0x957A4AE1EBF7F3D4, 1425),  // 1e448
    Power(0xB83ED8DC0795A262, 1531),  // 1e480
};

// 10^(512 c) for c = 0 .. 9.
constexpr Extended kFiveTwelves[10] = {
    Power(0x0000000000000001, 0),      // 1e0
    Power(0xE319A0AEA60E91C7, 1637),   // 1e512
    Power(0xC976758681750C17, 3338),   // 1e1024
    Power(0xB2B8353B3993A7E4, 5039),   // 1e1536
    Power(0x9E8B3B5DC53D5DE5, 6740),   // 1e2048
    Power(0x8CA554C020A1F0A6, 8441),   // 1e2560
    Power(0xF9895D25D88B5A8B, 10141),  // 1e3072
    Power(0xDD5DC8A2BF27F3F8, 11842),  // 1e3584
    Power(0xC46052028A20979B, 13543),  // 1e4096
    Power(0xAE3511626ED559F0, 15244),  // 1e4608
};

constexpr std::int64_t kUnitsCount = 32;
constexpr std::int64_t kThirtyTwosCount = 16;

// A factor of 1 (table index 0) leaves the value as it is, so that step is skipped.
Extended Step(Extended x, const Extended *table, std::int64_t index, bool up) {
    if (index == 0) {
        return x;
    }
    const Extended factor = table[index];
    const Extended result = up ? x * factor : x / factor;
    if (isinf(result) && !isinf(x)) {
        throw FloatOverflow();
    }
    return result;
}

}  // namespace

Extended ScaleByPowerOfTen(Extended x, std::int64_t n) {
    const bool up = n > 0;
    const std::int64_t magnitude = up ? n : -n;
    x = Step(x, kUnits, magnitude % kUnitsCount, up);
    x = Step(x, kThirtyTwos, (magnitude / kUnitsCount) % kThirtyTwosCount, up);
    x = Step(x, kFiveTwelves, magnitude / (kUnitsCount * kThirtyTwosCount), up);
    return x;
}

}  // namespace vemo
