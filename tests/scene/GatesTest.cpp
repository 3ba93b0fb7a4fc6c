/*
 * Checks the conditions under which the main scene shows something or refuses it: event
 * interstitials, the news ticker, the skill bar, the attack gauge, the footer panels and the HUD
 * buttons. Several tests run a table of cases on one scene, so each row sets the values it depends
 * on before the check. A button press is imitated by writing its number to buttonFlg and running a
 * frame, with play_loop() for the scene alone or with the harness step, which also removes closed
 * popups.
 */
#include "scene/SceneFixture.h"

#include "ads/AdManager.h"
#include "ads/VideoAdResult.h"
#include "runtime/TextField.h"

namespace mofu::test {
namespace {

// One row of the interstitial table: the event tag, the seconds since the last interstitial and
// since the last rewarded video, the player's place, and whether the ad is expected.
struct InterCase {
    const char* tag;
    int sinceInter, sinceReward;
    int town, area, ed;
    bool shown;
};

}  // namespace

TEST_F(SceneTest, EventInterstitialsFollowTheTimeRules) {
    const InterCase cases[] = {
        {"fever", 70, 10, 2, 5, 0, true},      // the fever waits 60 s and ignores the video
        {"newBadge", 70, 10, 2, 5, 0, false},  // the others wait 120 s ...
        {"newBadge", 130, 10, 2, 5, 0, false}, // ... and 30 s after a rewarded video
        {"bossWin", 130, 40, 2, 5, 0, true},
        {"fever", 50, 50, 2, 5, 0, false},
        {"nextArea", 130, 40, 1, 20, 0, false},  // none in town 1 before area 21 of the first run
        {"nextArea", 130, 40, 1, 21, 0, true},
        {"newEgg", 130, 40, 1, 3, 1, true},      // the endless mode has no such rule
        // The bounds themselves: "at least" 60, 120 and 30 seconds.
        {"fever", 60, 0, 2, 5, 0, true},
        {"fever", 59, 0, 2, 5, 0, false},
        {"newBadge", 120, 30, 2, 5, 0, true},
        {"newBadge", 119, 30, 2, 5, 0, false},
        {"newBadge", 120, 29, 2, 5, 0, false},
    };
    auto s = watchedScene();
    auto& ads = *h.main().adManager;
    VideoSim video{h};
    ASSERT_TRUE(video.waitStarted());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.sinceInter) + "/" + std::to_string(c.sinceReward));
        // A skipped rewarded video ends finished inside the call, so the clock stays where the case puts it.
        auto rewarded = [&] {
            // Skip mode is on for this one call only, so that the interstitial checked later in
            // the row runs as a normal simulated video.
            ads.enableVideoAdSkipMode(true);
            ads.playRewardedAd("test", nullptr);
            ads.enableVideoAdSkipMode(false);
        };
        // Both times must reach the row's values at the same moment, so the older event is made
        // first. For 70/10 the interstitial time is reset, 60 s pass, the video is played and 10 s
        // pass, which leaves 70 and 10.
        ads.resetInterAdCondition();
        if (c.sinceReward < c.sinceInter) {
            h.clock().advance((c.sinceInter - c.sinceReward) * 1000.0);
            rewarded();
            h.clock().advance(c.sinceReward * 1000.0);
        } else {
            // Taken when the video is as old as the interstitial or older. For 50/50 the video is
            // played, 0 s pass, the interstitial time is reset and 50 s pass. The second reset is
            // needed because the interstitial is now the younger event.
            rewarded();
            h.clock().advance((c.sinceReward - c.sinceInter) * 1000.0);
            ads.resetInterAdCondition();
            h.clock().advance(c.sinceInter * 1000.0);
        }
        // Guards the setup: with the times off by a second, the rows at the exact bounds would
        // test the wrong side of the rule.
        ASSERT_EQ(ads.getLastInterSec(), c.sinceInter);
        ASSERT_EQ(ads.getLastRewardVideoSec(), c.sinceReward);
        pro().selectFieldKey = c.town;
        pro().selectAreaKey = c.area;
        pro().ed = c.ed;
        // The tag left in currentInterEventTag is the sign that the ad went ahead. It is cleared
        // before the call so that a tag from an earlier row cannot count as a pass.
        h.scenes().currentInterEventTag.reset();
        s->showInterNow(c.tag);
        EXPECT_EQ(h.scenes().currentInterEventTag == std::optional<std::string>(c.tag), c.shown);
        h.scenes().currentInterEventTag.reset();
        // An ad that was shown has to be ended before the next row starts; a refused one has no
        // video to end.
        if (c.shown) ASSERT_TRUE(video.end(VideoAdResult::finished));
        h.settle();
    }
}

