#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "ads/AdMediationStub.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "scene/SceneFixture.h"

namespace mofu::test {
namespace {

// What a player sees on the desktop: the banner under the stage and the rectangle over each popup's
// placeholder, neither on a control.
struct AdPlacementTest : SceneTest {
    VideoSim video{h};
    // A view that was never created counts as not shown, so callers need no null check.
    bool onLayer(const std::shared_ptr<rt::DisplayObject>& v) { return v && v->parent() == video.stub()->adLayer(); }
};

TEST_F(AdPlacementTest, TheBannerLeavesEveryFooterButtonReachable) {
    ASSERT_TRUE(video.waitStarted());
    enter(pastTutorial);
    ASSERT_TRUE(h.main().adManager->isShownFooter());
    ASSERT_TRUE(onLayer(video.stub()->bannerView()));
    // A top edge at or past the stage height puts the banner wholly below the stage, where it can
    // cover no footer button.
    EXPECT_GE(video.stub()->bannerView()->y(), h.runtime().stage().stageHeight());
    for (const char* b : {"summonButton", "main_button_mother", "main_button_badge"})
        EXPECT_TRUE(h.reaches(std::string("MainScene/main_footer/") + b)) << b;
}

TEST_F(AdPlacementTest, EachRectanglePopupShowsItOverItsPlaceholderAndKeepsItsButtonsFree) {
    struct Case {
        const char* name;
        std::function<void(MainScene&)> open;
        std::string placeholder;
        std::vector<std::string> buttons;
    };
    // Paths are relative to the popup, and BadgePop alone nests its parts in _mc. The close button
    // must come first in each list, because the loop taps buttons.front() to close the popup.
    const std::vector<Case> cases = {
        {"BadgePop", [](MainScene& s) { s.upgrade().openBadgePop(1); }, "_mc/adDummy", {"_mc/closeBtn", "_mc/share_button"}},
        {"RankupPop", [](MainScene& s) { s.upgrade().openRankUpPop(1); }, "adDummy", {"closeBtn"}},
        {"KyoukaNewMofuPop", [](MainScene& s) { s.upgrade().openKyoukaNewMofuPop(2); }, "adDummy", {"closeBtn", "share_button"}},
        {"BossWinPop", [](MainScene& s) { s.openBossWinPop(1, 1); }, "adDummy", {"closeBtn"}},
        {"NextAreaPop", [](MainScene& s) { s.navigation().openNextAreaPop(); }, "adDummy", {"closeBtn"}},
    };
    ASSERT_TRUE(video.waitStarted());
    auto s = enter(pastTutorial);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.open(*s);
        h.step(200);  // open, with every button shown
        auto dummy = h.find(std::string(c.name) + "/" + c.placeholder);
        ASSERT_TRUE(dummy);
        auto rect = video.stub()->mrecView();
        ASSERT_TRUE(onLayer(rect));
        // The placeholder and the rectangle have different parents, so both centres are taken in
        // the same outer coordinates before they are compared, with one unit of tolerance.
        const rt::Point want = dummy->getBounds(nullptr).center();
        const rt::Point got = rect->getBounds(nullptr).center();
        EXPECT_NEAR(got.x, want.x, 1);
        EXPECT_NEAR(got.y, want.y, 1) << "where the popup came to rest, not where it began to grow";
        EXPECT_FALSE(onLayer(video.stub()->bannerView()));
        for (const auto& b : c.buttons) EXPECT_TRUE(h.reaches(std::string(c.name) + "/" + b)) << b;
        ASSERT_TRUE(h.tap(std::string(c.name) + "/" + c.buttons.front()));
        h.step(40);
        // rect still points to the view fetched while the popup was open, so this checks that the
        // very same view has left the layer.
        EXPECT_FALSE(onLayer(rect));
        EXPECT_TRUE(onLayer(video.stub()->bannerView())) << "the banner is back";
        ASSERT_TRUE(h.settle());
    }
}

}  // namespace
}  // namespace mofu::test
