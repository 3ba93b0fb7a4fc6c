/*
 * Checks the conversion of doubles to text and back, then the padding and digit grouping that Str
 * builds on such text. The tables pair an input with its exact wanted text, and unreadable text is
 * expected to come back as NaN.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kilnkit/utility/NumberText.h"

namespace mofu {
namespace {

TEST(NumberText, WritesNumbersAsTheRuntimeDid) {
    // Plain digits hold from 0.000001 up to below 1e21, and exponents take over outside.
    // 53409874167607312 ends in 310 because the fewest digits that still read back as the same
    // double are kept and a zero fills the last place.
    const std::pair<double, const char*> cases[] = {
        {0, "0"}, {-0.0, "0"}, {1, "1"}, {-1234, "-1234"}, {1234.5678, "1234.5678"}, {0.1, "0.1"},
        {0.000001, "0.000001"}, {0.0000001, "1e-7"}, {1e21, "1e+21"}, {1e20, "100000000000000000000"},
        {123456789012345680000.0, "123456789012345680000"}, {1.5e300, "1.5e+300"}, {9.99999e155, "9.99999e+155"},
        {0.1 + 0.2, "0.30000000000000004"}, {4503599627370495.5, "4503599627370495.5"}, {-0.0000015, "-0.0000015"},
        {53409874167607312.0, "53409874167607310"}, {std::nan(""), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"}, {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (auto [v, want] : cases) EXPECT_EQ(numberToString(v), want) << want;
}

TEST(NumberText, ReadsTextLikeTheRuntime) {
    EXPECT_EQ(stringToNumber(""), 0);
    EXPECT_EQ(stringToNumber("  42 "), 42);
    EXPECT_EQ(stringToNumber("-1.5e3"), -1500);
    EXPECT_EQ(stringToNumber("0x1F"), 31);
    EXPECT_EQ(stringToNumber("Infinity"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(stringToNumber(".5"), 0.5);
    // Words such as "nan" and "inf", which strtod would accept, must fail here, as must a number
    // with trailing text.
    for (const char* bad : {"abc", "1a", "nan", "inf", "e5", ".", "1,000", "undefined", "true"})
        EXPECT_TRUE(std::isnan(stringToNumber(bad))) << bad;
    EXPECT_EQ(stringToNumber(numberToString(9.99999e155)), 9.99999e155);
}

}  // namespace
}  // namespace mofu

#include "kilnkit/utility/Str.h"

namespace mofu {
namespace {

TEST(Str, PaddingAndThousandsGroups) {
    EXPECT_EQ(Str::zeroPadding(7, 3), "007");
    EXPECT_EQ(Str::zeroPadding(1234, 3), "1234");
    // The sign counts as a character, so the zero lands in front of it.
    EXPECT_EQ(Str::zeroPadding(-5, 3), "0-5");
    EXPECT_EQ(Str::zeroPadding(1.5, 4), "01.5");
    const std::pair<double, const char*> groups[] = {
        {1234567, "1,234,567"}, {999, "999"}, {-1234, "-1,234"}, {1234.5678, "1,234.5,678"},
        {1e21, "1e+21"}, {50000000, "50,000,000"}};
    for (auto [v, want] : groups) EXPECT_EQ(Str::numberFormat(v), want);
}

}  // namespace
}  // namespace mofu
