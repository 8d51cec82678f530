// The three power-of-ten tables and the scaling that uses them.
#include "core/PowersOfTen.h"

namespace vemo {
namespace {

// Each entry is written as its exact 64-bit significand and binary exponent, the nearest 80-bit
// value to the power of ten (ties to even), so no compiler's decimal conversion is relied on.
// 10^0 .. 10^31; exact up to 10^27, nearest 80-bit value above.
constexpr Extended kUnits[32] = {
    0x0000000000000001P+0L,   // 1e0
    0x000000000000000AP+0L,   // 1e1
    0x0000000000000064P+0L,   // 1e2
    0x00000000000003E8P+0L,   // 1e3
    0x0000000000002710P+0L,   // 1e4
    0x00000000000186A0P+0L,   // 1e5
    0x00000000000F4240P+0L,   // 1e6
    0x0000000000989680P+0L,   // 1e7
    0x0000000005F5E100P+0L,   // 1e8
    0x000000003B9ACA00P+0L,   // 1e9
    0x00000002540BE400P+0L,   // 1e10
    0x000000174876E800P+0L,   // 1e11
    0x000000E8D4A51000P+0L,   // 1e12
    0x000009184E72A000P+0L,   // 1e13
    0x00005AF3107A4000P+0L,   // 1e14
    0x00038D7EA4C68000P+0L,   // 1e15
    0x002386F26FC10000P+0L,   // 1e16
    0x016345785D8A0000P+0L,   // 1e17
    0x0DE0B6B3A7640000P+0L,   // 1e18
    0x8AC7230489E80000P+0L,   // 1e19
    0xAD78EBC5AC620000P+3L,   // 1e20
    0xD8D726B7177A8000P+6L,   // 1e21
    0x878678326EAC9000P+10L,  // 1e22
    0xA968163F0A57B400P+13L,  // 1e23
    0xD3C21BCECCEDA100P+16L,  // 1e24
    0x84595161401484A0P+20L,  // 1e25
    0xA56FA5B99019A5C8P+23L,  // 1e26
    0xCECB8F27F4200F3AP+26L,  // 1e27
    0x813F3978F8940984P+30L,  // 1e28
    0xA18F07D736B90BE5P+33L,  // 1e29
    0xC9F2C9CD04674EDFP+36L,  // 1e30
    0xFC6F7C4045812296P+39L,  // 1e31
};

// 10^(32 b) for b = 0 .. 15.
constexpr Extended kThirtyTwos[16] = {
    0x0000000000000001P+0L,     // 1e0
    0x9DC5ADA82B70B59EP+43L,    // 1e32
    0xC2781F49FFCFA6D5P+149L,   // 1e64
    0xEFB3AB16C59B14A3P+255L,   // 1e96
    0x93BA47C980E98CE0P+362L,   // 1e128
    0xB616A12B7FE617AAP+468L,   // 1e160
    0xE070F78D3927556BP+574L,   // 1e192
    0x8A5296FFE33CC930P+681L,   // 1e224
    0xAA7EEBFB9DF9DE8EP+787L,   // 1e256
    0xD226FC195C6A2F8CP+893L,   // 1e288
    0x81842F29F2CCE376P+1000L,  // 1e320
    0x9FA42700DB900AD2P+1106L,  // 1e352
    0xC4C5E310AEF8AA17P+1212L,  // 1e384
    0xF28A9C07E9B09C59P+1318L,  // 1e416
    0x957A4AE1EBF7F3D4P+1425L,  // 1e448
    0xB83ED8DC0795A262P+1531L,  // 1e480
};

// 10^(512 c) for c = 0 .. 9.
constexpr Extended kFiveTwelves[10] = {
    0x0000000000000001P+0L,      // 1e0
    0xE319A0AEA60E91C7P+1637L,   // 1e512
    0xC976758681750C17P+3338L,   // 1e1024
    0xB2B8353B3993A7E4P+5039L,   // 1e1536
    0x9E8B3B5DC53D5DE5P+6740L,   // 1e2048
    0x8CA554C020A1F0A6P+8441L,   // 1e2560
    0xF9895D25D88B5A8BP+10141L,  // 1e3072
    0xDD5DC8A2BF27F3F8P+11842L,  // 1e3584
    0xC46052028A20979BP+13543L,  // 1e4096
    0xAE3511626ED559F0P+15244L,  // 1e4608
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
    if (std::isinf(result) && !std::isinf(x)) {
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
