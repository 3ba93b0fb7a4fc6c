/*
 * Checks the title scene on a headless game: the opening animation and its skip, the links and
 * popups, the ad page, the review label and the panel a release build hides. The scene has two
 * phases, told apart by titleFlg: until it is set, a tap is spent on skipping the animation, and
 * afterwards the buttons respond. Tests that need working buttons therefore get past the skip
 * first, mostly through ready(). Sound and browser records are cleared just before the action
 * whose effects are counted.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Pop/navigation/ReviewPop.h"
#include "Pop/navigation/SharePop.h"
#include "Scene/MainScene.h"
#include "Scene/TitleScene.h"
#include "ads/AdManager.h"
#include "devtools/Debug.h"
#include "common/BaseSharedObject.h"
#include "shell/Main.h"
#include "shell/SceneController.h"
#include "state/Pro.h"
#include "runtime/Runtime.h"
#include "shell/MainShori.h"
#include "support/GameHarness.h"
#include "support/ReviewCheck.h"

namespace mofu::test {
namespace {

struct TitleSceneTest : ::testing::Test {
    GameHarness h;

    void SetUp() override { ASSERT_TRUE(h.settle()); }
    std::shared_ptr<TitleScene> title() { return std::dynamic_pointer_cast<TitleScene>(h.scenes().targetScene); }
    int played(const std::string& name) {
        const auto names = h.sound().playedNames();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    // A finger on an object's centre.
    void tapOn(const std::shared_ptr<rt::DisplayObject>& o) {
        // An assertion in a helper returns from the helper alone; the test that called it goes on.
        ASSERT_TRUE(o);
        const rt::Point p = o->getBounds(nullptr).center();
        h.runtime().pointerMove(p);
        h.runtime().pointerDown(p);
        h.runtime().pointerUp(p);
        h.runtime().advance(1);
    }
    // Skips the animation and lets the buttons take taps.
    void ready() {
        // The first tap is spent on the skip, and a frame passes after it before a test taps a
        // button.
        ASSERT_TRUE(h.tap("anime_title"));
        h.step();
    }
};

TEST_F(TitleSceneTest, ATapDuringTheAnimationOnlySkipsItEvenOnTheStartButton) {
    auto t = title();
    ASSERT_TRUE(t);
    ASSERT_FALSE(t->titleFlg);
    ASSERT_TRUE(h.tap("anime_title/startButton"));
    EXPECT_TRUE(t->titleFlg);
    EXPECT_FALSE(h.scenes().isChanging()) << "the skipping tap starts nothing";
    EXPECT_EQ(t->anime_title->currentFrame(), t->anime_title->frameOfLabel(AnimeTitle8::LOOP_POINT))
        << "at the last frame, whose script sends it to the loop";

    h.step();
    // Drops what the skip may have played, so the single effect counted below belongs to the
    // second tap.
    h.sound().clearRecord();
    ASSERT_TRUE(h.tap("anime_title/startButton"));
    EXPECT_TRUE(h.scenes().isChanging());
    EXPECT_EQ(h.scenes().targetClass.name, MainScene::CLASS_NAME);
    EXPECT_EQ(played("SE_button_ok"), 1);
    EXPECT_EQ(h.main().pro->getTitleSceneToMainScene(), 1);
    ASSERT_TRUE(h.settle());
    EXPECT_TRUE(std::dynamic_pointer_cast<MainScene>(h.scenes().targetScene)) << "exactly one change, to the main scene";
}

// Once the title stands, a tap beside the buttons starts the skip no more: the earth and the loop play on.
TEST_F(TitleSceneTest, ATapOnTheReadyTitleDoesNotSkipAgain) {
    auto t = title();
    ASSERT_TRUE(t);
    ready();
    h.step(12);
    const int earth = t->anime_title_bg_earth->currentFrame();
    const int logo = t->anime_title->currentFrame();
    // At frame 2 a restart could not be told from standing still, so the later comparison needs
    // the earth to be further on.
    ASSERT_NE(earth, 2) << "the earth has moved on since the skip";
    ASSERT_NE(logo, t->anime_title->totalFrames());
    ASSERT_TRUE(h.tap(*t->anime_title_bg_earth));
    // At least, not equal: frames may pass with the tap, while a restart would give a lower
    // number.
    EXPECT_GE(t->anime_title_bg_earth->currentFrame(), earth) << "the earth started over";
    EXPECT_GE(t->anime_title->currentFrame(), logo) << "the title went back to its loop point";
    EXPECT_FALSE(h.scenes().isChanging());
}

TEST_F(TitleSceneTest, WithoutATapTheButtonsWakeOnTheLastFrameAndTheEndRepeatsFromTheLoopPoint) {
    auto t = title();
    const int loop = t->anime_title->frameOfLabel(AnimeTitle8::LOOP_POINT);
    ASSERT_GT(loop, 1);
    // The scene's own run from the start (the curtain may have hidden part of it).
    t->anime_title->gotoAndPlay(2);
    // Cleared by hand, because the scene may have set it already and the loop below waits for it
    // to turn true.
    t->titleFlg = false;
    h.sound().clearRecord();
    const int last = t->anime_title->totalFrames();
    int steps = 0;
    // From frame 2, one frame a step reaches the last after last - 2 steps: 98 for an animation of
    // 100 frames. The cap of 200 keeps a flag that stays false from hanging the test.
    while (!t->titleFlg && steps < 200) {
        h.step();
        ++steps;
    }
    EXPECT_EQ(steps, last - 2) << "set on the frame the playhead enters the last frame";
    EXPECT_EQ(played(AnimeTitle8::SE_CUE), 1) << "the cue label plays its effect once it is seen";
    EXPECT_TRUE(t->anime_title_bg_earth->isPlaying()) << "frame 61 started the earth";
    EXPECT_EQ(t->anime_title->currentFrame(), loop) << "the last frame's script went back to the loop point";
    // One full round of the loop: from the loop point, last - loop steps enter the last frame,
    // whose script jumps back at once. With a loop point of 80 and 100 frames that is 20 steps.
    h.step(last - loop);
    EXPECT_EQ(t->anime_title->currentFrame(), loop) << "and it does so again";
}

TEST_F(TitleSceneTest, PrivacyOpensTheMakersJapanesePageAndStays) {
    ready();
    h.browser().clear();
    ASSERT_TRUE(h.tap("anime_title/privacyPolicyButton"));
    ASSERT_EQ(h.browser().opened().size(), 1u);
    EXPECT_EQ(h.browser().opened()[0], "https://www.brightkiln.example/app_p/privacy.html");
    EXPECT_FALSE(h.scenes().isChanging());
}

TEST_F(TitleSceneTest, TheFriendPopupsButtonOpensThePageAndItsCloseSoundsFromTheSceneToo) {
    ready();
    auto t = title();
    ASSERT_TRUE(h.tap("anime_title/lineButton"));
    ASSERT_TRUE(t->linePop);
    h.step(12);
    h.browser().clear();
    tapOn(t->linePop->part("_mc/lineBtn"));
    h.step();
    ASSERT_EQ(h.browser().opened().size(), 1u);
    EXPECT_NE(h.browser().opened()[0].find("/bk-friend"), std::string::npos);
    ASSERT_TRUE(t->linePop) << "the popup stays open";

    h.sound().clearRecord();
    tapOn(t->linePop->part("_mc/closeBtn"));
    h.step();
    EXPECT_EQ(played("SE_button_ng"), 2) << "the button's own effect and the scene's";
    // The scene lets go of the popup after its closing, not on the tap, so frames must pass before
    // the pointer is empty.
    h.step(20);
    EXPECT_FALSE(t->linePop) << "released once its closing has run";
    EXPECT_TRUE(h.tap("anime_title/lineButton")) << "and it can be opened again";
    EXPECT_TRUE(t->linePop);
}

TEST_F(TitleSceneTest, TheSharePopupStaysOpenAfterTheSheet) {
    ready();
    auto t = title();
    ASSERT_TRUE(h.tap("anime_title/shareButton"));
    ASSERT_TRUE(t->sharePop);
    h.step(12);
    tapOn(t->sharePop->part("_mc/shareBtn"));
    h.step(3);
    ASSERT_TRUE(t->sharePop);
    EXPECT_GT(t->sharePop->stat, 0);
}

TEST_F(TitleSceneTest, TheFullScreenPageOpensOnTheFirstTitleOfEachLaunchOnly) {
    EXPECT_EQ(h.main().adManager->jishaZengamenCount(), 1);
    h.scenes().toScene(SceneClass::of<TitleScene>());
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(h.main().adManager->jishaZengamenCount(), 1) << "a return in the same launch";
    // The ad manager is reached through h.main() each time instead of being kept, since the game
    // starts over here.
    h.restart();
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(h.main().adManager->jishaZengamenCount(), 1);
}

TEST_F(TitleSceneTest, VersionReviewLabelAndIdleAdsOff) {
    auto t = title();
    // rfind with position 0 can match at the start alone, so a result of 0 means the text begins
    // with the prefix.
    EXPECT_EQ(t->versionText->text().rfind("Ver. ", 0), 0u);
    EXPECT_FALSE(t->sinsaModeText->visible());
    EXPECT_FALSE(h.main().adManager->getHouchiOn());
    EXPECT_FALSE(h.main().adManager->getChudanFukkiOn());
}

TEST(TitleSceneReviewTest, TheReviewLabelShowsOnceTheServerNamesThisVersion) {
    // Builds its own harness because the fixture's member is made with default options.
    GameHarness h(iosOptions());
    ASSERT_TRUE(answerReviewCheck(h, "sinsei_v_no=" + MainShori::vNo));
    ASSERT_TRUE(h.main().adManager->isSinsaMode());
    // Enters the title anew, so the label is judged on a scene made after the answer.
    h.scenes().toScene(SceneClass::of<TitleScene>());
    ASSERT_TRUE(h.settle());
    auto t = std::dynamic_pointer_cast<TitleScene>(h.scenes().targetScene);
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->sinsaModeText->visible());
}

TEST_F(TitleSceneTest, AReleaseBuildKeepsThePanelOutOfReach) {
    ready();
    auto t = title();
    for (const char* name : TitleScene::PANEL_NAMES) {
        auto b = t->panelButton(name);
        ASSERT_TRUE(b) << name;
        EXPECT_FALSE(b->visible()) << name;
        EXPECT_EQ(b->x(), TitleScene::PANEL_X_RELEASE) << name;
    }
    const double money = h.main().pro->money;
    // Whether the tap lands is left open; what counts is that the money stays the same.
    h.tap("moneyMaxButton");
    EXPECT_EQ(h.main().pro->money, money);
    ASSERT_TRUE(h.tap("anime_title/lineButton"));
    EXPECT_FALSE(t->debugViewFlg) << "the friend button only opens its popup";
    EXPECT_EQ(t->panelButton("resetButton")->x(), TitleScene::PANEL_X_RELEASE);
    EXPECT_FALSE(h.main().context->balance) << "no balance debugger";
    EXPECT_FALSE(Debug::balanceDebuggerCreated());
    EXPECT_FALSE(h.main().adManager->isVideoAdSkipMode()) << "videos play normally";
    Debug::autoPlay(10);
    Debug::loggingPlayData();
    EXPECT_EQ(h.main().pro->money, money) << "every call of the facade is inert";
    // The logging call above must leave no entry in the shared data either.
    EXPECT_TRUE(h.main().so->data.get("DEBUG.logs").isUnset());
}

}  // namespace
}  // namespace mofu::test
