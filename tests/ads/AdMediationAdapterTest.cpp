/*
 * Runs the mediation adapter with a fake host in the manager's place and a recording extension in
 * the SDK's. make() starts the adapter and its id request, reply() answers that request, setup()
 * hands over identifier and consent, and the didInitializeSdk event sets off the first loads;
 * ready() goes through all of this. Tests then emit SDK events and compare the host's callbacks,
 * the extension's calls and the log. Delays follow the harness clock, so they can be checked to
 * within a few milliseconds.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/AdMediation.h"
#include "ads/AdMediationAdapter.h"
#include "ads/VideoAdResult.h"
#include "platform/headless/RecordingExtensions.h"
#include "platform/headless/RecordingHttpClient.h"
#include "runtime/Runtime.h"
#include "support/Harness.h"

namespace mofu::test {
namespace {

// All four keys are the Android ones, so the same text holds no usable id for an adapter made for
// iOS.
constexpr const char* kAllIds = "max_re_and=rv&max_in_and=is&max_ban_and=bn&max_rec_and=mr";

// Agrees to every load, so what gets loaded depends on the ids alone. Starts, outcomes and taps
// share one list, which keeps their order visible.
struct FakeHost : AdMediationAdapter::Host {
    std::vector<std::string> calls;
    bool shownRectan = false;
    bool shouldLoadInterstitial() const override { return true; }
    bool shouldLoadRewardedAd() const override { return true; }
    bool shouldLoadFooter() const override { return true; }
    bool shouldLoadRectan() const override { return true; }
    bool isShownRectan() const override { return shownRectan; }
    void willPlayInterstitialCallback() override { calls.push_back("willPlayIS"); }
    void willPlayRewardedAdCallback() override { calls.push_back("willPlayRV"); }
    // The "IS:" and "RV:" prefixes let a test pick outcomes out from the start callbacks.
    void finishedInterstitialCallback(const std::string& r) override { calls.push_back("IS:" + r); }
    void finishedRewardedAdCallback(const std::string& r) override { calls.push_back("RV:" + r); }
    void tapVideoAdCallback() override { calls.push_back("tap"); }
};

// The adapter on a phone: the extension's calls are recorded and its events given by the test.
struct AdapterTest : ::testing::Test {
    Harness h;
    std::shared_ptr<plat::RecordingHttpClient> http = std::make_shared<plat::RecordingHttpClient>();
    std::shared_ptr<plat::RecordingExtensions> ext = std::make_shared<plat::RecordingExtensions>();
    FakeHost host;
    // The adapter reads this through a lambda, so a test can change it after make().
    bool suspended = false;
    std::vector<std::string> revenue;
    // Declared last, so the fixture lets go of it before the host it was given by reference.
    std::shared_ptr<AdMediationAdapter> adapter;

    void SetUp() override {
        // Captures the fixture and looks up http at every poll, so it follows a test that swaps
        // the client. The extension poller below holds its own copy of the pointer and stays with
        // the first extension.
        h.runtime().addPoller({}, [this] { http->poll(); });
        h.runtime().addPoller({}, [ext = ext] { ext->poll(); });
    }
    // Can be called again within a test: it replaces the adapter and sends a new id request, but
    // the extension and its recorded calls carry over.
    void make(plat::PlatformKind kind = plat::PlatformKind::Android) {
        AdMediationAdapter::Setup s;
        s.http = http;
        s.extensions = ext;
        s.stage = &h.stage();
        s.platform = kind;
        s.domain = "ads.server.local";
        s.suspended = [this] { return suspended; };
        s.nowMs = [this] { return h.runtime().getTimer(); };
        // Both revenue sinks write to one list to show which is called first. std::to_string gives
        // six decimals, so 0.5 becomes "0.500000".
        s.logAdImpression = [this](const std::string& id, const std::string& format, const std::string& net, double r) {
            revenue.push_back("impression " + id + " " + format + " " + net + " " + std::to_string(r));
        };
        s.addAdRevenue = [this](double r, const std::string& currency) {
            revenue.push_back("attribution " + std::to_string(r) + " " + currency);
        };
        adapter = std::make_shared<AdMediationAdapter>(host, std::move(s));
        adapter->start();
    }
    void reply(const std::string& body) {
        // A failed assertion leaves only this helper, not the test that called it. The step
        // afterwards runs the poller that delivers the answer.
        ASSERT_TRUE(http->answer(plat::HttpResult::reply(200, body)));
        h.step();
    }
    // Polls at once, so the event arrives without any game time passing.
    void emit(const std::string& code, const std::string& id) {
        ext->emitStatus(AdMediation::EXTENSION_ID, code, "AdUnitID:" + id + ",AdNetworkName:Net");
        ext->poll();
    }
    // Ids, identifier and consent, then the SDK's ready event; the first loads are then in flight.
    void ready(const std::string& ids = kAllIds) {
        make();
        reply(ids);
        adapter->setup("idfa", true);
        emit("didInitializeSdk", "");
    }
    // Counts since the extension was created, so tests that look for one more call compare with an
    // earlier count.
    int count(const std::string& call) const {
        const auto names = ext->callNames(AdMediation::EXTENSION_ID);
        return static_cast<int>(std::count(names.begin(), names.end(), std::string("jp.brightkiln.Max.") + call));
    }
    // A match at position 0 counts; a negative position means that the text is absent.
    bool logged(const std::string& fragment) { return h.log().find(fragment) >= 0; }
};

TEST_F(AdapterTest, IdsComeFromTheServerOnceAndTheSdkStartsWhenEverythingIsThere) {
    make();
    // The position is kept to check the order of the two lines. It has to be at least 0 first,
    // because a missing line would be negative and any later match would pass.
    const int why = h.log().find("[Max] <ERROR> getExtensionVersion() @ Error: no package descriptor for jp.brightkiln.Max");
    EXPECT_GE(why, 0) << "the failed version look-up says why";
    EXPECT_GT(h.log().find("AdMediationAdapter() @ VERSION: " + std::string(AdMediationAdapter::VERSION) + ", extension: ERROR"), why);
    ASSERT_EQ(http->requests().size(), 1u);
    const std::string url = http->requests()[0].request.url;
    // Stops at "rnd=", so the value after it is left open.
    EXPECT_NE(url.find("https://ads.server.local/api_v1/get_max.php?app_id=252&rnd="), std::string::npos) << url;
    // Identifier and consent alone start nothing while the ids are missing.
    adapter->setup("idfa", true);
    EXPECT_TRUE(logged("initSDK() @ スキップ: サーバーから AdUnitId を取得できていない。"));
    EXPECT_EQ(ext->contextsCreated(AdMediation::EXTENSION_ID), 0);
    reply(kAllIds);
    EXPECT_EQ(ext->contextsCreated(AdMediation::EXTENSION_ID), 1) << "the ids came second and start the SDK";
    EXPECT_EQ(count("InitializeSdk"), 1);
    EXPECT_FALSE(logged("idfa")) << "the identifier goes to the debug log only";
    // A repeated setup during initialisation must not start the SDK again; the full call list
    // below holds a single InitializeSdk.
    adapter->setup("idfa", true);
    EXPECT_TRUE(logged("initSDK() @ スキップ: 初期化中または初期化済み (isInitializedSDK: false, isInitializingSDK: true)"));
    emit("didInitializeSdk", "");
    // The order matters: consent settings go out before the SDK starts, and units are created only
    // after its ready event. Each video unit is asked whether it is ready before it is loaded;
    // banner and rectangle are hidden as soon as they are created.
    EXPECT_EQ(ext->callNames(AdMediation::EXTENSION_ID),
              (std::vector<std::string>{
                  "jp.brightkiln.Max.SetConsentFlowSettings", "jp.brightkiln.Max.InitializeSdk",
                  "jp.brightkiln.Max.InitInterstitialAd", "jp.brightkiln.Max.IsReadyInterstitialAd",
                  "jp.brightkiln.Max.LoadInterstitialAd", "jp.brightkiln.Max.InitRewardedAd",
                  "jp.brightkiln.Max.IsReadyRewardedAd", "jp.brightkiln.Max.LoadRewardedAd",
                  "jp.brightkiln.Max.CreateBanner", "jp.brightkiln.Max.HideBanner", "jp.brightkiln.Max.CreateMRec",
                  "jp.brightkiln.Max.HideMRec"}));
    // A minute without a second request shows that ids once received are not asked for again.
    h.advance(60000);
    EXPECT_EQ(http->requests().size(), 1u);
}

TEST_F(AdapterTest, RepliesWithoutIdsEndTheRunAndUnreadableOnesAreAskedAgain) {
    struct Case {
        plat::PlatformKind kind;
        const char* body;
        const char* log;
        // Includes the first request: 3 means one at the start and retries after about 5 s and 10
        // s, 1 means no retry.
        std::size_t requestsAfter10s;
    };
    // A reply with no data, or with keys for the other platform only, is final. A key without "="
    // or a broken percent escape counts as damaged and is asked for again.
    const Case cases[] = {
        {plat::PlatformKind::Android, "&chd=0", "apiSuccessHandler() @ 取得データが空のため終了。", 1},
        {plat::PlatformKind::Android, "", "apiSuccessHandler() @ 取得データが空のため終了。", 1},
        {plat::PlatformKind::Ios, kAllIds, "apiSuccessHandler() @ AdUnitId が一つも含まれていないため終了。", 1},
        {plat::PlatformKind::Android, "max_re_and", "apiSuccessHandler() @ 受信データが不正。リトライします。", 3},
        {plat::PlatformKind::Android, "max_re_and=%zz", "apiSuccessHandler() @ 受信データが不正。リトライします。", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        h.log().clear();
        // A new client for each row, so its requests are counted from zero.
        http = std::make_shared<plat::RecordingHttpClient>();
        make(c.kind);
        // Index of the request that make() has just sent.
        const std::size_t first = http->requests().size() - 1;
        ASSERT_TRUE(http->answer(first, plat::HttpResult::reply(200, c.body)));
        h.step();
        EXPECT_TRUE(logged(c.log));
        // An unreadable reply is asked again every 5 s, answered the same way each time.
        for (int i = 0; i < 2; ++i) {
            // The extra 50 ms make sure the 5 s retry has gone out before its request is looked
            // for.
            h.advance(5000 + 50);
            // The comma puts both calls under the if: when the run has ended there is no open
            // request, and nothing is answered.
            if (auto open = http->oldestOpen()) http->answer(*open, plat::HttpResult::reply(200, c.body)), h.step();
        }
        EXPECT_EQ(http->requests().size() - first, c.requestsAfter10s);
        adapter->setup("idfa", true);
        EXPECT_EQ(ext->contextsCreated(AdMediation::EXTENSION_ID), 0);
        // Ends this row's adapter before the next make() replaces it; after a damaged reply it
        // would otherwise still have a retry to come.
        adapter->dispose();
    }
    // 1 MB of junk is unreadable too.
    make();
    // The last row answered all its requests, so the oldest open one is the request make() has
    // just sent.
    ASSERT_TRUE(http->answer(*http->oldestOpen(), plat::HttpResult::reply(200, std::string(1 << 20, '#'))));
    h.step();
    EXPECT_TRUE(logged("apiSuccessHandler() @ 受信データが不正。リトライします。"));
}

TEST_F(AdapterTest, OnlyARewardedIdLoadsOnlyTheRewardedVideo) {
    // The interstitial key is there but empty, which must count as having no id.
    ready("max_re_and=rv&max_in_and=");
    EXPECT_EQ(count("LoadRewardedAd"), 1);
    EXPECT_FALSE(adapter->isReadyInterstitial());
    EXPECT_TRUE(logged("isReadyInterstitial() @ 利用不可"));
    EXPECT_EQ(count("CreateBanner") + count("CreateMRec") + count("LoadInterstitialAd"), 0);
    adapter->playInterstitial();
    // The exact list also shows that a refused play gives no start callback.
    EXPECT_EQ(host.calls, std::vector<std::string>{"IS:failed"}) << "refused at once";
}

// One table of outcomes: what the SDK reports after a play and when the manager hears what.
TEST_F(AdapterTest, EachPlayEndsInExactlyOneOutcome) {
    struct Step {
        int atMs;  // after the show call
        const char* code;
        const char* unit;
    };
    struct Case {
        const char* name;
        bool rewarded;
        std::vector<Step> steps;
        const char* result;
        int answeredAtMs;
    };
    // After didHide a rewarded video waits one second for the reward notice: hidden at 5000 with a
    // notice at 5500, it answers at 6000. Without a notice, 16 s of play or a click still gives
    // "finished", while 5 s gives "canceled". An interstitial answers at didHide without waiting.
    // A display failure also answers at once, "failed" at 0 s but "finished" after 20 s.
    const Case cases[] = {
        {"closed after 16 s without a notice", true, {{16000, "didHide", "rv"}}, "finished", 17000},
        {"closed after 5 s, notice 0.5 s later", true, {{5000, "didHide", "rv"}, {5500, "didRewardUser", ""}}, "finished", 6000},
        {"closed after 5 s without a notice", true, {{5000, "didHide", "rv"}}, "canceled", 6000},
        {"a click, then closed after 3 s", true, {{1000, "didClick", "rv"}, {3000, "didHide", "rv"}}, "finished", 4000},
        {"display failure after 20 s", true, {{20000, "didFailToDisplay", "rv"}}, "finished", 20000},
        {"display failure at once", true, {{0, "didFailToDisplay", "rv"}}, "failed", 0},
        {"interstitial closed", false, {{3000, "didHide", "is"}}, "finished", 3000},
        {"interstitial clicked and closed", false, {{1000, "didClick", "is"}, {2000, "didHide", "is"}}, "finished", 2000},
        {"interstitial display failure", false, {{0, "didFailToDisplay", "is"}}, "failed", 0},
    };
    ready();
    // The answer stays set for the whole table, so no row has to load a video first.
    ext->answer("jp.brightkiln.Max.IsReadyRewardedAd", true);
    ext->answer("jp.brightkiln.Max.IsReadyInterstitialAd", true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.calls.clear();
        const auto start = h.runtime().getTimer();
        if (c.rewarded) adapter->playRewardedAd();
        else adapter->playInterstitial();
        const std::string prefix = c.rewarded ? "RV:" : "IS:";
        ASSERT_FALSE(host.calls.empty());
        EXPECT_EQ(host.calls[0], c.rewarded ? "willPlayRV" : "willPlayIS");
        EXPECT_TRUE(adapter->isPlayingVideoAd());
        std::int64_t answeredAt = -1;
        // Notes the time of the first outcome for this format. It runs before and after each
        // event, so an answer given by a timer is not dated to the event after it.
        auto watch = [&] {
            if (answeredAt < 0 && std::any_of(host.calls.begin(), host.calls.end(),
                                              [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }))
                answeredAt = h.runtime().getTimer() - start;
        };
        for (const auto& s : c.steps) {
            // Step times count from the play, so only the remainder is advanced: from 5000 to 5500
            // that is 500 ms.
            h.advance(s.atMs - (h.runtime().getTimer() - start));
            watch();
            emit(s.code, s.unit);
            watch();
        }
        // Looks every 50 ms for at most 5 s. An answer can therefore be noted up to 50 ms late,
        // which is the tolerance allowed below.
        for (int i = 0; i < 100 && answeredAt < 0; ++i) {
            h.advance(50);
            watch();
        }
        // Three more seconds would bring out a second outcome. Both prefixes are collected, so an
        // answer for the wrong format fails as well.
        h.advance(3000);
        std::vector<std::string> outcomes;
        for (const auto& s : host.calls)
            if (s.rfind("RV:", 0) == 0 || s.rfind("IS:", 0) == 0) outcomes.push_back(s);
        EXPECT_EQ(outcomes, std::vector<std::string>{prefix + c.result});
        EXPECT_NEAR(static_cast<double>(answeredAt), c.answeredAtMs, 50);
        EXPECT_FALSE(adapter->isPlayingVideoAd());
    }
}

TEST_F(AdapterTest, APlayWhileAVideoIsShownOrItsOutcomeIsPendingIsRefused) {
    ready();
    ext->answer("jp.brightkiln.Max.IsReadyRewardedAd", true);
    ext->answer("jp.brightkiln.Max.IsReadyInterstitialAd", true);
    adapter->playInterstitial();
    adapter->playRewardedAd();
    // The refused play answers for itself, without a start callback, and leaves the running
    // interstitial alone.
    ASSERT_EQ(host.calls, (std::vector<std::string>{"willPlayIS", "RV:failed"}));
    emit("didHide", "is");
    EXPECT_EQ(host.calls.back(), "IS:finished") << "the interstitial's own outcome still comes";
    host.calls.clear();
    adapter->playRewardedAd();
    emit("didHide", "rv");
    // The rewarded video is hidden but its one-second wait is only half over, so the next play is
    // still refused. The 600 ms further down bring the total to 1100 ms, past the wait.
    h.advance(500);
    adapter->playInterstitial();
    EXPECT_EQ(host.calls.back(), "IS:failed") << "the second before the outcome still counts as shown";
    h.advance(600);
    EXPECT_EQ(host.calls.back(), "RV:canceled");
}

// One table of the retry schedule: each failure waits 2^min(4, n) s before the next load.
TEST_F(AdapterTest, FailedLoadsAreRetriedOnTheirScheduleOneAtATime) {
    struct Case {
        bool success;
        int nextLoadAfterMs;  // for a failure
    };
    // The delay doubles from 2 s up to 16 s, where the fifth failure stays. The successful load
    // resets the count, so the last failure waits 2 s again.
    const Case cases[] = {{false, 2000}, {false, 4000}, {false, 8000}, {false, 16000},
                          {false, 16000}, {true, 0},   {false, 2000}};
    ready();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nextLoadAfterMs);
        const int loads = count("LoadInterstitialAd");
        emit(c.success ? "didLoad" : "didFailToLoad", "is");
        if (c.success) continue;
        // The manager's per-frame readiness poll sends no extra load while the retry waits.
        for (int t = 0; t + 500 < c.nextLoadAfterMs; t += 500) {
            h.advance(500);
            EXPECT_FALSE(adapter->isReadyInterstitial());
        }
        // Stops 5 ms before the retry is due. For 2000 ms the loop has advanced 3 x 500 = 1500,
        // and this adds 495 to reach 1995, with no load yet; the 10 ms below pass the mark.
        h.advance(c.nextLoadAfterMs - 500 * ((c.nextLoadAfterMs - 1) / 500) - 5);
        EXPECT_EQ(count("LoadInterstitialAd"), loads);
        h.advance(10);
        EXPECT_EQ(count("LoadInterstitialAd"), loads + 1);
    }
    // A failure while the app is suspended starts no timer; the activation asks again.
    suspended = true;
    const int loads = count("LoadInterstitialAd");
    emit("didFailToLoad", "is");
    // Far longer than the longest delay of 16 s, so a timer that had been started would have
    // fired.
    h.advance(60000);
    EXPECT_EQ(count("LoadInterstitialAd"), loads);
    suspended = false;
    adapter->onActivate();
    EXPECT_EQ(count("LoadInterstitialAd"), loads + 1);
}

TEST_F(AdapterTest, RevenueGoesToAnalyticsThenAttributionUnlessItIsNoAmount) {
    ready();
    // Not a number, negative, too large for a double, and no number at all: none of them may reach
    // either sink.
    for (const char* bad : {"NaN", "-1", "1e309", "abc"}) {
        ext->emitStatus(AdMediation::EXTENSION_ID, "didPayRevenue", std::string("AdUnitID:rv,Revenue:") + bad);
        ext->poll();
    }
    EXPECT_TRUE(revenue.empty());
    EXPECT_TRUE(logged("didPayRevenue() @ 不正な収益を破棄しました。(NaN)"));
    // The unit is not one of the configured ids, yet its revenue counts. The event names no
    // currency; attribution receives USD.
    ext->emitStatus(AdMediation::EXTENSION_ID, "didPayRevenue",
                    "AdUnitID:other,AdFormat:BANNER,AdNetworkName:Net,Revenue:0.5");
    ext->poll();
    EXPECT_EQ(revenue, (std::vector<std::string>{"impression other BANNER Net 0.500000", "attribution 0.500000 USD"}));
}

TEST_F(AdapterTest, TheRectangleIsPlacedInScreenCoordinatesAndShownWhenItLoadsLate) {
    ready();
    // The host reports the rectangle as shown, although its didLoad event has not come yet.
    host.shownRectan = true;
    adapter->showMRec(320, 320, 500);
    EXPECT_DOUBLE_EQ(adapter->pctMrecWidth(), 0.5);
    // The position update is expected as the last call but one, with a single call after it.
    const auto& placed = ext->calls()[ext->calls().size() - 2];
    EXPECT_EQ(placed.name, "jp.brightkiln.Max.UpdateMRecPosition");
    // The width is sent as a fraction, 0.5 here, while 320 and 500 are passed on unchanged.
    EXPECT_EQ(placed.args, (plat::ExtensionArgs{std::string("mr"), 0.5, 320, 500}));
    const int shows = count("ShowMRec");
    emit("didLoad", "mr");
    EXPECT_EQ(count("ShowMRec"), shows + 1) << "a late load shows it at the last place";
    // The late load must repeat the position update with the same values just before the final
    // call.
    EXPECT_EQ(ext->calls()[ext->calls().size() - 2].args, placed.args);
    EXPECT_TRUE(adapter->isReadyMRec());
}

}  // namespace
}  // namespace mofu::test
