// SPDX-License-Identifier: GPL-3.0-or-later
// The formatter's rounding, signs, exponent form and special values.
#include "core/FormatFixed.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

namespace vemo {
namespace {

struct FormatCase {
    Extended value;
    int decimals;
    std::string text;
};

void PrintTo(const FormatCase &c, std::ostream *os) {
    *os << static_cast<double>(c.value) << " with " << c.decimals << " decimals";
}

class FormatFixedTable : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatFixedTable, WritesText) {
    EXPECT_EQ(FormatFixed(GetParam().value, GetParam().decimals), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Rounding, FormatFixedTable,
    testing::Values(
        FormatCase{212.0, 2, "212.00"}, FormatCase{0.125, 2, "0.13"}, FormatCase{9.999, 2, "10.00"},
        FormatCase{999.999, 2, "1000.00"},
        // 1000.005 is stored as 1000.00499999999999545...: its 19th digit keeps it down.
        FormatCase{1000.005, 2, "1000.00"},
        // 0.015 is stored just below the half, but its 18-digit string is not.
        FormatCase{0.015, 2, "0.02"}, FormatCase{1.005, 2, "1.00"}, FormatCase{2.5, 0, "3"},
        FormatCase{15.99, 2, "15.99"}, FormatCase{16.0, 2, "16.00"},
        FormatCase{60000.3, 2, "60000.30"}, FormatCase{1e17, 0, "100000000000000000"},
        FormatCase{5e-324, 2, "0.00"}, FormatCase{0.1, 20, "0.10000000000000001000"},
        FormatCase{7.0, 0, "7"}));

INSTANTIATE_TEST_SUITE_P(Signs, FormatFixedTable,
                         testing::Values(FormatCase{0.0, 2, "0.00"}, FormatCase{-0.0, 2, "-0.00"},
                                         FormatCase{-0.001, 2, "-0.00"}, FormatCase{-0.4, 0, "-0"},
                                         FormatCase{-40.0, 2, "-40.00"},
                                         FormatCase{-9.995, 2, "-9.99"}));

// 10^36 is the last power of ten in fixed form; from 2^120 on the exponent form takes over.
INSTANTIATE_TEST_SUITE_P(
    ExponentForm, FormatFixedTable,
    testing::Values(FormatCase{1e36, 2, "1000000000000000042000000000000000000.00"},
                    FormatCase{0x1p120, 2, " 1.3E+0036"}, FormatCase{2e36, 2, " 2.0E+0036"},
                    FormatCase{-1.8e40, 2, "-1.8E+0040"}, FormatCase{1.99e40, 2, " 2.0E+0040"},
                    FormatCase{9.97e40, 2, " 1.0E+0041"},
                    // q of 10 or more: "1", q's units digit, the exponent one higher.
                    FormatCase{1.2e38, 2, " 1.2E+0038"}, FormatCase{1.59e38, 2, " 1.5E+0038"},
                    FormatCase{DBL_MAX, 0, " 1.8E+0308"},
                    FormatCase{Extended::FromParts(0xD1BA8323FE558C61, 13224), 2, " 1.0E+4000"}));

INSTANTIATE_TEST_SUITE_P(
    Special, FormatFixedTable,
    testing::Values(FormatCase{std::numeric_limits<Extended>::infinity(), 2, "+Inf"},
                    FormatCase{-std::numeric_limits<Extended>::infinity(), 2, "-Inf"},
                    FormatCase{std::numeric_limits<Extended>::quiet_NaN(), 2, "Nan"}));

TEST(FormatFixed, DigitStringReachingTenToTheEighteenKeepsItsMagnitude) {
    // Just below 10, q * 10^17 rounds up to 10^18: nineteen digits, not a value ten times smaller.
    const Extended belowTen = Extended::FromParts(0x9FFFFFFFFFFFFFFF, -60);
    EXPECT_EQ(FormatFixed(belowTen, 2), "10.00");
    EXPECT_EQ(FormatFixed(-belowTen, 0), "-10");
}

}  // namespace
}  // namespace vemo
