/*
 * Steps MoveAnimHelper by hand and watches the clip's position and how often the end callback
 * runs. Nothing ticks the runtime here: one play_loop call is one step of the motion. The tests
 * pin the step count, the resting point and a single end call, then the cases with no motion or no
 * clip.
 */
#include <gtest/gtest.h>

#include <memory>

#include "field/MoveAnimHelper.h"
#include "runtime/Runtime.h"
#include "runtime/Sprite.h"

namespace mofu {
namespace {

struct Approach {
    double length;
    int steps;
};

class MotionSteps : public ::testing::TestWithParam<Approach> {};

// The expected counts fit a remainder that shrinks to 0.6 of itself each step until it is below 1:
// 100 * 0.6^9 is about 1.008 and 100 * 0.6^10 about 0.6, hence 10.
TEST_P(MotionSteps, AnEasedApproachEndsExactlyOnTheEndPointAfterItsStepCount) {
    rt::Runtime runtime;
    auto clip = std::make_shared<rt::Sprite>();
    MoveAnimHelper h;
    int ends = 0, steps = 0;
    h.setAnimTojoKai(clip, {0, 0}, {0, GetParam().length}, 1, 0.6, [&] { ++ends; });
    EXPECT_EQ(clip->y(), 0);
    // The cap of 100 turns a motion that never ends into a failed count instead of a hang.
    while (ends == 0 && steps < 100) {
        h.play_loop();
        ++steps;
    }
    EXPECT_EQ(steps, GetParam().steps);
    EXPECT_EQ(clip->y(), GetParam().length);
    for (int i = 0; i < 5; ++i) h.play_loop();
    EXPECT_EQ(ends, 1);
}

INSTANTIATE_TEST_SUITE_P(Lengths, MotionSteps,
                         ::testing::Values(Approach{100, 10}, Approach{1000, 14}, Approach{10000, 19},
                                           Approach{30000, 21}, Approach{0, 1}));

TEST(Motion, ARecoilArcBowsSidewaysAndEndsAfterItsStepsShortOfTheEnd) {
    rt::Runtime runtime;
    auto clip = std::make_shared<rt::Sprite>();
    clip->setPosition(320, 1000);
    MoveAnimHelper h;
    int ends = 0;
    double widest = 0;
    h.setAnimYamanari(clip, 15, {320, 1000}, {319.55, 1000}, 1, [&] { ++ends; });
    for (int i = 0; i < 15; ++i) {
        // Checked before each step, so an end that comes before the fifteenth step fails too.
        EXPECT_EQ(ends, 0);
        h.play_loop();
        widest = std::max(widest, clip->x() - 320);
    }
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(widest, 25, 0.5);
    EXPECT_NEAR(clip->x(), 319.55, 0.6);

    // An arc whose end is its start does not move and still ends on time.
    MoveAnimHelper still;
    int stillEnds = 0;
    still.setAnimYamanari(clip, 3, {5, 5}, {5, 5}, 1, [&] { ++stillEnds; });
    // Taken from where the first arc left the clip, which is not the 5 passed as start and end.
    const double x = clip->x();
    for (int i = 0; i < 3; ++i) still.play_loop();
    EXPECT_EQ(stillEnds, 1);
    EXPECT_EQ(clip->x(), x);
}

TEST(Motion, AHelperWithoutAMotionOrWithAGoneClipDoesNothing) {
    rt::Runtime runtime;
    MoveAnimHelper idle;
    idle.play_loop();
    EXPECT_TRUE(idle.idle());
    MoveAnimHelper h;
    int ends = 0;
    {
        auto clip = std::make_shared<rt::Sprite>();
        h.setAnimTojoKai(clip, {0, 0}, {0, 100}, 1, 0.6, [&] { ++ends; });
    }
    // A live clip would end this approach in 10 steps, so 20 would show a stray callback.
    for (int i = 0; i < 20; ++i) h.play_loop();
    EXPECT_EQ(ends, 0);
}

}  // namespace
}  // namespace mofu
