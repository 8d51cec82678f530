// SPDX-License-Identifier: GPL-3.0-or-later
// The parser's grammar, error positions, failure values and scaling limits.
#include "core/ParseNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace vemo {
namespace {

constexpr Extended kInf = std::numeric_limits<Extended>::infinity();

struct ParseCase {
    std::u16string text;
    Extended value;
    std::size_t errorPosition;
};

void PrintTo(const ParseCase &c, std::ostream *os) {
    *os << '"' << std::string(c.text.begin(), c.text.end()) << '"';
}

class ParseNumberTable : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseNumberTable, GivesValueAndErrorPosition) {
    const ParseCase &c = GetParam();
    const ParsedNumber parsed = ParseNumber(c.text);
    EXPECT_EQ(parsed.errorPosition, c.errorPosition);
    EXPECT_EQ(parsed.value, c.value);
    EXPECT_EQ(signbit(parsed.value), signbit(c.value));
}

INSTANTIATE_TEST_SUITE_P(Grammar, ParseNumberTable,
                         testing::Values(ParseCase{u"0", 0, 0}, ParseCase{u"  -12.5", -12.5, 0},
                                         ParseCase{u"+7", 7, 0}, ParseCase{u"5.", 5, 0},
                                         ParseCase{u".5", 0.5, 0}, ParseCase{u".", 0, 0},
                                         ParseCase{u"e5", 0, 0}, ParseCase{u"-e5", -0.0, 0},
                                         ParseCase{u"1e3", 1000, 0}, ParseCase{u"1E+3", 1000, 0},
                                         ParseCase{u"25e-1", 2.5, 0}, ParseCase{u"-0", -0.0, 0},
                                         ParseCase{u"007", 7, 0}));

// A text that ends too early fails just past its end, with the digits read so far.
INSTANTIATE_TEST_SUITE_P(EndsEarly, ParseNumberTable,
                         testing::Values(ParseCase{u"", 0, 1}, ParseCase{u"   ", 0, 4},
                                         ParseCase{u"-", 0, 2}, ParseCase{u"  +", 0, 4},
                                         ParseCase{u"1e", 1, 3}, ParseCase{u"12.5e-", 125, 7}));

// The failure value is the digits before the failure as one unscaled, unsigned number.
INSTANTIATE_TEST_SUITE_P(BadCharacter, ParseNumberTable,
                         testing::Values(ParseCase{u"12a", 12, 3}, ParseCase{u"1.5x", 15, 4},
                                         ParseCase{u"-3x", 3, 3}, ParseCase{u"2e5x", 2, 4},
                                         ParseCase{u"5 ", 5, 2}, ParseCase{u" 5 ", 5, 3},
                                         ParseCase{u"1e+x", 1, 4}, ParseCase{u"+-1", 0, 2},
                                         ParseCase{u"1.2.3", 12, 4}, ParseCase{u"1,5", 1, 2},
                                         ParseCase{u"\t1", 0, 1}, ParseCase{u"4б", 4, 2},
                                         ParseCase{u"1e5 ", 1, 4}));

INSTANTIATE_TEST_SUITE_P(
    ScaleLimits, ParseNumberTable,
    testing::Values(ParseCase{u"0e5120", kInf, 0}, ParseCase{u"-1e5120", -kInf, 0},
                    ParseCase{u"1e-5120", 0, 0}, ParseCase{u"-9e-5120", -0.0, 0},
                    ParseCase{u"1e99999999999999999999999", kInf, 0},
                    ParseCase{u"1e-99999999999999999999999", 0, 0},
                    // 300 decimals against an exponent of 300: the count of decimals never wraps.
                    ParseCase{u"0." + std::u16string(299, u'0') + u"1e300", 1, 0}));

TEST(ParseNumber, ScalesThroughTheThreeFactors) {
    // 10^4932 is near the top of the 80-bit range and takes all three factors (4 + 32*2 + 512*9);
    // each step rounds, and here they meet the nearest value of 10^4932.
    const Extended big = ParseNumber(u"1e4932").value;
    EXPECT_EQ(big, Extended::FromParts(0xD72CB2A95C7EF6CD, 16320));
    // 1 / (the nearest value of 10^4000), rounded.
    EXPECT_EQ(ParseNumber(u"1e-4000").value, Extended::FromParts(0x9C3D73864F3805C0, -13351));
    EXPECT_EQ(ParseNumber(u"0.1").value, Extended::FromParts(0xCCCCCCCCCCCCCCCD, -67));
}

TEST(ParseNumber, OverflowingTheExtendedRangeIsAnError) {
    EXPECT_THROW(ParseNumber(u"1e4933"), FloatOverflow);
    EXPECT_THROW(ParseNumber(u"1e5119"), FloatOverflow);
    EXPECT_THROW(ParseNumber(u"1" + std::u16string(5000, u'0')), FloatOverflow);
}

}  // namespace
}  // namespace vemo
