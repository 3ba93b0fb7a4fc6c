/*
 * Checks the small numeric, random, time, colour and array helpers. Random draws and the clock
 * come from replaceable static sources, so tests script exact values or seed a repeatable run.
 * Tests that replace a source use the fixture, which restores the statics afterwards; the purely
 * computational ones do without it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "kilnkit/core/ResetStatics.h"
#include "kilnkit/utility/ArrayUtil.h"
#include "kilnkit/utility/Color.h"
#include "kilnkit/utility/MathF.h"
#include "kilnkit/utility/Random.h"
#include "kilnkit/utility/TimeUtil.h"

namespace mofu {
namespace {

struct Helpers : ::testing::Test {
    void TearDown() override { resetAllStatics(); }
};

// Values beyond 32 bits wrap instead of saturating: 4294967301 becomes 5 and 2147483648 becomes
// the lowest int. NaN and infinity give 0.
TEST(MathF, FloorTowardsMinusInfinityIn32Bits) {
    const std::pair<double, std::int32_t> cases[] = {
        {2.7, 2}, {-2.7, -3}, {-3, -3}, {0, 0}, {-0.5, -1}, {2147483647.5, 2147483647},
        {4294967296.0 + 5, 5}, {2147483648.0, -2147483647 - 1}, {std::nan(""), 0},
        {std::numeric_limits<double>::infinity(), 0},
    };
    for (auto [v, want] : cases) EXPECT_EQ(MathF::floor(v), want) << v;
    EXPECT_EQ(MathF::floor(50.0 / 150 * 100), 33);
}

TEST(MathF, PowAndAbs) {
    EXPECT_EQ(MathF::pow(2, 10), 1024);
    EXPECT_EQ(MathF::pow(5, 0), 1);
    // A negative exponent gives 1, the same as exponent 0, and not a fraction.
    EXPECT_EQ(MathF::pow(5, -2), 1);
    EXPECT_EQ(MathF::abs(-3.5), 3.5);
}

// The result is floor(u x (max - min + 1)) + min. For 1 to 6 the highest u below 1 gives 5 + 1 =
// 6. For 0 to -1 the span is 0, so the answer is 0 whatever the draw.
TEST_F(Helpers, RangeIncludesBothEnds) {
    // The lowest and highest possible draws.
    for (double u : {0.0, std::nextafter(1.0, 0.0)}) {
        Random::setSource([u] { return u; });
        EXPECT_EQ(Random::range(1, 6), u == 0 ? 1 : 6);
        EXPECT_EQ(Random::rangeUint(1, 4294967295u), u == 0 ? 1u : 4294967295u);
        EXPECT_EQ(Random::range(1, 1), 1);
        EXPECT_EQ(Random::range(0, -1), 0);
        EXPECT_EQ(Random::range(-5, 5), u == 0 ? -5 : 5);
    }
    // A scripted draw of 1 is pulled back below the top.
    Random::setSource([] { return 1.0; });
    EXPECT_EQ(Random::range(1, 6), 6);
}

TEST_F(Helpers, RangeIsUniformOverASeededRun) {
    Random::seed(42);
    std::map<int, int> counts;
    for (int i = 0; i < 60000; ++i) {
        const int v = Random::range(1, 6);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        ++counts[v];
    }
    ASSERT_EQ(counts.size(), 6u);
    // Each face is expected 10000 times with a standard deviation of about 91, so a tolerance of
    // 500 is wide, and the fixed seed makes the outcome repeatable.
    for (auto [v, n] : counts) EXPECT_NEAR(n, 10000, 500) << v;

    // The same seed gives the same sequence.
    Random::seed(42);
    const int a = Random::range(0, 1000000);
    Random::seed(42);
    EXPECT_EQ(Random::range(0, 1000000), a);
}

// The ends are not swapped: 1 - 5 + 1 = -3 becomes the span. A draw of 0 gives 5, and a draw of
// 0.9 gives floor(-2.7) + 5 = 2.
TEST_F(Helpers, ReversedRangeFollowsTheFormula) {
    Random::setSource([] { return 0.0; });
    EXPECT_EQ(Random::range(5, 1), 5);
    Random::setSource([] { return 0.9; });
    // floor(0.9 x -3) + 5
    EXPECT_EQ(Random::range(5, 1), 2);
    EXPECT_DOUBLE_EQ(Random::rangeNumber(10, 2), 10 + 0.9 * 8);
}

TEST_F(Helpers, ElapsedTime) {
    TimeUtil::setClock([] { return 1'000'000.0; });
    EXPECT_EQ(TimeUtil::now(), 1'000'000.0);
    EXPECT_EQ(TimeUtil::getElapsedTime(400'000), 600'000);
    EXPECT_EQ(TimeUtil::getElapsedTime(2'000'000), 0);  // the clock went back
    EXPECT_EQ(TimeUtil::getElapsedTime(-1), 0);
    EXPECT_TRUE(std::isnan(TimeUtil::getElapsedTime(std::nan(""))));
    // The second argument takes the place of the clock, so the result is 5 - 0.
    EXPECT_EQ(TimeUtil::getElapsedTime(0, 5), 5);
}

TEST(Color, Conversions) {
    EXPECT_EQ(Color::RGBToHex(0xF3, 0x98, 0x1D), 0xF3981Du);
    EXPECT_EQ(Color::RGBToHex(0x1FF, 0, 0), 0x1FF0000u);  // no masking
    EXPECT_EQ(Color::HexToRGB(0xF3981D), (Color::RGB{0xF3, 0x98, 0x1D}));
    EXPECT_EQ(Color::CodeToHex("#FF00FF"), Color::FUCHSIA);
    // Codes are written in lower case, although upper case is accepted when reading.
    EXPECT_EQ(Color::HexToCode(Color::YELLOW), "#ffff00");
}

TEST_F(Helpers, ShuffleKeepsTheElements) {
    Random::seed(3);
    std::vector<int> v{1, 2, 3, 4, 5, 6, 7, 8};
    // Passing true shuffles a copy and leaves the argument as it was; without it the vector is
    // shuffled in place.
    const auto copy = ArrayUtil::shuffle(v, true);
    EXPECT_EQ(v, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    auto sorted = copy;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, v);

    // With every draw at 0, each element i swaps with element 0.
    Random::setSource([] { return 0.0; });
    std::vector<int> w{1, 2, 3};
    ArrayUtil::shuffle(w);
    // The walk runs from the last element down: 1,2,3 becomes 3,2,1 at index 2 and then 2,3,1 at
    // index 1. Walking upwards would give 3,1,2.
    EXPECT_EQ(w, (std::vector<int>{2, 3, 1}));
    std::vector<int> empty;
    EXPECT_TRUE(ArrayUtil::shuffle(empty).empty());
}

}  // namespace
}  // namespace mofu