TEST_F(SceneTest, RightAfterStartBothTimeConditionsAreMet) {
    auto s = watchedScene();
    auto& ads = *h.main().adManager;
    // No ad has been played yet, and both times must already reach their intervals, or the first
    // event of a session would be held back.
    EXPECT_GE(ads.getLastInterSec(), Pro::DOUGA_INTER_INTERVAL);
    EXPECT_GE(ads.getLastRewardVideoSec(), Pro::DOUGA_REWARD_INTER_INTERVAL);
    // Town 3 keeps the rule for the early areas of town 1 out of this test.
    pro().selectFieldKey = 3;
    ASSERT_TRUE(VideoSim(h).waitStarted());
    h.scenes().currentInterEventTag.reset();
    s->showInterNow("newMofu");
    EXPECT_EQ(h.scenes().currentInterEventTag, std::optional<std::string>("newMofu"));
}

TEST_F(SceneTest, TheNewsTickerShowsTheBossAndEggLinesAndCloses) {
    auto s = watchedScene();
    s->startEggNews();
    EXPECT_TRUE(s->anime_main_news_frame->visible());
    EXPECT_TRUE(s->sokuhouFlg);
    EXPECT_EQ(s->news_text->text(), "ニワトリがタマゴレストランを襲っています");
    pro().selectAreaKey = 10;
    s->startBossNews();
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the line begins with this text, here with the 10 taken from selectAreaKey.
    EXPECT_EQ(s->news_text->text().rfind("ニワトリが10番地の", 0), 0u) << s->news_text->text();
    EXPECT_NE(s->news_text->text().find("に到着"), std::string::npos);
    s->closeNews();
    EXPECT_FALSE(s->sokuhouFlg);
    EXPECT_TRUE(s->anime_main_news_frame->visible()) << "it stays to show the end of its closing";
}

