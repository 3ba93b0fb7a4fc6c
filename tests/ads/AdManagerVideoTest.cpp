/*
 * Plays rewarded and interstitial videos through the manager in a running game and checks what the
 * player, the counters and analytics get from each. A test waits for the simulation to start or a
 * rewarded video to load, plays with a callback that collects result strings, and ends the video
 * through the simulation or a tapped button. Game time moves only when the harness steps or
 * advances, so a check made before the next step shows what happened inside the call itself.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/AdManager.h"
#include "ads/AdMediationStub.h"
#include "ads/DefaultVideoLoading.h"
#include "ads/VideoAdResult.h"
#include "runtime/Runtime.h"
#include "common/BaseSharedObject.h"
#include "services/MyAnalytics.h"
#include "shell/Main.h"
#include "shell/MainShori.h"
#include "state/Pro.h"
#include "support/GameHarness.h"
#include "support/VideoSim.h"

namespace mofu::test {
namespace {

// The manager's video flows in the running game, on the desktop simulation.
struct VideoFlowTest : ::testing::Test {
    GameHarness h;
    VideoSim video{h};
    AdManager& ads() { return *h.main().adManager; }
    // The analytics queue sends from its own loop.
    int sent(const std::string& event) {
        // Each call moves the game on by two seconds, so anything that depends on time has to be
        // read before it. The count covers whatever sent() still holds; a test that plays one tag
        // repeatedly subtracts an earlier count.
        h.advance(2000);
        const auto& s = h.main().mainShori->analytics->sent();
        return static_cast<int>(std::count(s.begin(), s.end(), event));
    }
    // Collects the answers of several plays in order. The callback captures this object's address,
    // so it must outlive every play it was passed to and must not be moved.
    struct Answers {
        std::vector<std::string> results;
        AdManager::FinishedCallback callback() {
            return [this](const std::string& r) { results.push_back(r); };
        }
    };
};

TEST_F(VideoFlowTest, RightAfterLaunchBothGatesAreAlreadyMet) {
    // 30 and 120 are the values before any video has played; a finished rewarded video puts the
    // first one back to 0.
    EXPECT_EQ(ads().getLastRewardVideoSec(), 30);
    EXPECT_EQ(ads().getLastInterSec(), 120);
    EXPECT_EQ(ads().getLastInterVideoSec(), 0);
}

TEST_F(VideoFlowTest, FinishedVideosAreCountedAndSentUnderTheirTags) {
    // With a loaded video the play starts inside the call, so the pause flag can be checked right
    // after it without a step.
    ASSERT_TRUE(video.waitRewardedReady());
    Answers a;
    ads().playRewardedAd("TakaraPop", a.callback());
    EXPECT_EQ(h.main().chudanFlg, 1) << "the app pauses while the video plays";
    EXPECT_TRUE(h.main().pro->adFlg);
    ASSERT_TRUE(video.end(VideoAdResult::finished));
    EXPECT_EQ(h.main().chudanFlg, 0);
    EXPECT_EQ(a.results, std::vector<std::string>{"finished"});
    // Read before sent() lets two more seconds pass.
    EXPECT_EQ(ads().getLastRewardVideoSec(), 0);
    EXPECT_EQ(ads().getRewardedAdViewsCount(), 1);
    EXPECT_EQ(sent("RV-TakaraPop"), 1);

    ads().playInterstitial("newEgg", a.callback());
    ASSERT_TRUE(video.end(VideoAdResult::finished));
    // An empty tag still plays, answers and counts as a view; only the event is left out.
    ads().playInterstitial("", a.callback());
    ASSERT_TRUE(video.end(VideoAdResult::finished));
    EXPECT_EQ(a.results, (std::vector<std::string>{"finished", "finished", "finished"}));
    EXPECT_EQ(sent("IS-newEgg"), 1);
    // Whole strings are compared, so "IS-newEgg" does not match here.
    EXPECT_EQ(sent("IS-"), 0) << "no tag, no event";
    EXPECT_EQ(ads().getInterstitialViewsCount(), 2);
    EXPECT_FALSE(h.main().so->data.get("System.ISCount").isNull());
}

TEST_F(VideoFlowTest, SkipAndFailureModesAnswerInsideTheCallWithoutAPause) {
    struct Case {
        bool skip;
        const char* result;
        int counted;
        int events;
    };
    // A skipped play answers "finished", puts its view counter at 2 and sends one event. A failed
    // one leaves the counter at 0 and sends nothing.
    const Case cases[] = {{true, "finished", 2, 1}, {false, "failed", 0, 0}};
    ASSERT_TRUE(video.waitStarted());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        ads().resetRewardedAdViewsCount();
        ads().resetInterstitialViewsCount();
        // Exactly one of the two modes is on in each row.
        ads().enableVideoAdSkipMode(c.skip);
        ads().enableAdFailureMode(!c.skip);
        const int rvBefore = sent("RV-TakaraPop"), isBefore = sent("IS-newEgg");
        Answers a;
        ads().playRewardedAd("TakaraPop", a.callback());
        ads().playInterstitial("newEgg", a.callback());
        // No step has run since the plays, so both answers must have come from inside the calls.
        EXPECT_EQ(a.results, (std::vector<std::string>{c.result, c.result}));
        EXPECT_EQ(h.main().chudanFlg, 0);
        EXPECT_FALSE(video.showing());
        EXPECT_EQ(ads().getRewardedAdViewsCount(), c.counted);
        EXPECT_EQ(ads().getInterstitialViewsCount(), c.counted);
        EXPECT_EQ(sent("RV-TakaraPop") - rvBefore, c.events);
        EXPECT_EQ(sent("IS-newEgg") - isBefore, c.events);
    }
}

TEST_F(VideoFlowTest, TheWaitPopupStartsTheVideoOnTheFirstReadyTickOrAnswersItsCancel) {
    ASSERT_TRUE(video.waitStarted());
    auto& pop = *ads().videoLoading();
    EXPECT_FALSE(pop.visible());
    EXPECT_EQ(pop.x(), 320);
    EXPECT_EQ(pop.y(), 560);
    Answers a;
    // Nothing is loaded yet: the popup waits for the load, about five seconds.
    ads().playRewardedAd("TakaraPop", a.callback());
    EXPECT_TRUE(pop.visible());
    // The checks run before each step: if a step left the video loaded but not yet showing, the
    // next pass would fail. 200 steps bound the wait.
    for (int i = 0; i < 200 && !video.showing(); ++i) {
        ASSERT_FALSE(video.stub()->isReadyRewardedAd()) << "a loaded video waits no further tick";
        ASSERT_TRUE(pop.visible());
        h.step();
    }
    EXPECT_TRUE(video.showing());
    EXPECT_FALSE(pop.visible());
    ASSERT_TRUE(video.end(VideoAdResult::canceled));
    EXPECT_EQ(a.results, std::vector<std::string>{"canceled"});

    // Cancel, released twice: one "canceled" on the next tick, nothing counted or sent.
    ads().playRewardedAd("SubTakaraPop", a.callback());
    ASSERT_TRUE(pop.visible());
    ASSERT_TRUE(h.tap("BaseVideoLoading/cancelButton"));
    ASSERT_TRUE(h.tap("BaseVideoLoading/cancelButton"));
    // The flag is set by the tap itself; the answer is checked after the step that follows.
    EXPECT_TRUE(pop.isCancel());
    h.step();
    EXPECT_EQ(a.results, (std::vector<std::string>{"canceled", "canceled"}));
    EXPECT_FALSE(pop.visible());
    EXPECT_EQ(ads().getRewardedAdViewsCount(), 0);
    EXPECT_EQ(sent("RV-SubTakaraPop"), 0);
    h.advance(31000);
    EXPECT_EQ(a.results.size(), 2u) << "the limit of a cancelled wait answers nothing";

    // The next wait starts uncancelled; a close twice does nothing more.
    pop.show();
    EXPECT_FALSE(pop.isCancel());
    pop.close();
    pop.close();
    EXPECT_FALSE(pop.visible());
    EXPECT_EQ(pop.currentFrame(), 1);
}

TEST_F(VideoFlowTest, TwoButtonsInOneFrameGiveOneOutcome) {
    ASSERT_TRUE(video.waitRewardedReady());
    Answers a;
    ads().playRewardedAd("TakaraPop", a.callback());
    auto view = video.stub()->videoView();
    auto watched = view->getChildByName(AdMediationStubVideoView::WATCHED_BUTTON);
    auto failed = view->getChildByName(AdMediationStubVideoView::FAILED_BUTTON);
    // No step runs between the two presses, so both land in the same frame. The watched button
    // comes first, so "finished" is the one result.
    for (const auto& b : {watched, failed}) {
        const auto p = b->getBounds(nullptr).center();
        h.runtime().pointerDown(p);
        h.runtime().pointerUp(p);
    }
    // Gives a second answer time to turn up.
    h.advance(2000);
    EXPECT_EQ(a.results, std::vector<std::string>{"finished"});
}

// Without an interstitial id no interstitial plays: "failed" at once and no start callback.
TEST(VideoFlowWithoutInterstitial, AnInterstitialThatIsNotLoadedFailsAtOnce) {
    GameHarness::Options o;
    // Names only a rewarded id, so the simulation still starts but has no interstitial to play.
    o.settings.adUnitIds = "max_re_and=sim-rewarded";
    GameHarness h(o);
    ASSERT_TRUE(VideoSim(h).waitStarted());
    std::vector<std::string> results;
    // Cleared so that the search below sees only what this play logs.
    h.log().clear();
    h.main().adManager->playInterstitial("newEgg", [&](const std::string& r) { results.push_back(r); });
    EXPECT_EQ(results, std::vector<std::string>{"failed"});
    EXPECT_LT(h.log().find("interAdStartCallback"), 0);
    EXPECT_EQ(h.main().chudanFlg, 0);
}

// With a real server configured the ids are the server's; with the default reserved host, the setting's.
TEST(VideoFlowIds, ARealServerIsAskedAndTheDesktopDefaultIsTheSimulation) {
    {
        // The inner scope ends the first game before the second one is created.
        GameHarness h;
        ASSERT_TRUE(VideoSim(h).waitStarted());
        EXPECT_EQ(*h.main().adManager->adapter()->adUnitIdRV(), "sim-rewarded");
        for (const auto& r : h.http().requests()) EXPECT_EQ(r.request.url.find("get_max.php"), std::string::npos);
    }
    GameHarness::Options o;
    o.settings.serverHost = "ads.server.local";
    GameHarness h(o);
    h.step(48);
    const auto& reqs = h.http().requests();
    const auto it = std::find_if(reqs.begin(), reqs.end(),
                                 [](const auto& r) { return r.request.url.find("/api_v1/get_max.php") != std::string::npos; });
    // Must stop the test here, since the iterator's position is used below as the index of the
    // request to answer.
    ASSERT_NE(it, reqs.end());
    EXPECT_FALSE(VideoSim(h).stub()) << "no simulation before the reply";
    ASSERT_TRUE(h.http().answer(static_cast<std::size_t>(it - reqs.begin()),
                                plat::HttpResult::reply(200, "max_re_and=server-rv&max_in_and=server-is")));
    ASSERT_TRUE(VideoSim(h).waitStarted());
    // "server-rv" differs from the simulation's default id, so a match proves that the reply was
    // used.
    EXPECT_EQ(*h.main().adManager->adapter()->adUnitIdRV(), "server-rv");
}

}  // namespace
}  // namespace mofu::test

