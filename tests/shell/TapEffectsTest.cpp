/*
 * Checks the two tap effects as built from the symbol library on a running stage. The fixture
 * loads effects.json, registers the game classes and puts a large filled sprite under the effects.
 * The clips play by their own timeline; an EffectMC also needs its owner to call playLoop() after
 * each frame, which is what hides it at the end, while an EffectTapButton hides without such a
 * poll.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "runtime/SymbolLibrary.h"
#include "Scene/GameClasses.h"
#include "shell/TapEffects.h"
#include "support/LogCapture.h"

namespace mofu {
namespace {

// The effects' library group with their classes, and a stand-in for the document object on the stage.
struct Effects : ::testing::Test {
    test::LogCapture console;
    rt::Runtime runtime;
    std::shared_ptr<rt::Sprite> main = std::make_shared<rt::Sprite>();
    std::shared_ptr<rt::Sprite> under = std::make_shared<rt::Sprite>();

    void SetUp() override {
        runtime.library().loadFile(std::string(MOFU_SOURCE_DIR) + "/assets/library/effects.json");
        runtime.library().validate();
        registerGameClasses(runtime.library());
        under->graphics().beginFill(0x00ff00);
        // The filled rectangle covers the point (320, 560) where the tap test asks for the target,
        // so a tap that passes through an effect lands here.
        under->graphics().drawRect(0, 0, 640, 1120);
        under->graphics().endFill();
        runtime.stage().addChild(main);
        main->addChild(under);
    }
    // Puts the effect into main, gives it its owner and runs the frame scripts waiting from its
    // creation, so a test starts with a settled clip.
    std::shared_ptr<EffectMC> effect() {
        auto e = runtime.library().createAs<EffectMC>(EffectMC::SYMBOL);
        main->addChild(e);
        e->main = main;
        runtime.flushScripts();
        return e;
    }
    void frames(const std::shared_ptr<EffectMC>& e, int n) {
        for (int i = 0; i < n; ++i) {
            // The frame advances before the poll, so playLoop() sees the new frame in the same
            // round; that is why the effect is already hidden in the round that reaches frame 24.
            runtime.step();
            e->playLoop();
        }
    }
    static rt::MovieClip& spark(EffectMC& e) { return *e.getChild<rt::MovieClip>("spark"); }
};

TEST_F(Effects, AnEffectPlaysOnceOnTopAndHidesItselfOnItsLastFrame) {
    auto e = effect();
    ASSERT_TRUE(e->isBuilt());
    EXPECT_EQ(e->totalFrames(), 24);
    e->stopAnim();
    EXPECT_FALSE(spark(*e).isPlaying());
    // A newer sibling now lies on top, so startAnim() has to raise the effect for the index check
    // to hold.
    main->addChild(std::make_shared<rt::Sprite>());

    e->startAnim(100, 200);
    EXPECT_TRUE(e->isDisp());
    EXPECT_TRUE(e->visible());
    EXPECT_EQ(e->currentFrame(), 1);
    EXPECT_TRUE(e->isPlaying());
    EXPECT_TRUE(spark(*e).isPlaying()) << "nested clips play again";
    EXPECT_EQ(main->getChildIndex(e), main->numChildren() - 1);
    EXPECT_EQ(e->x(), 100);
    EXPECT_EQ(e->y(), 200);

    frames(e, 22);
    EXPECT_EQ(e->currentFrame(), 23);
    EXPECT_TRUE(e->isDisp());
    frames(e, 1);  // frame 24 stops the clip; the owner's poll sees it there and hides it
    EXPECT_EQ(e->currentFrame(), 24);
    EXPECT_FALSE(e->isDisp());
    EXPECT_FALSE(e->visible());
    EXPECT_FALSE(e->isPlaying());
    EXPECT_FALSE(spark(*e).isPlaying());
    EXPECT_EQ(e->x(), 2000);
    frames(e, 5);
    EXPECT_EQ(e->currentFrame(), 24);
}

TEST_F(Effects, PlayLoopOnAHiddenEffectDoesNothing) {
    auto e = effect();
    e->stopAnim();
    // A finished effect is moved to x 2000, so an x still at 5 shows that the poll did nothing on
    // frame 24.
    e->setX(5);
    e->gotoAndStop(24);
    e->playLoop();
    EXPECT_EQ(e->x(), 5);
    EXPECT_FALSE(e->isDisp());
}

TEST_F(Effects, ASecondStartRestartsAtFrameOneAtTheNewPointOnTop) {
    auto e = effect();
    e->startAnim(100, 200);
    frames(e, 10);
    auto later = std::make_shared<rt::Sprite>();
    main->addChild(later);
    e->startAnim(300, 400);
    EXPECT_EQ(e->currentFrame(), 1);
    EXPECT_EQ(e->x(), 300);
    EXPECT_EQ(main->getChildIndex(e), main->numChildren() - 1);
    // From frame 1 it takes 23 frames again to reach 24; the 10 already played don't count.
    frames(e, 23);
    EXPECT_FALSE(e->isDisp());
}

TEST_F(Effects, AnEffectNeverTakesATap) {
    auto e = effect();
    e->startAnim(320, 560);
    EXPECT_EQ(runtime.pointer().targetAt({320, 560}), under);
}

TEST_F(Effects, StartingOutsideMainIsReportedNotRaised) {
    auto e = runtime.library().createAs<EffectMC>(EffectMC::SYMBOL);
    runtime.stage().addChild(e);
    e->startAnim(1, 2);
    EXPECT_TRUE(e->isDisp());
    EXPECT_TRUE(console.contains("[EffectMC] <WARNING> startAnim() @ Main の子ではありません"));
}

TEST_F(Effects, TheTapButtonEffectShowsFramesTwoToTwentySixOnce) {
    auto b = runtime.library().createAs<EffectTapButton>(EffectTapButton::SYMBOL);
    ASSERT_TRUE(b);
    main->addChild(b);
    runtime.flushScripts();
    EXPECT_FALSE(b->visible());
    EXPECT_FALSE(b->isPlaying());
    runtime.step(3);
    EXPECT_EQ(b->currentFrame(), 1);

    b->gotoAndPlay(2);
    runtime.flushScripts();
    EXPECT_TRUE(b->visible());
    // From frame 2, 23 steps lead to 25, the last visible frame; frame 26 hides and stops the
    // clip.
    runtime.step(23);
    EXPECT_EQ(b->currentFrame(), 25);
    EXPECT_TRUE(b->visible());
    runtime.step();
    EXPECT_EQ(b->currentFrame(), 26);
    EXPECT_FALSE(b->visible());
    EXPECT_FALSE(b->isPlaying());
    runtime.step(5);
    EXPECT_EQ(b->currentFrame(), 26);
}

}  // namespace
}  // namespace mofu
