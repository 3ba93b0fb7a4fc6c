/*
 * Pins the arithmetic of xGetRandom by feeding it chosen draws through Random::setSource, then
 * runs it over a seeded sequence to check the bounds. The distance helpers are plain functions and
 * are tested without the fixture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/MyUtil.h"
#include "common/Utility.h"
#include "kilnkit/core/ResetStatics.h"
#include "kilnkit/utility/Random.h"

namespace mofu {
namespace {

struct AppHelpers : ::testing::Test {
    // The random source and seed are process-wide, so they are reset after each test; otherwise a
    // fixed draw could reach the next one.
    void TearDown() override { resetAllStatics(); }
};

TEST_F(AppHelpers, XGetRandomCoversItsRangeInclusively) {
    // The lowest and highest draws pin both ends of the range.
    std::vector<double> draws{0.0, 0.999999999, 0.5};
    std::size_t i = 0;
    // With 1 to 1000 the draw is scaled by 1000, truncated and moved up by 1: 0.999999999 gives
    // 999 + 1 = 1000, and 0.5 gives 500 + 1 = 501.
    Random::setSource([&] { return draws[i++ % draws.size()]; });
    EXPECT_EQ(MyUtil::xGetRandom(1, 1000), 1);
    EXPECT_EQ(MyUtil::xGetRandom(1, 1000), 1000);
    EXPECT_EQ(MyUtil::xGetRandom(1, 1000), 501);
    EXPECT_EQ(MyUtil::xGetRandom(5, 5), 5);

    Random::seed(7);
    for (int n = 0; n < 20000; ++n) {
        const int v = MyUtil::xGetRandom(1, 1000);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 1000);
        ASSERT_EQ(MyUtil::xGetRandom(5, 5), 5);
    }
}

TEST_F(AppHelpers, XGetRandomOfAReversedPairTruncatesTowardsZero) {
    // The span is 1 - 5 + 1 = -3. Rounding down instead of towards zero would turn -2.7 into -3
    // and the result into 2.
    Random::setSource([] { return 0.9; });
    // truncate(0.9 x -3) + 5 = -2 + 5
    EXPECT_EQ(MyUtil::xGetRandom(5, 1), 3);
}

TEST(Utility, Distances) {
    struct P {
        double x, y;
    };
    EXPECT_DOUBLE_EQ(Utility::_absXY(P{0, 0}, P{3, 4}), 5);
    EXPECT_DOUBLE_EQ(Utility::_absXY(P{3, 4}, P{0, 0}), 5);
    EXPECT_DOUBLE_EQ(Utility::_absXY(P{-1, -1}, P{-1, -1}), 0);
    EXPECT_DOUBLE_EQ(Utility::_abs2pt(2, 7), 5);
    EXPECT_DOUBLE_EQ(Utility::_abs2pt(7, 2), 5);
    EXPECT_DOUBLE_EQ(Utility::_abs2pt(-3, 3), 6);
}

}  // namespace
}  // namespace mofu
