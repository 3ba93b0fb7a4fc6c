/*
 * Runs the whole game in a test harness and checks what the ad manager shows, hides and refuses.
 * The plain tests build their own harness for review mode, no-ads mode and the network popup.
 * DisplayTest adds the simulated ad views and waits until they are ready, and IdleTest goes on
 * from there into the main scene to test the overlay that comes up after a minute without input.
 * Many checks compare two things that can differ: the manager's flag for a wanted ad, and whether
 * its view really hangs in the ad layer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/AdManager.h"
#include "ads/AdMediationStub.h"
#include "ads/InterAdMC.h"
#include "ads/NetworkWatcher.h"
#include "common/BaseSharedObject.h"
#include "runtime/Runtime.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "Scene/TitleScene.h"
#include "shell/Main.h"
#include "shell/MainShori.h"
#include "shell/SceneController.h"
#include "shell/SoundMaster.h"
#include "state/Pro.h"
#include "support/GameHarness.h"
#include "support/ReviewCheck.h"
#include "support/VideoSim.h"

namespace mofu::test {
namespace {

// Counts matching lines, not matches, so an expected 1 shows that a message was logged exactly
// once.
int linesWith(const LogCapture& log, const std::string& text) {
    int n = 0;
    for (const auto& l : log.lines())
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

// ---------------------------------------------------------------- review and no-ads modes

TEST(ReviewModeTest, OnlyAnIosBuildAsksTheServer) {
    const plat::DeviceIdentity others[] = {plat::headlessDesktopIdentity(), plat::androidIdentity(1080, 2340, 1080, 2340)};
    for (const auto& identity : others) {
        // A new harness for each identity, so that one start-up cannot affect the next.
        GameHarness::Options o;
        o.identity = identity;
        GameHarness h(o);
        h.step(5);
        EXPECT_FALSE(openReviewCheck(h)) << identity.os;
        EXPECT_EQ(linesWith(h.log(), "CheckSinsaMode() @ iOS ではないので審査モード OFF にします。"), 1) << identity.os;
        EXPECT_FALSE(h.main().adManager->isSinsaMode());
    }
}

TEST(ReviewModeTest, TheReplyIsComparedAsItStands) {
    // "{v}" stands for the running version.
    struct Case {
        std::string reply;
        bool review;
        bool warning;
    };
    // The version must match to the last character: a trailing line break already turns review
    // mode off, without a warning. A reply that lacks the key altogether, even an empty one, turns
    // it on and logs the warning.
    const Case cases[] = {
        {"sinsei_v_no={v}", true, false},
        {"sinsei_v_no={v}\n", false, false},
        {"sinsei_v_no=0.0.1", false, false},
        {"", true, true},
        {"maintenance", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        GameHarness h(iosOptions());
        std::string reply = c.reply;
        if (const auto v = reply.find("{v}"); v != std::string::npos) reply.replace(v, 3, MainShori::vNo);
        const auto at = openReviewCheck(h);
        ASSERT_TRUE(at);
        const std::string url = h.http().requests()[*at].request.url;
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix of the address. The rest varies with the rnd value, which is checked by presence
        // alone.
        EXPECT_EQ(url.rfind("https://" + h.main().domain + "/api_v1/get_shinsei.php?app_id=252", 0), 0u) << url;
        EXPECT_NE(url.find("rnd="), std::string::npos);
        ASSERT_TRUE(answerReviewCheck(h, reply));
        EXPECT_EQ(h.main().adManager->isSinsaMode(), c.review);
        EXPECT_EQ(linesWith(h.log(), "sinsaApiSuccessHandler() @ 受信データが不正です。"), c.warning ? 1 : 0);
        EXPECT_EQ(linesWith(h.log(), std::string("sinsaApiSuccessHandler() @ 審査モードは ") + (c.review ? "ON" : "OFF") +
                                         " です。"),
                  1);
        // Two minutes would hold four of the 30-second retries, so any answer, even an unusable
        // one, must have ended the asking.
        h.advance(120000);
        EXPECT_FALSE(openReviewCheck(h)) << "asked once per process";
    }
}

TEST(ReviewModeTest, AnUnreachableServerIsAskedAgainEveryThirtySeconds) {
    GameHarness h(iosOptions());
    // Each round fails the open request, finds no new one after 29 seconds, and passes the
    // 30-second mark with another 1.5. Three rounds show that the retry repeats and does not stop
    // after the first failure.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto at = openReviewCheck(h);
        ASSERT_TRUE(at) << "attempt " << attempt;
        h.http().answer(*at, plat::HttpResult::failure(plat::HttpOutcome::IoError, "no route"));
        h.step();
        EXPECT_FALSE(h.main().adManager->isSinsaMode());
        h.advance(29000);
        EXPECT_FALSE(openReviewCheck(h)) << "not before 30 s";
        h.advance(1500);
    }
    // The fourth request gets a matching version, which shows that earlier failures do not block a
    // later answer.
    ASSERT_TRUE(answerReviewCheck(h, "sinsei_v_no=" + MainShori::vNo));
    EXPECT_TRUE(h.main().adManager->isSinsaMode());
}

// Review mode learnt while the game shows its banner: nothing stays, nothing comes back, videos stay.
TEST(ReviewModeTest, ALateReviewAnswerClosesWhatIsShownAndDisarmsTheIdleCheck) {
    GameHarness h(iosOptions());
    AdManager& ads = *h.main().adManager;
    EXPECT_TRUE(ads.getHouchiOn());
    ads.showFooter();
    auto placeholder = std::make_shared<rt::Sprite>();
    ads.showRectan(placeholder.get());
    // Both must be up before the answer arrives, or the checks that they were closed would prove
    // nothing.
    ASSERT_TRUE(ads.isShownFooter() && ads.isShownRectan());
    ASSERT_TRUE(answerReviewCheck(h, "sinsei_v_no=" + MainShori::vNo));
    EXPECT_FALSE(ads.isShownFooter());
    EXPECT_FALSE(ads.isShownRectan());
    EXPECT_FALSE(ads.interAdMC()->isHouchiArmed());
    // From here on every kind of show is asked for again, to check that review mode refuses new
    // requests as well as closing old ones.
    ads.showFooter();
    ads.showRectan();
    ads.setHouchiOn(true);
    EXPECT_FALSE(ads.isShownFooter() || ads.isShownRectan());
    EXPECT_FALSE(ads.interAdMC()->isHouchiArmed()) << "later scene starts do not arm it";
    EXPECT_FALSE(ads.showInterAdMC("Any"));
    EXPECT_FALSE(ads.isShownInterAdMC());
    EXPECT_FALSE(ads.shouldLoadFooter() || ads.shouldLoadRectan() || ads.shouldLoadInterstitial());
    EXPECT_TRUE(ads.shouldLoadRewardedAd());
}

TEST(NoAdsModeTest, OnlyABooleanTrueSwitchesItOnAndItClosesTheBannerAndRectangle) {
    GameHarness h;
    AdManager& ads = *h.main().adManager;
    // The setting is stored as the text "true" and not as a boolean, which must not count as
    // switched on.
    h.main().so->data.set("System.NoAds", "true");
    EXPECT_FALSE(ads.isNoAdMode()) << "a text reads as off";
    ads.showFooter();
    ads.showRectan();
    ads.enableNoAdsMode();
    EXPECT_TRUE(ads.isNoAdMode());
    EXPECT_FALSE(ads.isShownFooter() || ads.isShownRectan());
    EXPECT_FALSE(ads.showInterAdMC());
    ads.showFooter();
    EXPECT_FALSE(ads.isShownFooter());
    ads.disableNoAdsMode();
    // The request made during no-ads mode was refused, so the banner is asked for again here.
    ads.showFooter();
    EXPECT_TRUE(ads.isShownFooter());
}

// ---------------------------------------------------------------- banner and rectangle on the desktop simulation

struct DisplayTest : ::testing::Test {
    // The harness must be declared before the simulation, which is built from it; members are
    // initialised in the order they are declared.
    GameHarness h;
    VideoSim video{h};
    AdManager& ads() { return *h.main().adManager; }
    AdMediationStub& stub() { return *video.stub(); }
    // True only when the view exists and hangs in the ad layer. isShownFooter tells whether the
    // banner is wanted, and the two differ while the banner is held back.
    bool bannerOnScreen() { return stub().bannerView() && stub().bannerView()->parent() == stub().adLayer(); }
    bool rectOnScreen() { return stub().mrecView() && stub().mrecView()->parent() == stub().adLayer(); }
    rt::Point rectCentre() {
        auto v = stub().mrecView();
        return {v->x() + v->width() / 2, v->y() + v->height() / 2};
    }
    // A 300 x 250 placeholder at stage point (x, y).
    std::shared_ptr<rt::Sprite> placeholder(double x, double y) {
        auto s = std::make_shared<rt::Sprite>();
        s->graphics().beginFill(0xcccccc);
        s->graphics().drawRect(0, 0, 300, 250);
        s->setPosition(x, y);
        h.main().addChild(s);
        return s;
    }
    bool closeOverlay() { return h.tap(*ads().interAdMC()->closeButton()); }
    void SetUp() override {
        // The tests need loaded ads, so the simulation has to be started and the rectangle ready
        // before any of them runs.
        ASSERT_TRUE(video.waitStarted());
        ASSERT_TRUE(ads().isReadyInterAdRectan());
    }
};

TEST_F(DisplayTest, TheScreensSlotFollowsItsPlaceholderAndIsKeptForAShowWithoutOne) {
    ads().showRectan();
    EXPECT_EQ(ads().mrecCenterPoint().x, 0);
    EXPECT_EQ(ads().mrecCenterPoint().y, 0);
    EXPECT_EQ(ads().mrecWidth(), 0) << "before any placeholder";
    ads().closeRectan();

    // The slot's centre is the placeholder's corner plus half its size: 170 + 150 = 320 across and
    // 600 + 125 = 725 down.
    auto slot = placeholder(170, 600);
    ads().showRectan(slot.get());
    EXPECT_EQ(ads().mrecCenterPoint().x, 320);
    EXPECT_EQ(ads().mrecCenterPoint().y, 725);
    EXPECT_EQ(ads().mrecWidth(), 300);
    ASSERT_TRUE(rectOnScreen());
    EXPECT_NEAR(rectCentre().x, 320, 0.5);
    EXPECT_NEAR(rectCentre().y, 725, 0.5);
    EXPECT_NEAR(stub().mrecView()->width(), 300, 2);

    slot->setY(500);  // a popup still moving in
    // The view catches up with a moved placeholder on a frame step; the new centre is 500 + 125 =
    // 625.
    h.step();
    EXPECT_NEAR(rectCentre().y, 625, 0.5);
    ads().closeRectan();
    EXPECT_FALSE(rectOnScreen());
    // No placeholder is passed this time, so the rectangle has to come back at the last centre,
    // 625.
    ads().showRectan();
    EXPECT_TRUE(rectOnScreen());
    EXPECT_NEAR(rectCentre().y, 625, 0.5) << "the last slot";
}

TEST_F(DisplayTest, WhileTheOverlayIsUpItKeepsTheRectangleAndTheBannerWaits) {
    auto screen = placeholder(170, 100);
    ads().showRectan(screen.get());
    // The screen's rectangle is already up, so the overlay has to move that same view into its own
    // slot.
    ASSERT_TRUE(ads().showInterAdMC("Any"));
    const rt::Point overlaySlot = ads().interAdMRecCenterPoint();
    EXPECT_EQ(overlaySlot.x, 320);
    EXPECT_EQ(overlaySlot.y, 455) << "over the overlay's own placeholder";
    EXPECT_EQ(ads().interAdMRecWidth(), 300);
    EXPECT_NEAR(rectCentre().x, overlaySlot.x, 0.5);
    EXPECT_NEAR(rectCentre().y, overlaySlot.y, 0.5);

    ads().showFooter();
    EXPECT_TRUE(ads().isShownFooter());
    EXPECT_FALSE(bannerOnScreen()) << "the flag only";
    // Bringing hidden ads back must not put the waiting banner over the overlay, nor move the
    // rectangle away from it.
    ads().unHideAllAds();
    EXPECT_FALSE(bannerOnScreen());
    EXPECT_NEAR(rectCentre().y, overlaySlot.y, 0.5);

    ads().showRectan(screen.get());  // a screen asking while the overlay is up takes it over
    // The screen's placeholder starts at 100, so its centre is 100 + 125 = 225.
    EXPECT_NEAR(rectCentre().y, 225, 0.5);
    // This ends the screen's request only. The overlay is still open, so the rectangle returns to
    // it and stays visible.
    ads().closeRectan();
    EXPECT_TRUE(rectOnScreen());
    EXPECT_NEAR(rectCentre().y, overlaySlot.y, 0.5) << "back in the overlay's slot";

    ASSERT_TRUE(closeOverlay());
    EXPECT_FALSE(ads().isShownInterAdMC());
    EXPECT_TRUE(bannerOnScreen()) << "the banner comes when the overlay closes";
    EXPECT_FALSE(rectOnScreen());
}

TEST_F(DisplayTest, TheHeaderMovesTheBannerToTheTopAndTheFooterBack) {
    ads().showFooter();
    ASSERT_TRUE(bannerOnScreen());
    // The resting height is kept so that the return from the header can be compared with it
    // exactly.
    const double bottom = stub().bannerView()->y();
    EXPECT_GE(bottom, h.runtime().stage().stageHeight()) << "under the stage, clear of the footer";
    ads().showHeader();
    EXPECT_TRUE(ads().isShownHeader());
    EXPECT_FALSE(ads().isShownFooter());
    EXPECT_TRUE(bannerOnScreen());
    EXPECT_EQ(stub().bannerView()->y(), 0);
    ads().showFooter();
    EXPECT_EQ(stub().bannerView()->y(), bottom);
    // Hiding takes the view away but keeps the flag, which is how unHideAllAds knows what to bring
    // back. closeAllAdsAndJisha below clears the flag as well.
    ads().hideAllAds();
    EXPECT_FALSE(bannerOnScreen());
    EXPECT_TRUE(ads().isShownFooter()) << "hidden, still wanted";
    ads().unHideAllAds();
    EXPECT_TRUE(bannerOnScreen());
    ads().closeAllAdsAndJisha();
    EXPECT_FALSE(bannerOnScreen() || ads().isShownFooter());
}

TEST_F(DisplayTest, FailureModeTakesEverythingDownAndBringsNothingBack) {
    ads().showFooter();
    ads().showRectan();
    ads().enableAdFailureMode(true);
    EXPECT_FALSE(ads().isReadyInterAdRectan() || ads().isReadyFooter());
    EXPECT_FALSE(ads().isShownFooter() || ads().isShownRectan());
    EXPECT_FALSE(bannerOnScreen() || rectOnScreen());
    // The overlay does not depend on the rectangle here: it opens although failure mode has made
    // the rectangle unavailable.
    EXPECT_TRUE(ads().showInterAdMC()) << "failure mode still shows the overlay";
    ASSERT_TRUE(closeOverlay());
    // Leaving failure mode makes ads ready again but does not restore the banner, which has to be
    // asked for anew.
    ads().enableAdFailureMode(false);
    EXPECT_FALSE(ads().isShownFooter());
    EXPECT_TRUE(ads().isReadyInterAdRectan());
}

// ---------------------------------------------------------------- the idle overlay

struct IdleTest : DisplayTest {
    BaseInterAdMC& mc() { return *ads().interAdMC(); }
    MySoundManager& sound() { return *h.main().soundMaster->sm; }
    void SetUp() override {
        // The base set-up comes first because it waits for the rectangle, and the idle count
        // stands still while no rectangle is ready.
        DisplayTest::SetUp();
        ASSERT_TRUE(h.settle());
        // Both tutorial counters are set before the title is tapped, so they are in place when the
        // next scene starts.
        h.main().pro->tutoStat = 5;
        h.main().pro->badgeTutoStat = 1;
        ASSERT_TRUE(h.tapTitleStart());
        ASSERT_TRUE(h.settle());
        ASSERT_TRUE(ads().getHouchiOn());
        ads().setHouchiOn(true);  // the count from 0
    }
};

TEST_F(IdleTest, AMinuteOfFramesWithoutInputShowsTheIdleLook) {
    EXPECT_EQ(mc().houchiFrameLimit(), 60 * 24);
    // The limit is 60 × 24 = 1440 frames. After 1439 the overlay must still be away, and the
    // single step below has to bring it up.
    h.step(60 * 24 - 1);
    EXPECT_FALSE(ads().isShownInterAdMC());
    h.step();
    ASSERT_TRUE(ads().isShownInterAdMC());
    EXPECT_EQ(mc().currentFrame(), 2);
    // The last child is drawn on top. Once closed, the overlay is expected at index 0, behind
    // everything else.
    EXPECT_EQ(mc().parent()->getChildIndex(ads().interAdMC()), h.main().numChildren() - 1) << "on top";
    EXPECT_TRUE(sound().isMutedFromSystem());
    EXPECT_TRUE(rectOnScreen());
    EXPECT_EQ(linesWith(h.log(), "interAdStartCallback() @ 静止インステ開始。 区分: Houchi"), 1);
    // More than twice the limit, so a count that went on under the open overlay would show.
    h.step(3000);
    EXPECT_EQ(mc().houchiFrameCount(), 0) << "no count while it is up";

    // Asking for another kind while the overlay is up changes nothing. The log check leaves the
    // kind out, so a second start of either kind would be caught.
    ads().showInterAdMC("Chudan");
    EXPECT_EQ(linesWith(h.log(), "interAdStartCallback() @ 静止インステ開始。"), 1) << "no second start";
    EXPECT_EQ(mc().currentFrame(), 2);

    ASSERT_TRUE(closeOverlay());
    EXPECT_FALSE(ads().isShownInterAdMC());
    EXPECT_EQ(mc().parent()->getChildIndex(ads().interAdMC()), 0);
    EXPECT_FALSE(sound().isMutedFromSystem());
    EXPECT_EQ(linesWith(h.log(), "interAdEndCallback() @ 静止インステ終了。 区分: Houchi"), 1);
    EXPECT_EQ(ads().getLastInterSec(), 0);
    EXPECT_TRUE(ads().isShownFooter() && bannerOnScreen()) << "the main scene's banner is back";

    // The number of resets so far is the base line: closing an overlay that is already hidden must
    // not add another.
    const int resets = linesWith(h.log(), "resetInterAdCondition()");
    ads().closeInterAdMC();
    EXPECT_EQ(linesWith(h.log(), "resetInterAdCondition()"), resets) << "a close while hidden does nothing";
    EXPECT_EQ(linesWith(h.log(), "interAdEndCallback()"), 1);

    // A new opening of another kind returns to frame 1, so the idle look of frame 2 does not
    // stick.
    ASSERT_TRUE(ads().showInterAdMC("SceneChange"));
    EXPECT_EQ(mc().currentFrame(), 1) << "the general look";
}

TEST_F(IdleTest, AMoveOrAClickResetsTheCountAPressHeldStillDoesNot) {
    h.step(100);
    const rt::Point spot{320, 700};
    h.runtime().pointer().down(spot);
    // 100 frames before the press and 50 during it make 150, so neither the press nor holding it
    // has reset the count.
    h.step(50);
    EXPECT_EQ(mc().houchiFrameCount(), 150);
    h.runtime().pointer().move({330, 700});
    EXPECT_EQ(mc().houchiFrameCount(), 0);
    h.runtime().pointer().up({330, 700});
    // Ten frames are counted first, so the reset by the click below can be told apart from the one
    // by the move.
    h.step(10);
    ASSERT_EQ(mc().houchiFrameCount(), 10);
    h.clickAt({330, 700});  // where the pointer rests: no move
    EXPECT_EQ(mc().houchiFrameCount(), 0);
}

// A player who only clicks, the mouse resting in one place, is playing: a minute of such clicks never
// brings up the idle look.
TEST_F(IdleTest, ClicksWithoutAMoveKeepTheIdleLookAwayForAMinute) {
    const rt::Point spot{320, 700};
    h.runtime().pointerMove(spot);
    bool shown = false;
    // 61 rounds of 24 frames are 1464, just over the limit of 1440, so a count that ignored clicks
    // would bring the overlay up.
    for (int second = 0; second < 61; ++second) {
        h.clickAt(spot);
        for (int frame = 0; frame < 24; ++frame) {
            h.step();
            // Checked after every frame, so an overlay that came and went between clicks would be
            // noticed too.
            shown = shown || ads().isShownInterAdMC();
        }
    }
    EXPECT_FALSE(shown) << "the idle look came up during play";
    EXPECT_LE(mc().houchiFrameCount(), 24);
}

TEST_F(IdleTest, TheLimitAndTheSwitch) {
    // 30 seconds at 24 frames each give the 720 expected below.
    ads().setHouchiOn(true, 30);
    EXPECT_EQ(linesWith(h.log(), "放置判定時間を変更します。新しい秒数は 30 秒です。"), 1);
    EXPECT_EQ(mc().houchiFrameLimit(), 720);
    h.step(10);
    ads().setHouchiOn(true);
    EXPECT_EQ(mc().houchiFrameCount(), 0);
    // One frame must add exactly 1. If the second switch-on had added another frame listener, the
    // count would be 2.
    h.step();
    EXPECT_EQ(mc().houchiFrameCount(), 1) << "one count per tick after a second switch-on";
    ads().setHouchiOn(false);
    h.step(800);
    EXPECT_FALSE(ads().isShownInterAdMC());
    EXPECT_FALSE(mc().isHouchiArmed());
}

TEST_F(IdleTest, TheCountWaitsThroughAPauseAndAShownFullScreenPage) {
    ads().setChudanFukkiOn(false);  // no resume interstitial on return
    // 1000 frames stay under the limit of 1440, so the overlay is not yet up when the window loses
    // focus.
    h.step(1000);
    h.window().fire(plat::WindowEvent::Deactivate);
    // Five seconds would be 120 frames at 24 fps; none of them may be counted while the game is
    // paused.
    h.advance(5000);
    h.window().fire(plat::WindowEvent::Activate);
    EXPECT_EQ(mc().houchiFrameCount(), 1000);
    h.step();
    EXPECT_EQ(mc().houchiFrameCount(), 1001);

    h.webViews().loadReservedHosts = true;
    ads().openJishaZengamen();
    ASSERT_TRUE(h.webViews().last());
    h.webViews().last()->finishLoad("page");  // the page stays up once its load completes
    ASSERT_TRUE(ads().isShownJishaZengamen());
    // At 1001 only 439 frames are left to the limit, so 600 counted frames would have opened the
    // overlay.
    h.step(600);
    EXPECT_EQ(mc().houchiFrameCount(), 1001);
    ads().closeJishaZengamen();
    h.step();
    EXPECT_EQ(mc().houchiFrameCount(), 1002);

    ads().enableAdFailureMode(true);  // no rectangle ready
    h.step(600);
    EXPECT_EQ(mc().houchiFrameCount(), 1002);
}

// ---------------------------------------------------------------- network watching

TEST(NetworkWatcherTest, AlwaysReachableAndTheErrorPopupOpensOnce) {
    GameHarness h;
    AdManager& ads = *h.main().adManager;
    EXPECT_TRUE(ads.isNetworkReachable());
    EXPECT_TRUE(ads.isRegularNetworkCheck());
    EXPECT_EQ(ads.failedSceneClass().name, SceneClass::of<TitleScene>().name);
    ASSERT_TRUE(h.settle());
    // Ten seconds of frames at 24 fps give the regular network check time to run before the popup
    // is checked.
    h.step(240);
    EXPECT_FALSE(ads.isOpenNetworkErrorPop()) << "never opened while reachable";

    auto pop = ads.networkErrorPop();
    int opens = 0;
    // Counts real openings and not calls, so that the second openNetworkErrorPop can be shown to
    // open nothing.
    pop->addOnOpenFunction([&] { ++opens; });
    ads.openNetworkErrorPop(&h.main(), 320, 480);
    // This sprite now lies above the popup. Without it the popup would already be the last child,
    // and the raise by the second call could not be seen.
    auto other = std::make_shared<rt::Sprite>();
    h.main().addChild(other);
    ads.openNetworkErrorPop(&h.main(), 320, 480);
    EXPECT_EQ(opens, 1);
    EXPECT_TRUE(ads.isOpenNetworkErrorPop());
    EXPECT_EQ(h.main().getChildIndex(pop), h.main().numChildren() - 1) << "the second call only raises it";
    EXPECT_EQ(pop->x(), 320);

    // Closing the popup also starts the change to the failure scene, which is the title scene
    // here; the end of the test waits for it to arrive.
    ASSERT_TRUE(h.tap(*pop->closeButton()));
    EXPECT_FALSE(ads.isOpenNetworkErrorPop());
    EXPECT_FALSE(pop->parent());
    EXPECT_FALSE(ads.transitioningFailedScene());
    EXPECT_TRUE(h.scenes().isChanging()) << "on to the failure scene";
    ASSERT_TRUE(h.settle());
    EXPECT_TRUE(std::dynamic_pointer_cast<TitleScene>(h.scenes().targetScene));
}

}  // namespace
}  // namespace mofu::test
