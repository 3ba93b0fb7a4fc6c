/*
 * Runs the whole app in a harness with a simulated clock and window, and checks what pausing,
 * resuming, adverts, sharing and closing do to it. The usual path is to settle or enter the main
 * scene, fire Deactivate, advance the clock, fire Activate, and then read stored values, log lines
 * and the callbacks the scene recorded. Play time depends on a reference moment set at resume, so
 * the order of events and clock moves is part of what is tested. Tests that need other start
 * options build their own harness, because the options are passed to its constructor.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ads/AdManager.h"
#include "ads/MyUMP.h"
#include "platform/DeviceFacts.h"
#include "runtime/Runtime.h"
#include "common/BaseSharedObject.h"
#include "savedata/DataBackup.h"
#include "services/MyOptIn.h"
#include "services/MyShare.h"
#include "shell/MainShori.h"
#include "shell/ShellFixture.h"
#include "support/VideoSim.h"

namespace mofu {
namespace {

using test::linesOf;
using test::ShellTest;

// Compares whole lines logged under one name, so a line that merely contains the text does not
// count.
bool logged(const test::LogCapture& log, const std::string& name, const std::string& line) {
    auto lines = linesOf(log, name);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A missing key gives NaN, which is unequal to everything including itself, so an EXPECT_EQ on an
// absent value fails even when both sides are absent.
double stored(test::GameHarness& h, const std::string& key) {
    auto v = h.storedValue(key);
    return v ? std::stod(*v) : std::nan("");
}

TEST_F(ShellTest, APauseStopsTheGameAndTheResumeRestartsIt) {
    auto game = enterMainScene();
    const int loops = game->loopCount;
    h.window().fire(plat::WindowEvent::Deactivate);
    EXPECT_EQ(h.main().chudanFlg, 1);
    EXPECT_EQ(h.runtime().stage().frameRate(), 0);
    EXPECT_GE(h.sound().stopAllCount(), 1);
    EXPECT_TRUE(logged(h.log(), "Main", "deactivateCallback() @ アプリ中断。"));
    // At frame rate 0 these five seconds must bring no loop at all.
    h.advance(5000);
    EXPECT_EQ(game->loopCount, loops);
    h.window().fire(plat::WindowEvent::Activate);
    EXPECT_EQ(h.main().chudanFlg, 0);
    EXPECT_EQ(h.runtime().stage().frameRate(), 24);
    EXPECT_TRUE(logged(h.log(), "Main", "activateCallback() @ アプリ復帰。"));
    h.step(3);
    // Exactly the three new steps: the ticks missed during the pause are not made up.
    EXPECT_EQ(game->loopCount, loops + 3);
    EXPECT_EQ(game->record().calls(), (std::vector<std::string>{"_start", "_chudan", "_active"}));
}

// The limit is inclusive: 899000 ms away resumes in place, 900000 ms reboots.
TEST_F(ShellTest, A899SecondPauseResumesInPlaceAnd900RebootsToTheTitle) {
    auto game = enterMainScene();
    h.systemPause(899000);
    EXPECT_FALSE(logged(h.log(), "Main", "rebootCallback() @ ゲーム再起動。"));
    EXPECT_FALSE(h.scenes().isChanging());
    EXPECT_EQ(mainScene(), game);

    // Pausing stops the sound as well, so the count is taken after the first pause to leave that
    // one out.
    const int stops = h.sound().stopAllCount();
    h.systemPause(900000);
    EXPECT_TRUE(logged(h.log(), "Main", "rebootCallback() @ ゲーム再起動。"));
    // The scene first gets its return (its offline earnings), then leaves.
    EXPECT_EQ(game->record().calls(),
              (std::vector<std::string>{"_start", "_chudan", "_active", "_chudan", "_active", "_remove"}));
    EXPECT_GT(h.sound().stopAllCount(), stops);
    EXPECT_FALSE(h.main().adManager->isShownFooter());
    EXPECT_TRUE(logged(h.log(), "AdManager", "resetInterAdCondition() @ インステ条件をリセットしました。"));
    ASSERT_TRUE(h.settle());
    EXPECT_TRUE(title());
    EXPECT_EQ(h.main().adManager->jishaZengamenCount(), 1);  // shown again after the reset
}

// Play time grows by the whole seconds since the last reference moment, and a count moves that
// moment forward, so no interval is added twice. The figures run before + 10, then before + 13.
TEST_F(ShellTest, PlayTimeCountsWholeSecondsOfEachActiveIntervalOnce) {
    ASSERT_TRUE(h.settle());
    // A short pause first stores what has built up so far and starts a new interval at the resume,
    // so before is an exact base.
    h.systemPause(1000);
    const double before = stored(h, "System.PlayTimeSec");
    // 10.6 s count as 10: the fraction is dropped, not rounded.
    h.advance(10600);
    h.window().fire(plat::WindowEvent::Deactivate);
    EXPECT_EQ(stored(h, "System.PlayTimeSec"), before + 10);
    const double last = stored(h, "System.LastLaunch");
    EXPECT_EQ(last, std::floor(h.clock().epochMs() / 1000));

    // A second deactivation while paused changes nothing.
    h.advance(5000);
    h.window().fire(plat::WindowEvent::Deactivate);
    EXPECT_EQ(stored(h, "System.PlayTimeSec"), before + 10);
    EXPECT_EQ(stored(h, "System.LastLaunch"), last);

    // The time away is not play; a second update does not count the same interval again.
    h.window().fire(plat::WindowEvent::Activate);
    h.advance(3000);
    h.main().mainShori->updatePlayTime();
    // Called straight after the first update with no time passed, so it must add 0 to the 3
    // seconds.
    h.main().mainShori->updatePlayTime();
    // stored() reads the saved copy, so the new total is flushed first. The checks after
    // Deactivate need no such call.
    h.main().so->flush();
    EXPECT_EQ(stored(h, "System.PlayTimeSec"), before + 13);
}

TEST(ShellBackup, TheJsonBackupCarriesTheAppVersionAndImportsThroughTheShellsMigration) {
    test::GameHarness::Options o;
    o.descriptor.versionNumber = "2.3.4";
    test::GameHarness h(o);
    ASSERT_TRUE(h.settle());
    const auto text = DataBackup::exportToJson();
    ASSERT_TRUE(text);
    EXPECT_NE(text->find(R"("System.AppVer":"2.3.4")"), std::string::npos) << *text;
    // An old backup gets its keys renamed by the import.
    ASSERT_TRUE(DataBackup::importFromJson(R"({"noad":"1"})", false));
    EXPECT_EQ(h.main().so->data.get("System.NoAds"), SaveValue(true));
    // The imported text holds no version, so this value belongs to the running app.
    EXPECT_EQ(h.main().so->data.get("System.AppVer"), SaveValue("2.3.4"));
}

TEST_F(ShellTest, AClockSetBackAddsNoPlayTime) {
    ASSERT_TRUE(h.settle());
    h.systemPause(1000);
    const double before = stored(h, "System.PlayTimeSec");
    const auto resumedAt = h.main().mainShori->activatedDate;
    ASSERT_TRUE(resumedAt);
    // One hour back and then two seconds on puts the clock 3598 s before the reference, a negative
    // interval that must add nothing rather than reduce the total.
    h.clock().setEpoch(h.clock().epochMs() - 3600 * 1000.0);
    h.advance(2000);
    h.window().fire(plat::WindowEvent::Deactivate);
    EXPECT_EQ(stored(h, "System.PlayTimeSec"), before);
    EXPECT_EQ(h.main().mainShori->activatedDate, resumedAt) << "a clock set back leaves the reference alone";
    // Resuming takes a new reference from the changed clock, so the next 4 s count normally. The 2
    // s played before it stay lost, hence before + 4.
    h.window().fire(plat::WindowEvent::Activate);
    h.advance(4000);
    h.window().fire(plat::WindowEvent::Deactivate);
    EXPECT_EQ(stored(h, "System.PlayTimeSec"), before + 4);
}

// While a video runs, the advert owns the pause: window events neither end it nor start the reboot
// check, and the end of the video resumes the app.
TEST_F(ShellTest, DuringAVideoAdvertTheWindowCannotEndThePause) {
    auto game = enterMainScene();
    auto& ads = *h.main().adManager;
    test::VideoSim video{h};
    ASSERT_TRUE(video.waitStarted());
    std::vector<std::string> results;
    ads.playInterstitial("test", [&](const std::string& r) { results.push_back(r); });
    EXPECT_EQ(h.main().chudanFlg, 1);
    EXPECT_TRUE(MainShori::chudanSystemFlg);

    h.window().fire(plat::WindowEvent::Deactivate);
    // 20 minutes is well over the 900 s limit, so a pause measured by the window alone would
    // reboot here.
    h.advance(20 * 60 * 1000.0);
    h.window().fire(plat::WindowEvent::Activate);
    EXPECT_EQ(h.main().chudanFlg, 1);

    ASSERT_TRUE(video.end("finished"));
    EXPECT_EQ(h.main().chudanFlg, 0);
    EXPECT_FALSE(MainShori::chudanSystemFlg);
    EXPECT_EQ(results, std::vector<std::string>{"finished"});
    EXPECT_FALSE(logged(h.log(), "Main", "rebootCallback() @ ゲーム再起動。"));
    EXPECT_FALSE(h.scenes().isChanging());
    EXPECT_EQ(mainScene(), game);
}

TEST_F(ShellTest, VideoModesAnswerInsideTheCallAndStandInsFromTheLoopAndNotToAServiceThatIsGone) {
    ASSERT_TRUE(h.settle());
    auto& ads = *h.main().adManager;
    std::vector<std::string> results;
    ads.enableAdFailureMode();
    ads.playRewardedAd("noVideo", [&](const std::string& r) { results.push_back(r); });
    // Failure mode goes off before skip mode comes on, so that the second request is answered by
    // skip mode alone.
    ads.enableAdFailureMode(false);
    ads.enableVideoAdSkipMode();
    ads.playInterstitial("skipped", [&](const std::string& r) { results.push_back(r); });
    // Checked without a step in between, which proves that both answers came inside the calls.
    EXPECT_EQ(results, (std::vector<std::string>{"failed", "finished"}));
    EXPECT_EQ(h.main().chudanFlg, 0) << "neither paused the app";

    // A phone's consent extension answers from the loop, and not to a consent service that is gone.
    plat::setDeviceIdentity(plat::androidIdentity(1080, 2400, 1080, 2300));
    int updates = 0;
    auto ump = std::make_shared<MyUMP>(h.app().platform().extensions);
    ump->requestConsentInfoUpdate([&](bool) { ++updates; });
    h.extensions().emitStatus("jp.brightkiln.UMP", "consent_info_update_success", "");
    // The status has been sent but waits for the loop; the callback runs in the step that follows.
    EXPECT_EQ(updates, 0);
    h.step();
    EXPECT_EQ(updates, 1);
    ump->requestConsentInfoUpdate([&](bool) { ++updates; });
    h.extensions().emitStatus("jp.brightkiln.UMP", "consent_info_update_success", "");
    // The service goes away between the status and the step. The waiting answer must then be
    // dropped, so the count stays at 1.
    ump.reset();
    h.step();
    EXPECT_EQ(updates, 1);
    plat::resetDeviceIdentity();
}

TEST(ShellShareTest, TheShareSheetPausesTheAppUntilItCloses) {
    test::GameHarness::Options o;
    o.shareSheetSupported = true;
    test::GameHarness h(o);
    ASSERT_TRUE(h.settle());
    auto& share = *h.main().mainShori->share;
    share.shareStrImage("hello");
    EXPECT_EQ(h.main().chudanFlg, 1);
    // The window becoming active does not end this pause; closing the sheet does, on the next
    // step.
    h.window().fire(plat::WindowEvent::Activate);
    h.step();
    EXPECT_EQ(h.main().chudanFlg, 1);
    h.shareSheet().close();
    h.step();
    EXPECT_EQ(h.main().chudanFlg, 0);
}

TEST_F(ShellTest, TheResumeInterstitialShowsInTheGameOnly) {
    ASSERT_TRUE(h.settle());
    auto& ads = *h.main().adManager;
    // An advert must be ready before the first pause, or its absence over the title would prove
    // nothing.
    ASSERT_TRUE(waitRectanReady());
    ASSERT_TRUE(h.main().mainShori->optIn->optInCompleted());
    h.systemPause(5000);
    EXPECT_FALSE(ads.isShownInterAdMC()) << "never over the title";

    ads.closeJishaZengamen();
    ASSERT_TRUE(h.tapTitleStart());
    // Three ticks into the change the curtain is still closing, so this pause falls in the middle
    // of it.
    h.step(3);
    h.systemPause(5000);
    EXPECT_FALSE(ads.isShownInterAdMC()) << "never while the curtain is shown";

    ASSERT_TRUE(h.settle());
    // The same 5 s pause as the two before; only the place differs, so the place alone decides
    // whether the advert shows.
    h.systemPause(5000);
    EXPECT_TRUE(ads.isShownInterAdMC());
    EXPECT_TRUE(logged(h.log(), "Main", "interAdStartCallback() @ 静止インステ開始。 区分: Chudan"));
    ASSERT_TRUE(closeOverlay());
    EXPECT_TRUE(logged(h.log(), "Main", "interAdEndCallback() @ 静止インステ終了。 区分: Chudan"));
}

// A pause and resume in mid-change are passed neither to the scene being left nor to the one built
// afterwards, which must not get a return without a pause.
TEST_F(ShellTest, APauseDuringAChangeReachesNoScene) {
    ASSERT_TRUE(h.settle());
    auto first = title();
    ASSERT_TRUE(h.tapTitleStart());
    h.step(3);
    h.systemPause(2000);
    EXPECT_EQ(first->record().count("_chudan"), 0);
    ASSERT_TRUE(h.settle());
    ASSERT_TRUE(mainScene());
    EXPECT_EQ(mainScene()->record().count("_active"), 0);
}

TEST_F(ShellTest, ClosingTheWindowSavesFirst) {
    auto game = enterMainScene();
    const double lastBefore = stored(h, "System.LastLaunch");
    h.advance(5000);
    h.window().fire(plat::WindowEvent::Exiting);
    EXPECT_TRUE(logged(h.log(), "Main", "exitCallback() @ アプリ終了。"));
    EXPECT_EQ(h.app().exitCode(), 0);
    // At least 5, not exactly: time spent reaching the main scene counts as play too.
    EXPECT_GE(stored(h, "System.PlayTimeSec"), 5);
    EXPECT_EQ(stored(h, "System.LastLaunch"), std::floor(h.clock().epochMs() / 1000));
    EXPECT_NE(stored(h, "System.LastLaunch"), lastBefore);
    EXPECT_TRUE(h.storedValue("chudanTimeMoney"));  // the game scene saved as at a pause
    EXPECT_EQ(game->record().count("_chudan"), 1);
}

// The Deactivate has already saved, so closing must not save again: ten minutes later the
// last-launch time is unchanged, and the scene has been told of one pause, not two.
TEST_F(ShellTest, ClosingTheWindowWhilePausedSavesNothingMore) {
    enterMainScene();
    h.window().fire(plat::WindowEvent::Deactivate);
    const double last = stored(h, "System.LastLaunch");
    h.advance(600000);
    h.window().fire(plat::WindowEvent::Exiting);
    EXPECT_EQ(stored(h, "System.LastLaunch"), last);
    EXPECT_EQ(mainScene()->record().count("_chudan"), 1);
    EXPECT_EQ(h.app().exitCode(), 0);
}

}  // namespace
}  // namespace mofu