TEST_F(SceneTest, TheSkillBarShowsResetUseAllOrTheDimmedReset) {
    auto s = watchedScene();
    struct Case {
        // Both lists are indexed by skill number. In stat, 0 is ready, 1 is active and 2 is
        // cooling down, so {0, 2, 0, ...} with skills 1 and 2 owned means that 1 cools while 2 is
        // ready.
        std::vector<int> owned, stat;
        const char* shown;
    };
    const Case cases[] = {
        {{0, 1, 1, 0, 0, 0}, {0, 2, 0, 0, 0, 0}, "main_skill_button_reset"},  // one cooling, one ready
        {{0, 1, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, "main_skill_button_all"},
        {{0, 1, 1, 0, 0, 0}, {0, 1, 0, 0, 0, 0}, "main_skill_button_reset_off"},  // one active
        {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, "main_skill_button_reset_off"},  // none owned
    };
    for (const auto& c : cases) {
        pro().getSkillStats = c.owned;
        pro().skillIntervalStat = c.stat;
        s->skillResetButtonCheck();
        // Looks at all three buttons in each row, which also catches two of them showing at once.
        for (const auto& [name, button] : {std::pair{"main_skill_button_reset", s->main_skill_button_reset},
                                           std::pair{"main_skill_button_reset_off", s->main_skill_button_reset_off},
                                           std::pair{"main_skill_button_all", s->main_skill_button_all}})
            EXPECT_EQ(button->visible(), std::string(name) == c.shown) << name << " for " << c.shown;
    }
    s->upgrade().openKyoukaNiwatoriPop();
    s->skillResetButtonCheck();
    EXPECT_FALSE(s->main_skill_button_reset->visible() || s->main_skill_button_reset_off->visible() ||
                 s->main_skill_button_all->visible())
        << "a footer panel hides all three";
}

TEST_F(SceneTest, TheGaugeSizeFollowsTheSpawnBadge) {
    auto s = watchedScene();
    // The size is not simply 24 less the level: level 4 gives 20, but level 5 drops by two to 18
    // and level 10 gives 12. From level 14 it stays at 8.
    const std::pair<int, int> sizes[] = {{0, 24}, {1, 23}, {4, 20}, {5, 18}, {10, 12}, {13, 9}, {14, 8}, {20, 8}};
    for (const auto& [level, size] : sizes) {
        pro().getBadgeLevels[Pro::BADGE_NIWATORI_SPAWN_NO] = level;
        // The count and the pending press are cleared so that each level starts its frame from the
        // same state.
        s->slowAtackCnt = 0;
        s->buttonFlg = 0;
        s->play_loop();
        EXPECT_EQ(s->slow_attack_cnt_max, size) << "badge level " << level;
    }
}

TEST_F(SceneTest, BottomPanelsSwapTheFooterAndOneClosesTheOther) {
    auto s = watchedScene();
    s->upgrade().openKyoukaNiwatoriPop();
    EXPECT_TRUE(s->footerVisibleFlg);
    EXPECT_TRUE(s->main_button_batsu->visible());
    EXPECT_FALSE(s->summonButton->visible());
    EXPECT_TRUE(s->main_button_mother_2->visible());
    s->upgrade().openKyoukaBadgePop();
    EXPECT_TRUE(s->popup(PopField::kyoukaNiwatoriPop)->closing());
    EXPECT_FALSE(s->main_button_mother_2->visible());
    EXPECT_TRUE(s->main_button_badge_2->visible());
    // For a moment both panels exist, one closing and one open. The closing one must not put the
    // normal footer back under its successor.
    EXPECT_TRUE(s->footerVisibleFlg);
    h.step();
    EXPECT_FALSE(s->isOpen(PopField::kyoukaNiwatoriPop)) << "a closed panel goes at the next driver step";
    // Stands for a press of main_button_batsu, which closes the open panel and brings the summon
    // button back.
    s->buttonFlg = MainScene::BUTTON_FLG_KYOUKA_BATSU;
    h.step();
    EXPECT_FALSE(s->footerVisibleFlg);
    EXPECT_TRUE(s->summonButton->visible());
    EXPECT_FALSE(s->main_button_batsu->visible());
}

TEST_F(SceneTest, HudButtonsAreRefusedDuringATutorialStopExceptTheMenu) {
    auto s = watchedScene();
    pro().tutoStopFlg = true;
    // buttonFlg holds one press at a time, so each flag gets its own frame. The menu comes last,
    // so its popup is not yet open while the others are refused and the refusals are down to
    // tutoStopFlg.
    for (int flag : {MainScene::BUTTON_FLG_ZISSEKI, MainScene::BUTTON_FLG_WORLD_MAP, MainScene::BUTTON_FLG_KYOUKA,
                     MainScene::BUTTON_FLG_HELP, MainScene::BUTTON_FLG_MENU}) {
        s->buttonFlg = flag;
        s->play_loop();
    }
    EXPECT_FALSE(s->isOpen(PopField::zissekiPop));
    EXPECT_FALSE(s->isOpen(PopField::worldMapPop));
    EXPECT_FALSE(s->isOpen(PopField::kyoukaNiwatoriPop));
    EXPECT_FALSE(s->isOpen(PopField::setteiHelpPop));
    EXPECT_TRUE(s->isOpen(PopField::menuPop));
    // The upgrade button is refused only under tutoStopFlg.
    pro().tutoStopFlg = false;
    pro().tutoStopKyoukaFlg = true;
    s->buttonFlg = MainScene::BUTTON_FLG_KYOUKA;
    s->play_loop();
    EXPECT_TRUE(s->isOpen(PopField::kyoukaNiwatoriPop));
}

}  // namespace mofu::test
