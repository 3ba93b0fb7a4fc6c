/*
 * Checks the ad bridge at three levels: the parsing of a status event's level text, the named
 * calls a phone sends through recorded extensions, and the desktop simulation that answers without
 * any extension. Wherever a bridge runs, one listener appends its events to a vector, so the order
 * of the reports is checked along with their content. The simulation tests share a fixture that
 * sets the listener first, then sets the bridge up on the harness's stage, and moves time on by
 * steps, since loads and refreshes depend on it. The last test also hands the stage to a retained
 * renderer to learn when the simulated banner causes a redraw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <stdexcept>

#include "ads/AdMediation.h"
#include "ads/AdMediationStub.h"
#include "platform/headless/RecordingExtensions.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/render/RetainedRenderer.h"
#include "support/Harness.h"

namespace mofu::test {
namespace {

TEST(AdMediationLevel, ItemsFeedTheirFieldsOnlyWhenTheyBeginWithTheKey) {
    struct Case {
        const char* level;
        const char* adUnitID;
        const char* network;
        const char* errorMessage;
        const char* revenueText;
    };
    // An item ends at a comma, so an error text that holds one is cut: "no fill, try later" leaves
    // "no fill", and the rest matches no key. The first case has blanks around its comma and still
    // yields "abc" and "Net", so items are trimmed on both sides. Empty items, an empty level and
    // the word "null" set nothing.
    const Case cases[] = {
        {"AdUnitID:abc , AdNetworkName:Net", "abc", "Net", "", ""},
        {",AdUnitID:abc,", "abc", "", "", ""},
        {"AdUnitID:x,ErrorMessage:no fill, try later", "x", "", "no fill", ""},
        // A key inside a creative's or an error's text sets nothing.
        {"AdUnitID:x,ErrorMessage:bad Revenue:9 AdUnitID:evil", "x", "", "bad Revenue:9 AdUnitID:evil", ""},
        {"CreativeId:c AdUnitID:evil,Revenue:0.25", "", "", "", "0.25"},
        {"", "", "", "", ""},
        {"null", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const auto e = AdMediationEvent::parse("didLoad", c.level);
        EXPECT_EQ(e.type, "didLoad");
        EXPECT_EQ(e.adUnitID, c.adUnitID);
        EXPECT_EQ(e.adNetworkName, c.network);
        EXPECT_EQ(e.errorMessage, c.errorMessage);
        EXPECT_EQ(e.revenueText, c.revenueText);
        // No case carries a placement or a DSP item, so these two must stay empty whatever else
        // the text holds.
        EXPECT_EQ(e.placement, "");
        EXPECT_EQ(e.dspName, "");
    }
}

// A missing revenue reads as 0 and an unreadable one as NaN, so a listener can tell the two apart.
// Nothing is clamped: 1e309 lies above the largest double, about 1.8e308, and reads as infinity,
// and -1 stays negative. NaN is tested with isnan because it equals nothing, not even itself.
TEST(AdMediationLevel, RevenueReadsAsANumberAndBadTextAsNone) {
    EXPECT_EQ(AdMediationEvent::parse("didPayRevenue", "AdUnitID:a").revenue(), 0);
    EXPECT_DOUBLE_EQ(AdMediationEvent::parse("didPayRevenue", "Revenue:0.0125").revenue(), 0.0125);
    EXPECT_TRUE(std::isnan(AdMediationEvent::parse("didPayRevenue", "Revenue:NaN?").revenue()));
    EXPECT_TRUE(std::isinf(AdMediationEvent::parse("didPayRevenue", "Revenue:1e309").revenue()));
    EXPECT_LT(AdMediationEvent::parse("didPayRevenue", "Revenue:-1").revenue(), 0);
}

// On a phone every operation is one named call; status events become typed events, one without a code
// none; a second set-up does nothing.
TEST(AdMediationBridge, APhoneSendsNamedCallsAndTypesItsStatusEvents) {
    Harness h;
    auto ext = std::make_shared<plat::RecordingExtensions>();
    AdMediation bridge(ext, plat::PlatformKind::Android);
    std::vector<AdMediationEvent> events;
    bridge.setListener([&](const AdMediationEvent& e) { events.push_back(e); });
    // A call that comes too early is dropped without an exception, and the recorder must show no
    // trace of it.
    bridge.loadInterstitialAd();
    EXPECT_TRUE(ext->calls().empty()) << "nothing before set-up";
    bridge.setup(h.stage());
    bridge.setup(h.stage());
    EXPECT_EQ(ext->contextsCreated(AdMediation::EXTENSION_ID), 1);
    EXPECT_FALSE(bridge.isUseStub());
    // The recorder is given an answer for the rewarded query alone; the interstitial query two
    // lines down has none and shows the fallback.
    ext->answer("jp.brightkiln.Max.IsReadyRewardedAd", true);
    EXPECT_TRUE(bridge.isReadyRewardedAd());
    EXPECT_FALSE(bridge.isReadyInterstitialAd()) << "no answer counts as false";
    bridge.createBanner("bn", AdViewPosition::BOTTOM_CENTER);
    bridge.updateMRecPosition("mr", 0.5, 320, 400);
    // Stops the test here if nothing was recorded, as back() on an empty list is undefined.
    ASSERT_FALSE(ext->calls().empty());
    const auto& last = ext->calls().back();
    EXPECT_EQ(last.name, "jp.brightkiln.Max.UpdateMRecPosition");
    EXPECT_EQ(last.args, (plat::ExtensionArgs{std::string("mr"), 0.5, 320, 400}));
    // The banner call was made just before the rectangle's, so it is the second from the end. The
    // position travels as lower-case text and not as the enum's number.
    EXPECT_EQ(ext->calls()[ext->calls().size() - 2].args,
              (plat::ExtensionArgs{std::string("bn"), std::string("bottom_center")}));

    ext->emitStatus(AdMediation::EXTENSION_ID, "didLoad", "AdUnitID:rv,AdNetworkName:Net");
    // The empty code is the one that must give no event: two statuses go out and one event is
    // expected after the poll.
    ext->emitStatus(AdMediation::EXTENSION_ID, "", "AdUnitID:rv");
    ext->poll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, "didLoad");
    EXPECT_EQ(events[0].adUnitID, "rv");

    AdMediation missing(std::make_shared<plat::RecordingExtensions>(), plat::PlatformKind::Ios);
    auto none = std::make_shared<plat::RecordingExtensions>();
    // When the extension context can't be created, set-up throws. A phone does not fall back to
    // the desktop simulation by itself.
    none->failCreation(AdMediation::EXTENSION_ID);
    AdMediation absent(none, plat::PlatformKind::Ios);
    EXPECT_THROW(absent.setup(h.stage()), std::runtime_error);
}

// ---- the desktop simulation

struct StubTest : ::testing::Test {
    // Members are destroyed in reverse order, so the bridge goes first, before the vector its
    // listener writes to and the stage it was set up with. Keep this order when adding members.
    Harness h;
    std::vector<AdMediationEvent> events;
    // The desktop kind needs no extensions, so a null pointer is enough here.
    AdMediation bridge{nullptr, plat::PlatformKind::Desktop};
    void SetUp() override {
        // The listener is in place before set-up, so an event reported during set-up would be
        // recorded too.
        bridge.setListener([this](const AdMediationEvent& e) { events.push_back(e); });
        bridge.setup(h.stage());
    }
    // Dereferences without a check, so it is meant for use after SetUp() has run on the desktop
    // kind.
    AdMediationStub& stub() { return *bridge.stub(); }
    // Reduces the events to their types in order of arrival, so that a whole sequence can be
    // compared with one list.
    std::vector<std::string> codes() const {
        std::vector<std::string> c;
        for (const auto& e : events) c.push_back(e.type);
        return c;
    }
    // Presses and releases at the centre of the object's bounds. The press goes by position and
    // not to the object itself, so what lies at that point decides who receives it.
    void pressOn(const std::shared_ptr<rt::DisplayObject>& o) {
        const auto p = o->getBounds(nullptr).center();
        h.press(p.x, p.y);
        h.release(p.x, p.y);
    }
};

TEST_F(StubTest, AnswersInsideTheCallAndLoadsARewardedVideoIn120Frames) {
    ASSERT_TRUE(bridge.isUseStub());
    ASSERT_TRUE(h.stage().getChildByName(AdMediationStub::AD_LAYER_NAME));
    bridge.initializeSdk();
    // No frame has been stepped since the call, so the report must have come from inside it.
    EXPECT_EQ(codes(), std::vector<std::string>{"didInitializeSdk"});
    bridge.initInterstitialAd("is");
    bridge.initRewardedAd("rv");
    EXPECT_TRUE(bridge.isReadyInterstitialAd()) << "an interstitial is always in stock";
    bridge.loadRewardedAd();
    // The load takes 120 frames, which is 5 seconds at 24 frames a second. After 119 steps the
    // video is still missing, and the single step below completes it.
    h.step(119);
    EXPECT_FALSE(bridge.isReadyRewardedAd());
    h.step();
    EXPECT_TRUE(bridge.isReadyRewardedAd());
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().type, "didLoad");
    EXPECT_EQ(events.back().adUnitID, "rv");
}

// The buttons of each mode, what the simulation reports, and that a close needs a new load.
TEST_F(StubTest, EachButtonClosesTheVideoOnceWithItsReport) {
    struct Case {
        bool rewarded;
        const char* button;
        std::vector<std::string> after;  // the events following "didDisplay"
    };
    using V = AdMediationStubVideoView;
    // Of the rewarded buttons only the watched one brings "didRewardUser", and it follows
    // "didHide": the listener learns of the reward after the video has gone. A failed display
    // reports neither a hide nor a reward.
    const Case cases[] = {
        {true, V::WATCHED_BUTTON, {"didHide", "didRewardUser"}},
        {true, V::STOPPED_BUTTON, {"didHide"}},
        {true, V::X_BUTTON, {"didHide"}},
        {true, V::FAILED_BUTTON, {"didFailToDisplay"}},
        {false, V::CLOSE_BUTTON, {"didHide"}},
        {false, V::X_BUTTON, {"didHide"}},
        {false, V::FAILED_BUTTON, {"didFailToDisplay"}},
    };
    bridge.initializeSdk();
    bridge.initInterstitialAd("is");
    bridge.initRewardedAd("rv");
    int deactivations = 0, activations = 0;
    // The stage is told that it lost and regained focus, as when a real full-screen ad covers the
    // game. Both counts are compared with the number of shows at the end.
    h.stage().addEventListener(rt::Event::DEACTIVATE, [&](rt::Event&) { ++deactivations; });
    h.stage().addEventListener(rt::Event::ACTIVATE, [&](rt::Event&) { ++activations; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // A rewarded video is used up by its show, so each rewarded round loads a new one. The
        // interstitial rounds show theirs again without any load.
        if (c.rewarded) {
            bridge.loadRewardedAd();
            h.step(120);
        }
        // Drops the "didLoad" of this round, so that the list starts with the show itself.
        events.clear();
        ASSERT_TRUE(c.rewarded ? bridge.showRewardedAd() : bridge.showInterstitialAd());
        EXPECT_EQ(codes(), std::vector<std::string>{"didDisplay"});
        auto view = stub().videoView();
        ASSERT_TRUE(view->parent());
        auto button = view->getChildByName(c.button);
        ASSERT_TRUE(button && button->visible());
        pressOn(button);
        pressOn(view->getChildByName(V::FAILED_BUTTON));  // a second press before the next show: nothing
        EXPECT_FALSE(view->parent());
        std::vector<std::string> expected{"didDisplay"};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(codes(), expected);
        // Holds in the interstitial rounds as well, because the last rewarded video was used up
        // before them and none was loaded since.
        EXPECT_FALSE(bridge.isReadyRewardedAd());
        const std::string id = c.rewarded ? "rv" : "is";
        for (const auto& e : events) EXPECT_EQ(e.adUnitID, id);
    }
    const int n = static_cast<int>(std::size(cases));
    // Seven shows give seven deactivations and seven activations. A second press that closed the
    // view once more would raise the second count.
    EXPECT_EQ(deactivations, n);
    EXPECT_EQ(activations, n);
}

TEST_F(StubTest, TheRectangleAndTheBannerAreMadeOnceAndPlaced) {
    bridge.createMRec("mr");
    bridge.createMRec("mr");
    // The second creation reports a load as well, so a caller that waits for "didLoad" gets it
    // each time.
    EXPECT_EQ(codes(), (std::vector<std::string>{"didLoad", "didLoad"}));
    auto rect = stub().mrecView();
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->name(), "Max_300x250");
    EXPECT_EQ(rect->adWidth(), 600);
    bridge.updateMRecPosition("mr", 0.5, 320, 500);
    // The 600-wide view comes out 320 wide, a factor of 0.5333, and its height comes out at
    // 266.67. The position passed in is the centre of the view: with (320, 500) the left edge lies
    // at 320 - 160 = 160 and the top at 500 - 133.33 = 366.67.
    const double w = rect->adWidth() * rect->scaleX(), hgt = rect->adHeight() * rect->scaleY();
    EXPECT_NEAR(w, 320, 0.01);
    EXPECT_NEAR(hgt, 266.67, 0.01);
    EXPECT_NEAR(rect->x() + w / 2, 320, 0.01);
    EXPECT_NEAR(rect->y() + hgt / 2, 500, 0.01);

    events.clear();
    bridge.createBanner("bn", AdViewPosition::BOTTOM_CENTER);
    auto banner = stub().bannerView();
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->adWidth(), 640);
    EXPECT_EQ(banner->adHeight(), 100);
    EXPECT_EQ(banner->y(), 1120) << "in the band under the stage";
    bridge.hideBanner("bn");
    EXPECT_EQ(codes(), (std::vector<std::string>{"didLoad", "didAdCollapsed"})) << "collapsed though never shown";
    bridge.createBanner("bn", AdViewPosition::TOP_CENTER);
    // A second creation with another position moves the existing view and keeps the object, so
    // pointers taken earlier stay valid.
    EXPECT_EQ(stub().bannerView(), banner);
    EXPECT_EQ(banner->y(), 0);
    // A corner position is refused with an exception. The banner made before survives it, as the
    // show below proves.
    EXPECT_THROW(bridge.createBanner("bn", AdViewPosition::TOP_LEFT), std::invalid_argument);
    bridge.showBanner("bn");
    EXPECT_TRUE(banner->parent());
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().type, "didAdExpanded");
}

// The inner banner moves among its three placements: by itself every 15 s, to the next on a tap.
TEST_F(StubTest, TheBannerRefreshesEveryFifteenSecondsUntilTapped) {
    bridge.createBanner("bn", AdViewPosition::BOTTOM_CENTER);
    auto banner = stub().bannerView();
    EXPECT_EQ(banner->placement(), 2);
    EXPECT_EQ(banner->getAutoRefreshInterval(), 15);
    bridge.showBanner("bn");
    std::set<int> seen;
    // A random draw may repeat the current placement, so one refresh proves nothing. Twelve draws
    // among three placements make it very unlikely that just one is seen.
    for (int i = 0; i < 12; ++i) {
        h.advance(15000);
        seen.insert(banner->placement());
    }
    EXPECT_GE(seen.size(), 2u) << "the refresh draws placements at random";
    const int before = banner->placement();
    pressOn(banner->getChildByName("innerBanner"));
    // Placements run from 1 to 3 and wrap around: 1 goes to 2, 2 to 3, and 3 % 3 + 1 gives 1
    // again.
    EXPECT_EQ(banner->placement(), before % 3 + 1);
    // 60 seconds would hold four refreshes if the timer were still running.
    h.advance(60000);
    EXPECT_EQ(banner->placement(), before % 3 + 1) << "a tap stops the refresh";
}

}  // namespace
}  // namespace mofu::test

namespace mofu::test {
namespace {

// A shown banner that stands still asks for no redraw; a refresh that moves it asks for one.
TEST_F(StubTest, AStillBannerNeedsNoRedrawAndItsRefreshNeedsOne) {
    bridge.createBanner("bn", AdViewPosition::BOTTOM_CENTER);
    bridge.showBanner("bn");
    auto banner = stub().bannerView();
    rt::RetainedRenderer renderer;
    renderer.update(h.stage(), rt::Affine{});
    for (int i = 0; i < 24; ++i) {  // the renderer's own settling in the first second
        h.step();
        renderer.update(h.stage(), rt::Affine{});
    }
    int redraws = 0;
    // 13 seconds at 24 frames each, after the first settling second, make 14 seconds in all, so
    // the refresh at 15 seconds stays outside this loop.
    for (int i = 0; i < 13 * 24; ++i) {
        h.step();
        if (renderer.update(h.stage(), rt::Affine{})) ++redraws;
    }
    EXPECT_EQ(redraws, 0) << "nothing changes until the refresh";
    int before = banner->placement();
    bool changed = false;
    // A refresh may draw the placement the banner already has, so up to ten are tried until one
    // moves it. The renderer is updated after each, so "changed" speaks of the last refresh alone.
    for (int refresh = 0; refresh < 10 && banner->placement() == before; ++refresh) {
        before = banner->placement();
        h.advance(15000);
        changed = renderer.update(h.stage(), rt::Affine{});
    }
    ASSERT_NE(banner->placement(), before) << "a refresh moved the banner";
    EXPECT_TRUE(changed);
    // The update above has taken in the move, so one more frame without a change must ask for
    // nothing.
    h.step();
    EXPECT_FALSE(renderer.update(h.stage(), rt::Affine{})) << "once redrawn it stands still again";
}

}  // namespace
}  // namespace mofu::test
