/*
 * Checks the clip helpers on live display objects by building a single sprite or a small tree,
 * calling a helper and reading the state back from the same objects. The display tests cover tap
 * switches, stopping and playing nested clips, global coordinates, brightness and bitmap capture;
 * the last one checks log prefixes. They share a fixture that keeps one runtime alive for the
 * length of a test.
 */
#include <gtest/gtest.h>

#include "common/MyUtil.h"
#include "common/Tutility.h"
#include "kilnkit/core/BaseClipClass.h"
#include "kilnkit/utility/McUtil.h"
#include "runtime/BitmapData.h"
#include "runtime/Runtime.h"
#include "runtime/Sprite.h"
#include "runtime/render/DisplayRenderer.h"
#include "support/LogCapture.h"

namespace mofu {
namespace {

struct Clips : ::testing::Test {
    rt::Runtime runtime;
};

TEST_F(Clips, TapSwitchesLeaveTheChildrensOwnSwitches) {
    auto popup = std::make_shared<rt::Sprite>();
    auto button = std::make_shared<rt::Sprite>();
    popup->addChild(button);
    button->setMouseEnabled(false);

    // Both switches go off on the popup alone; the button's own flag is not written, which is why
    // enabling the popup later cannot revive it.
    McUtil::disableTap(popup);
    EXPECT_FALSE(popup->mouseEnabled());
    EXPECT_FALSE(popup->mouseChildren());
    McUtil::enableTap(popup);
    EXPECT_TRUE(popup->mouseChildren());
    EXPECT_FALSE(button->mouseEnabled());  // switched off on its own, stays off

    popup->setMouseChildren(false);
    // With false as the second argument the children are not switched back on.
    McUtil::enableTap(popup, false);
    EXPECT_FALSE(popup->mouseChildren());
    // A null container must be accepted; getting past this call is the whole check.
    McUtil::enableTap(static_cast<rt::DisplayObjectContainer*>(nullptr));
}

TEST_F(Clips, StopAllClipsReachesThroughPlainContainersButWithChildrenDoesNot) {
    auto top = std::make_shared<rt::Sprite>();
    auto plain = std::make_shared<rt::Sprite>();
    auto inner = std::make_shared<rt::MovieClip>();
    inner->setTotalFrames(5);
    top->addChild(plain);
    plain->addChild(inner);
    McUtil::stopAllClips(*top);
    EXPECT_FALSE(inner->isPlaying());
    McUtil::playAllClips(*top);
    EXPECT_TRUE(inner->isPlaying());

    auto clip = std::make_shared<rt::MovieClip>();
    auto childClip = std::make_shared<rt::MovieClip>();
    childClip->setTotalFrames(4);
    childClip->gotoAndPlay(3);
    clip->addChild(plain);
    clip->addChild(childClip);
    // The true argument also rewinds: childClip was playing from frame 3 and must end on frame 1.
    McUtil::stopAllClipsWithChildren(clip.get(), true);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_FALSE(childClip->isPlaying());
    EXPECT_EQ(childClip->currentFrame(), 1);
    EXPECT_TRUE(inner->isPlaying());  // behind a plain container

    McUtil::removeChildDontRevive(*clip);
    EXPECT_FALSE(clip->visible());
    EXPECT_EQ(clip->numChildren(), 0);
}

TEST_F(Clips, GlobalPointThroughScaledParents) {
    auto parent = std::make_shared<rt::Sprite>();
    auto child = std::make_shared<rt::Sprite>();
    parent->setPosition(100, 200);
    parent->setScale(2);
    child->setPosition(10, 20);
    parent->addChild(child);
    // The parent's scale applies to the child's offset but not to its own position: 100 + 2 * 10 =
    // 120 and 200 + 2 * 20 = 240.
    const rt::Point p = McUtil::globalPoint(*child);
    EXPECT_DOUBLE_EQ(p.x, 120);
    EXPECT_DOUBLE_EQ(p.y, 240);
}

TEST_F(Clips, MeidoChangeReplacesTheTransformAndKeepsOpacity) {
    auto s = std::make_shared<rt::Sprite>();
    s->setAlpha(0.7);
    // The offsets of 50 are there to be wiped; a helper that added to the old transform would
    // leave them visible.
    s->setColorTransform(rt::ColorTransform(1, 1, 1, 0.7, 50, 50, 0, 0));
    MyUtil::meidoChange(*s, -0.5);
    auto ct = s->colorTransform();
    EXPECT_DOUBLE_EQ(ct.redMultiplier, 0.5);
    EXPECT_DOUBLE_EQ(ct.redOffset, 0);
    EXPECT_DOUBLE_EQ(ct.alphaMultiplier, 0.7);
    // Brightening by 0.5 scales each colour by 1 - 0.5 and adds 255 * 0.5 = 127.5; darkening above
    // only scales.
    MyUtil::meidoChange(*s, 0.5);
    ct = s->colorTransform();
    EXPECT_DOUBLE_EQ(ct.greenMultiplier, 0.5);
    EXPECT_DOUBLE_EQ(ct.greenOffset, 127.5);
    MyUtil::meidoChange(*s, 0);
    ct = s->colorTransform();
    EXPECT_DOUBLE_EQ(ct.blueMultiplier, 1);
    EXPECT_DOUBLE_EQ(ct.blueOffset, 0);
    EXPECT_DOUBLE_EQ(s->alpha(), 0.7);
}

TEST_F(Clips, McToBitmapDataCapturesARegionOfTheClipsOwnSpace) {
    rt::DisplayRenderer::installDrawHook();
    auto clip = std::make_shared<rt::Sprite>();
    clip->graphics().beginFill(0xFF0000);
    clip->graphics().drawRect(-10, -10, 20, 20);  // centred on the origin
    clip->setPosition(300, 300);                   // not applied
    // The 40 x 40 region at scale 0.5 gives 20 x 20 pixels. Pixel (10, 10) is the clip's origin,
    // inside the square; pixel (1, 1) is about (-18, -18), outside it. The hook is cleared before
    // the first ASSERT, so a failure cannot leave it installed.
    const auto picture = Tutility::mcToBitmapData(*clip, -20, -20, 40, 40, 0.5);
    rt::setDrawHook(nullptr);
    ASSERT_EQ(picture->width(), 20);
    ASSERT_EQ(picture->height(), 20);
    EXPECT_EQ(picture->getPixel32(10, 10), 0xFFFF0000u);
    EXPECT_EQ(picture->getPixel32(1, 1) >> 24, 0u);
}

TEST_F(Clips, BaseClipClassLogsUnderItsDisplayName) {
    // Capture starts before the popup is built, so the exact list below also shows that
    // construction logs nothing.
    test::LogCapture cap;
    struct Popup : BaseClipClass {
        Popup() : BaseClipClass("DataIkouPop", true) {}
        using BaseClipClass::logInfo;
    } pop;
    EXPECT_EQ(pop.name(), "DataIkouPop");
    pop.exit();
    pop.logInfo("open()");
    EXPECT_EQ(cap.lines(), (std::vector<std::string>{"[DataIkouPop] exit()", "[DataIkouPop] open()"}));
}

}  // namespace
}  // namespace mofu
