#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "Pop/navigation/BossWinPop.h"
#include "Pop/navigation/DeviceNoticePop.h"
#include "Pop/navigation/ReviewPop.h"
#include "Pop/navigation/SharePop.h"
#include "Pop/rewards/HouchiBonusPop.h"
#include "Pop/rewards/TakaraPops.h"
#include "Pop/upgrade/KyoukaNiwatoriPop.h"
#include "Pop/upgrade/NiwatoriKyoukaListMC.h"
#include "Pop/upgrade/RankupPops.h"
#include "Scene/StoryRoutes.h"
#include "story/EndCallbackPops.h"
#include "Scene/TitleScene.h"
#include "ads/AdManager.h"
#include "ads/InterAdMC.h"
#include "ads/VideoAdResult.h"
#include "scene/SceneFixture.h"
#include "support/DialoguePlayer.h"
#include "platform/StageInputMapper.h"
#include "platform/desktop/SdlCompositor.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/render/RetainedRenderer.h"
#include "runtime/render/SurfacePng.h"
#include "shell/Main.h"
#include "shell/SceneController.h"
#include "support/GameHarness.h"
#include "window/FrameCheck.h"

namespace mofu::test {
namespace {

// The title and what its buttons open, drawn as the window draws them.
TEST(FrameTour, TheTitleItsPopupsAndNotices) {
    GameHarness h;
    FrameCheck check(h);
    check.at("title opening");
    ASSERT_TRUE(h.settle());
    auto t = std::dynamic_pointer_cast<TitleScene>(h.scenes().targetScene);
    ASSERT_TRUE(t);
    h.step(24);
    check.at("title");
    ASSERT_TRUE(h.tap("anime_title"));
    h.step(48);

    // A popup, then the notice its button gives on a desktop, over it.
    check.at("title share popup");
    ASSERT_TRUE(h.tap("anime_title/shareButton"));
    ASSERT_TRUE(t->sharePop);
    ASSERT_TRUE(h.tapWhenReady(*t->sharePop, "_mc/shareBtn"));
    check.at("title share notice");
    h.step(72);
    ASSERT_TRUE(t->noticePop);
    ASSERT_TRUE(h.tapWhenReady(*t->noticePop, "_mc/closeBtn"));
    check.at("title share popup closing");
    h.step(12);
    ASSERT_TRUE(h.tapWhenReady(*t->sharePop, "_mc/closeBtn"));
    h.step(24);

    check.at("title friend popup");
    ASSERT_TRUE(h.tap("anime_title/lineButton"));
    ASSERT_TRUE(t->linePop);
    h.browser().setCanOpen(false);
    ASSERT_TRUE(h.tapWhenReady(*t->linePop, "_mc/lineBtn"));
    check.at("title friend notice");
    h.step(48);
    ASSERT_TRUE(t->noticePop);
    ASSERT_TRUE(h.tapWhenReady(*t->noticePop, "_mc/closeBtn"));
    h.step(12);
    ASSERT_TRUE(h.tapWhenReady(*t->linePop, "_mc/closeBtn"));
    h.step(24);

    check.at("title privacy notice");
    ASSERT_TRUE(h.tap("anime_title/privacyPolicyButton"));
    h.step(48);
    ASSERT_TRUE(t->noticePop);
    ASSERT_TRUE(h.tapWhenReady(*t->noticePop, "_mc/closeBtn"));
    h.step(24);
    EXPECT_EQ(check.differed(), 0);
}

struct FrameTourInPlay : SceneTest {
    FrameCheck check{h};
    VideoSim video{h};
    // Opens a popup by the control at `path` and closes it again by its own close button.
    void openAndClose(const char* screen, const std::function<std::shared_ptr<BasePop>()>& pop, const char* close,
                      int frames = 36) {
        check.at(screen);
        h.step(frames);
        auto p = pop();
        ASSERT_TRUE(p) << screen;
        ASSERT_TRUE(h.tapWhenReady(*p, close)) << screen;
        h.step(24);
    }
};

// A new game: the scene change's curtain, the opening story and its black-out, the tutorial's shade over
// the field, played to the end of its dialogue.
TEST_F(FrameTourInPlay, TheOpeningStoryAndTheTutorial) {
    check.at("curtain into a new game");
    auto s = enter();
    ASSERT_TRUE(s);
    check.at("opening story and tutorial");
    DialoguePlayer player(h, *s);
    EXPECT_TRUE(player.playToEnd());
    // On through the tutorial's first lessons, shaded but for the control their finger points at: their
    // dialogues read, their fingers followed, summons tapped between, up to the hatch lesson.
    check.at("tutorial");
    int shaded = 0;
    for (int frame = 0; frame < 24 * 240 && pro().tutoStat < 4; ++frame) {
        if (!player.act() && frame % 6 == 0 && h.reaches("main_footer/summonButton")) h.tap("main_footer/summonButton");
        h.step();
        for (const char* dim : {"tut_bg_mother", "tut_bg_kyouka", "tut_bg_badge", "tut_bg", "tut_bg_2"})
            if (auto d = h.find(dim); d && DialoguePlayer::shown(d)) ++shaded;
    }
    EXPECT_GE(pro().tutoStat, 4) << "the level lesson ran to its end";
    EXPECT_GT(shaded, 0) << "a lesson's shade showed";
    h.step(120);
    EXPECT_EQ(check.differed(), 0);
}

// Past the tutorial, in a boss area with a chest: the alert border pulsing over the field, the chest, the
// settings menu and the notices its buttons give on a desktop, the app wall, a video through the desktop
// simulation, a rank-up, the boss-won popup and the idle overlay.
TEST_F(FrameTourInPlay, TheMainSceneItsPopupsAndNotices) {
    check.at("curtain into a boss area");
    auto s = enter([](Pro& p) {
        pastTutorial(p);
        p.selectFieldKey = 2;
        p.selectAreaKey = 20;
    });
    ASSERT_TRUE(s);
    check.at("boss area with its alert border");
    h.step(3 * h.main().fps);

    check.at("chest");
    ASSERT_TRUE(s->takara);
    ASSERT_TRUE(h.tap("main_button_takara"));
    h.step();
    auto chest = s->popupAs<TakaraKakuninPop>(PopField::takaraKakuninPop);
    ASSERT_TRUE(chest);
    ASSERT_TRUE(h.tapWhenReady(*chest, "_mc/free_button"));
    h.step();
    openAndClose("chest reward notice", [&] { return s->popup(PopField::zissekeHoushuPop); }, "_mc/closeBtn");

    check.at("settings");
    ASSERT_TRUE(h.tap("main_header/main_button_settei"));
    h.step();
    auto menu = s->popup(PopField::menuPop);
    ASSERT_TRUE(menu);
    h.browser().setCanOpen(false);
    const struct {
        const char* screen;
        const char* button;
        PopField pop;  // the popup between, or the notice itself
        const char* control;
    } asks[] = {
        {"settings share", "_mc/shareBtn", PopField::sharePop, "_mc/shareBtn"},
        {"settings friends", "_mc/lineBtn", PopField::linePop, "_mc/lineBtn"},
        {"settings review", "_mc/reviewBtn", PopField::deviceNoticePop, nullptr},
    };
    for (const auto& a : asks) {
        check.at(a.screen);
        ASSERT_TRUE(h.tapWhenReady(*menu, a.button)) << a.screen;
        h.step();
        auto between = a.control ? s->popup(a.pop) : nullptr;
        if (a.control) {
            ASSERT_TRUE(between) << a.screen;
            ASSERT_TRUE(h.tapWhenReady(*between, a.control)) << a.screen;
            h.step();
        }
        openAndClose((std::string(a.screen) + " notice").c_str(), [&] { return s->popup(PopField::deviceNoticePop); },
                     "_mc/closeBtn");
        if (between) {
            ASSERT_TRUE(h.tapWhenReady(*between, "_mc/closeBtn")) << a.screen;
            h.step(24);
        }
    }
    ASSERT_TRUE(h.tapWhenReady(*menu, "_mc/closeBtn"));
    h.step(24);

    check.at("app wall");
    ASSERT_TRUE(h.tap("main_header/main_button_jisha"));
    h.step(36);
    ASSERT_TRUE(h.tap("Appjisha/mc_notice/closeBtn"));
    h.step(24);

    check.at("idle bonus video");
    ASSERT_TRUE(video.waitRewardedReady());
    pro().houchiMoney = 1000;
    s->rewards().openHouchiBonusPop();
    auto bonus = s->popupAs<HouchiBonusPop>(PopField::houchiBonusPop);
    ASSERT_TRUE(bonus);
    ASSERT_TRUE(h.tapWhenReady(*bonus, "_mc/watchAdBtn"));
    h.step();
    ASSERT_TRUE(video.end(VideoAdResult::finished));

    openAndClose("idle bonus doubled", [&] { return s->popup(PopField::houchiBaiPop); }, "_mc/closeBtn", 4);

    check.at("rank-up");
    pro().getNiwatoriLevels[1] = 49;
    pro().money = pro().getNiwatoriCost(1);
    s->upgrade().openKyoukaNiwatoriPop();
    h.step(12);
    auto panel = s->popupAs<KyoukaNiwatoriPop>(PopField::kyoukaNiwatoriPop);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(h.tap(*panel->row(1)->mofuKyouka_button_rank));
    h.step();
    auto confirm = s->popupAs<RankupKakuninPop>(PopField::rankupKakuninPop);
    ASSERT_TRUE(confirm);
    ASSERT_TRUE(h.tapWhenReady(*confirm, "_mc/rankup_button"));
    h.step();
    openAndClose("rank-up reveal", [&] { return s->popup(PopField::rankupPop); }, "closeBtn", 72);
    panel->closePop();
    h.step(24);

    check.at("boss-won popup");
    s->openBossWinPop(1, 101);
    openAndClose("boss-won popup", [&] { return s->popup(PopField::bossWinPop); }, "closeBtn", BossWinPop::CLOSE_ENABLED_FRAME + 12);

    // The ending certificate (play opens it after the last town): its share, and the notice over that.
    check.at("ending certificate");
    s->story().openEdPop();
    h.step(24);
    auto certificate = s->popup(PopField::edPop);
    ASSERT_TRUE(certificate);
    ASSERT_TRUE(h.tapWhenReady(*certificate, "_mc/shareBtn", EdPop::BUTTONS_ON_FRAME + 24));
    h.step();
    auto share = s->popup(PopField::share2Pop);
    ASSERT_TRUE(share);
    ASSERT_TRUE(h.tapWhenReady(*share, "_mc/shareBtn"));
    h.step();
    openAndClose("ending share notice", [&] { return s->popup(PopField::deviceNoticePop); }, "_mc/closeBtn", 72);
    ASSERT_TRUE(h.tapWhenReady(*share, "_mc/closeBtn"));
    h.step(24);
    ASSERT_TRUE(h.tapWhenReady(*certificate, "_mc/closeBtn"));
    h.step(24);

    check.at("idle overlay");
    h.main().adManager->setHouchiOn(true, 3);
    h.step(5 * h.main().fps);
    EXPECT_TRUE(h.main().adManager->interAdMC()->isShown());
    h.step(72);
    EXPECT_GT(check.overBackdrop(), 0) << "the alert border was blended over its kept backdrop";
    EXPECT_EQ(check.differed(), 0);
}

}  // namespace
}  // namespace mofu::test
