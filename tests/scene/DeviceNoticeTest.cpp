#include "scene/SceneFixture.h"

#include <functional>

#include "ads/AdManager.h"

#include "Pop/navigation/DeviceNoticePop.h"
#include "Pop/navigation/ReviewPop.h"
#include "Pop/navigation/SharePop.h"
#include "Scene/TitleScene.h"
#include "runtime/TextField.h"

namespace mofu::test {
namespace {

// A text field keeps its line breaks as CR.
std::string shown(const BasePop& pop) {
    std::string text = pop.partAs<rt::TextField>("_mc/body_text")->text();
    std::replace(text.begin(), text.end(), '\r', '\n');
    return text;
}

// The headless desktop has no share sheet; the browser can be taken away.
struct DeviceNotice : SceneTest {
    std::shared_ptr<MainScene> s;
    void SetUp() override {
        s = enter(pastTutorial);
        ASSERT_TRUE(s);
        h.step(4);
    }
    std::shared_ptr<BasePop> menu() {
        EXPECT_TRUE(h.tap("main_header/main_button_settei"));
        h.step();
        return s->popup(PopField::menuPop);
    }
    // The notice is up, above whatever asked, with `message`; its close takes it away.
    void expectNotice(const char* message) {
        auto notice = s->popup(PopField::deviceNoticePop);
        ASSERT_TRUE(notice);
        EXPECT_EQ(shown(*notice), message);
        ASSERT_TRUE(h.tapWhenReady(*notice, "_mc/closeBtn"));
        h.step(12);
        EXPECT_FALSE(s->isOpen(PopField::deviceNoticePop));
    }
};

TEST_F(DeviceNotice, ShareWithoutAShareSheetTellsThePlayer) {
    auto m = menu();
    ASSERT_TRUE(m);
    ASSERT_TRUE(h.tapWhenReady(*m, "_mc/shareBtn"));
    h.step();
    auto share = s->popup(PopField::sharePop);
    ASSERT_TRUE(share);
    ASSERT_TRUE(h.tapWhenReady(*share, "_mc/shareBtn"));
    h.step();
    expectNotice(DeviceNoticePop::SHARE);
    EXPECT_TRUE(s->isOpen(PopField::sharePop)) << "the share popup stays beneath";
}

TEST_F(DeviceNotice, PagesWithoutABrowserTellThePlayerAndOpenWithOne) {
    h.browser().setCanOpen(false);
    auto m = menu();
    ASSERT_TRUE(m);
    ASSERT_TRUE(h.tapWhenReady(*m, "_mc/reviewBtn"));
    h.step();
    expectNotice(DeviceNoticePop::REVIEW);

    ASSERT_TRUE(h.tapWhenReady(*m, "_mc/lineBtn"));
    h.step();
    auto line = s->popup(PopField::linePop);
    ASSERT_TRUE(line);
    ASSERT_TRUE(h.tapWhenReady(*line, "_mc/lineBtn"));
    h.step();
    expectNotice(DeviceNoticePop::LINE);
    EXPECT_TRUE(h.browser().opened().empty());

    h.browser().setCanOpen(true);
    ASSERT_TRUE(h.tapWhenReady(*line, "_mc/lineBtn"));
    h.step();
    EXPECT_EQ(h.browser().opened().size(), 1u);
    EXPECT_FALSE(s->isOpen(PopField::deviceNoticePop));
}

// The app list has a view of its own on every device: the wall opens, no device notice is needed. Its
// page cannot load here (the default server host): the wall's frame says so, and both its own button
// and the × close it.
TEST_F(DeviceNotice, TheAppButtonOpensTheWallWhoseFailedPageSaysSo) {
    for (const char* close : {"Appjisha/mc_notice/closeBtn", "Appjisha/button_close"}) {
        SCOPED_TRACE(close);
        ASSERT_TRUE(h.tap("main_header/main_button_jisha"));
        h.step();
        EXPECT_TRUE(h.main().adManager->isShownJishaWall());
        EXPECT_FALSE(s->isOpen(PopField::deviceNoticePop));
        auto notice = h.find("Appjisha/mc_notice");
        ASSERT_TRUE(notice);
        EXPECT_TRUE(notice->visible());
        auto title = std::dynamic_pointer_cast<rt::TextField>(h.find("Appjisha/mc_notice/title/title_text"));
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text(), "読み込みエラー");
        EXPECT_TRUE(h.reaches("Appjisha/button_close"));
        ASSERT_TRUE(h.reaches(close));
        ASSERT_TRUE(h.tap(close));
        h.step();
        EXPECT_FALSE(h.main().adManager->isShownJishaWall());
        h.step(4);
    }
}

// The title's share, friend and privacy policy buttons tell the player the same.
TEST(TitleDeviceNotice, ShareLineAndPrivacyOnTheTitleTellThePlayer) {
    GameHarness h;
    ASSERT_TRUE(h.settle());
    h.browser().setCanOpen(false);
    auto t = std::dynamic_pointer_cast<TitleScene>(h.scenes().targetScene);
    ASSERT_TRUE(t);
    ASSERT_TRUE(h.tap("anime_title"));  // skips the animation
    h.step();
    // A button that asks at once has no popup (and no control in it) between.
    struct Case {
        const char* button;
        std::function<std::shared_ptr<BasePop>()> pop;
        const char* control;
        const char* message;
    };
    for (const Case& c : {Case{"anime_title/shareButton", [&] { return std::shared_ptr<BasePop>(t->sharePop); }, "_mc/shareBtn",
                              DeviceNoticePop::SHARE},
                         Case{"anime_title/lineButton", [&] { return std::shared_ptr<BasePop>(t->linePop); }, "_mc/lineBtn",
                              DeviceNoticePop::LINE},
                         Case{"anime_title/privacyPolicyButton", nullptr, nullptr, DeviceNoticePop::PRIVACY}}) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(h.tap(c.button));
        const auto pop = c.pop ? c.pop() : nullptr;
        if (c.pop) {
            ASSERT_TRUE(pop);
            ASSERT_TRUE(h.tapWhenReady(*pop, c.control));
        }
        h.step();
        ASSERT_TRUE(t->noticePop);
        EXPECT_EQ(shown(*t->noticePop), c.message);
        ASSERT_TRUE(h.tapWhenReady(*t->noticePop, "_mc/closeBtn"));
        h.step(12);
        EXPECT_FALSE(t->noticePop);
        if (pop) {
            ASSERT_TRUE(h.tapWhenReady(*pop, "_mc/closeBtn"));
        }
        h.step(12);
    }
    EXPECT_TRUE(h.browser().opened().empty());
}

}  // namespace
}  // namespace mofu::test
