/*
 * Checks the loading curtain as an 18-frame timeline that closes over the stage, holds and opens
 * again. The tests drive it by calling startFadeOut, keepFadeOut and startFadeIn in turn and
 * stepping the harness, then compare frame numbers, the shown state and how often the callback
 * ran. The frame arithmetic depends on a flush of the frame scripts after startFadeOut, which
 * leaves the curtain on frame 2 before the first step.
 */
#include <gtest/gtest.h>

#include "shell/BaseLoading.h"
#include "support/Harness.h"

namespace mofu {
namespace {

struct LoadingTest : ::testing::Test {
    // Declared before the curtain, so the harness with its library exists when the Loading is
    // built and is destroyed after it.
    test::Harness h{libraryOptions()};
    static test::Harness::Options libraryOptions() {
        test::Harness::Options o;
        o.loadLibrary = true;
        return o;
    }
    std::shared_ptr<Loading> curtain = std::make_shared<Loading>();

    void SetUp() override { h.runtime().flushScripts(); }
    void close() {
        h.stage().addChild(curtain);
        curtain->startFadeOut();
        h.runtime().flushScripts();
    }
};

TEST_F(LoadingTest, RestsOffStageUntilItCloses) {
    EXPECT_EQ(curtain->totalFrames(), 18);
    EXPECT_FALSE(curtain->isShown());
    EXPECT_FALSE(curtain->visible());
    EXPECT_EQ(curtain->x(), -3000);
    ASSERT_TRUE(curtain->innerMc());

    close();
    EXPECT_TRUE(curtain->isShown());
    EXPECT_TRUE(curtain->visible());
    EXPECT_EQ(curtain->x(), 320);
    EXPECT_EQ(curtain->y(), 560);
    EXPECT_TRUE(curtain->isFadingOut());
}

TEST_F(LoadingTest, ClosesHoldsAndOpensWithOneCallback) {
    close();
    // Closing starts at frame 2, so 7 steps give frame 9 and the eighth reaches frame 10, where
    // the closing counts as finished.
    h.step(7);
    EXPECT_EQ(curtain->currentFrame(), 9);
    EXPECT_TRUE(curtain->isFadingOut());
    h.step();
    EXPECT_TRUE(curtain->isFinishedFadeOut());

    curtain->keepFadeOut();
    h.step(5);
    EXPECT_EQ(curtain->currentFrame(), 11);

    int calls = 0;
    curtain->startFadeIn([&] { ++calls; });
    h.step(6);
    EXPECT_EQ(curtain->currentFrame(), 17);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(curtain->isShown());
    h.step();
    EXPECT_TRUE(curtain->isFinishedFadeIn());
    EXPECT_FALSE(curtain->isShown());
    EXPECT_EQ(calls, 0) << "the callback comes one tick after the curtain left the display list";
    h.step();
    EXPECT_EQ(calls, 1);
    // Thirty more steps show that the curtain rests on frame 18 and does not call back a second
    // time.
    h.step(30);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(curtain->currentFrame(), 18);
}

TEST_F(LoadingTest, ClosingAgainWhileOpeningKeepsTheStoredCallback) {
    close();
    h.step(8);
    curtain->keepFadeOut();
    int calls = 0;
    curtain->startFadeIn([&] { ++calls; });
    h.step(3);
    curtain->startFadeOut();
    h.runtime().flushScripts();
    EXPECT_EQ(curtain->currentFrame(), 2);
    h.step(8);
    curtain->startFadeIn();  // a new opening without a callback replaces the stored one
    h.step(10);
    EXPECT_EQ(calls, 0);

    close();
    h.step(8);
    curtain->startFadeIn([&] { ++calls; });
    h.step(2);
    curtain->startFadeOut();  // jumps back; the callback stays for the next frame 18
    h.step(8);
    // Opening by the timeline alone, with no new startFadeIn: the stored callback is still there.
    curtain->gotoAndPlay(BaseLoading::FRAME_HOLD);
    // Ten steps are enough to reach frame 18 and the one tick more that the callback takes.
    h.step(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(LoadingTest, LooksOfTheInnerClip) {
    curtain->changeToPreInter();
    EXPECT_EQ(curtain->innerMc()->currentFrame(), 2);
    curtain->changeToLoading();
    EXPECT_EQ(curtain->innerMc()->currentFrame(), 1);
    curtain->changeToShowInterNow();
    EXPECT_EQ(curtain->innerMc()->currentFrame(), 2);
    h.step(3);
    EXPECT_EQ(curtain->innerMc()->currentFrame(), 2);

    auto bare = std::make_shared<BaseLoading>("Loading");
    bare->changeToLoading();  // before setup: nothing to move
    EXPECT_FALSE(bare->innerMc());
}

}  // namespace
}  // namespace mofu
