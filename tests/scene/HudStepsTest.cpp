/*
 * Runs the main scene through full harness steps, mostly with simulated taps, drags and pauses,
 * and checks how the HUD reacts: skill use, the camera's glide, the upgrade dot, the footer panels
 * and the notice after a failed video. The HudSteps fixture enters the scene with the skills owned
 * and gives it four steps to settle before a test begins. The curtain test instead takes a watched
 * scene with a recording field, because it is about the order of work within one play_loop().
 */
#include "scene/SceneFixture.h"

#include "Pop/rewards/NoAdPop.h"
#include "Pop/rewards/KanemochiPops.h"
#include "Pop/upgrade/UpgradePops.h"
#include "field/FeverBannerMC.h"
#include "field/FieldMC.h"
#include "field/GroupMCScroll.h"
#include "field/SkillButtonMC.h"
#include "field/SkillPops.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "state/Tables.h"

namespace mofu::test {
namespace {

// The real main scene past the tutorial, every skill owned.
struct HudSteps : SceneTest {
    std::shared_ptr<MainScene> s;
    void SetUp() override {
        // The callback sets the player's state on the way into the scene. Skills are numbered from
        // 1, so entry 0 of getSkillStats is left alone.
        s = enter([](Pro& p) {
            pastTutorial(p);
            for (int i = 1; i <= Pro::SKILL_MAX; ++i) p.getSkillStats[static_cast<size_t>(i)] = 1;
        });
        ASSERT_TRUE(s);
        h.step(4);
    }
    // Counts the plays since the sound record was last cleared, so clear the record just before
    // the action to be measured.
    int plays(const std::string& name) {
        const auto names = h.sound().playedNames();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    // The frame number carries the dot's meaning: 1 for nothing due, 2 for an egg, 3 for a
    // rank-up. The cast gives access to currentFrame() and requires the dot to be a MovieClip.
    int dotFrame() { return std::dynamic_pointer_cast<rt::MovieClip>(s->tuchi_niwatori)->currentFrame(); }
};

TEST_F(HudSteps, UsingASkillFromItsPopupSoundsTheOkButton) {
    ASSERT_TRUE(h.tap(*s->skillButtonVec[Pro::SKILL_MONEY]));
    auto use = s->popupAs<SkillUsePop>(PopField::skillUsePop);
    ASSERT_TRUE(use);
    // Drops what was played while the popup was being opened, so the single SE_button_ok expected
    // below belongs to the use button.
    h.sound().clearRecord();
    ASSERT_TRUE(h.tapWhenReady(*use, "_mc/useBtn"));
    h.step();
    EXPECT_EQ(pro().skillIntervalStat[Pro::SKILL_MONEY], 1);
    EXPECT_EQ(plays("SE_button_ok"), 1);
}

TEST_F(HudSteps, APauseStopsTheCameraGlide) {
    auto& rt = h.runtime();
    const double startY = s->battleField()->y();
    // A quick upward flick over the field, then the finger leaves: the field glides on by itself.
    rt.pointerMove({320, 600});
    rt.pointerDown({320, 600});
    h.step();
    // Five moves, one per frame, at 580, 550, 520, 490 and 460. Spreading them over frames gives
    // the scroll a speed to carry on with after the release.
    for (double y = 580; y >= 460; y -= 30) {
        rt.pointerMove({320, y});
        h.step();
    }
    rt.pointerUp({320, 460});
    h.step(2);
    // These two guards prove that the field really was gliding; a field that never moved would
    // pass the checks after the pause as well.
    ASSERT_NE(s->groupMCScroll->loopMovement(), 0) << "gliding";
    ASSERT_NE(s->battleField()->y(), startY);
    h.systemPause(5000);
    // Read after the return from the pause, so the ten steps that follow must not move the field
    // from this point.
    const double after = s->battleField()->y();
    h.step(10);
    EXPECT_DOUBLE_EQ(s->battleField()->y(), after) << "the camera stands after the return";
    EXPECT_EQ(s->groupMCScroll->loopMovement(), 0);
}

// What is due decides the upgrade dot's frame, and the dot stands with the HUD.
TEST_F(HudSteps, TheUpgradeDotShowsWhatIsDueAndGoesWithTheHud) {
    Tables& t = *pro().dataTables;
    struct Case {
        const char* due;
        int eggStat, level;
        double money;
        int frame;
    };
    // One coin more than the price of chicken 2 is enough for the egg row, while 1e30 pays for the
    // rank-up of chicken 1 at level 49. In the rank-up row eggStat is 0, so even that much money
    // must not bring up the egg's frame.
    const double eggPrice = t.getNiwatoriDataPrice(2);
    for (const Case c : {Case{"nothing", 0, 1, 0, 1}, Case{"egg", 1, 1, eggPrice + 1, 2},
                         Case{"rank-up", 0, 49, 1e30, 3}, Case{"both: the egg wins", 1, 49, 1e30, 2}}) {
        SCOPED_TRACE(c.due);
        pro().getNiwatoriStats[2] = c.eggStat;
        pro().getNiwatoriLevels[1] = c.level;
        pro().money = c.money;
        h.step();
        EXPECT_TRUE(s->tuchi_niwatori->visible());
        EXPECT_EQ(dotFrame(), c.frame);
    }
    // A fever with its curtain open hides the HUD.
    pro().kanemochiFlg = pro().kanemochiOpenFlg = true;
    h.step();
    EXPECT_FALSE(s->main_header->visible());
    EXPECT_FALSE(s->tuchi_niwatori->visible());
    EXPECT_FALSE(s->tuchi_badge->visible());
    pro().kanemochiFlg = pro().kanemochiOpenFlg = false;
    h.step();
    EXPECT_TRUE(s->tuchi_niwatori->visible()) << "back with the HUD";
    EXPECT_TRUE(s->tuchi_badge->visible());
}

TEST_F(HudSteps, TheUpgradeAndBadgeOpenersCloseTheSkillAndItemPanels) {
    struct Case {
        PopField panel;
        PopField opens;
    };
    for (const Case c : {Case{PopField::kyoukaSkillPop, PopField::kyoukaNiwatoriPop},
                         Case{PopField::kyoukaItemPop, PopField::kyoukaNiwatoriPop},
                         Case{PopField::kyoukaSkillPop, PopField::kyoukaBadgePop},
                         Case{PopField::kyoukaItemPop, PopField::kyoukaBadgePop}}) {
        // Packs the pair into one number for the failure message: panel 3 with opener 7 would
        // print 307.
        SCOPED_TRACE(static_cast<int>(c.panel) * 100 + static_cast<int>(c.opens));
        if (c.panel == PopField::kyoukaSkillPop) s->upgrade().openKyoukaSkillPop();
        else s->upgrade().openItemPop();
        // Gives the first panel time to open before the second is called, so that the swap is
        // tested on an open panel.
        h.step(6);
        // The skill and item panels cover the footer, so these openers are called as code would.
        if (c.opens == PopField::kyoukaNiwatoriPop) s->upgrade().openKyoukaNiwatoriPop();
        else s->upgrade().openKyoukaBadgePop();
        h.step(12);
        EXPECT_TRUE(s->isOpen(c.opens));
        EXPECT_FALSE(s->isOpen(c.panel));
        EXPECT_TRUE(s->footerVisibleFlg);
        // Closing by the button ends the case with no panel open, which the next case relies on.
        ASSERT_TRUE(h.tap(*s->main_button_batsu));
        h.step(12);
        EXPECT_FALSE(s->isOpen(c.opens));
    }
}

TEST_F(HudSteps, TheSkillPanelFlagIsRefusedDuringATutorialStop) {
    pro().tutoStopFlg = true;
    s->buttonFlg = MainScene::BUTTON_FLG_SKILL;  // no control carries this flag
    h.step();
    EXPECT_FALSE(s->isOpen(PopField::kyoukaSkillPop));
    // The same press without the stop must work, which shows that the refusal above came from
    // tutoStopFlg and not from a flag that does nothing.
    pro().tutoStopFlg = false;
    s->buttonFlg = MainScene::BUTTON_FLG_SKILL;
    h.step();
    EXPECT_TRUE(s->isOpen(PopField::kyoukaSkillPop));
}

TEST_F(HudSteps, AVideoHatchWithAnUnknownAnswerShowsTheNoVideoNotice) {
    // Status 1 is an egg that has been won but not hatched. None of the answers may change it, so
    // the same egg serves all four rounds.
    pro().getNiwatoriStats[2] = 1;
    for (const char* result : {"failed", "timeout", "", "interrupted"}) {
        SCOPED_TRACE(result);
        s->upgrade().openKyoukaRewardKaihatsuKakuninPop(2);
        h.step(10);
        // The answer is handed straight to the callback, so no video has to run. The empty string
        // is one of the answers that must lead to the notice.
        s->upgrade().adCallbackNiwatoriReward(result);
        h.step();
        EXPECT_EQ(pro().getNiwatoriStats[2], 1) << "nothing hatched";
        ASSERT_TRUE(s->isOpen(PopField::noAdPop));
        ASSERT_TRUE(s->isOpen(PopField::kyoukaRewardKaihatsuKakuninPop));
        // Both popups are closed and given 20 steps to go; one left over would satisfy the next
        // round's checks without having been opened in it.
        s->popup(PopField::noAdPop)->closePop();
        s->popup(PopField::kyoukaRewardKaihatsuKakuninPop)->closePop();
        h.step(20);
    }
}

}  // namespace

// The fever curtain steps in the fever display step, before the battle: the frame on which it opens on
// the start banner already shows the banner to the field.
TEST_F(SceneTest, TheFeverCurtainStepsBeforeTheBattle) {
    std::shared_ptr<RecordingField> field;
    auto s = watchedScene(&field);
    pro().tutoRichFlg = 1;
    auto curtain = s->curtain();
    ASSERT_TRUE(curtain);
    curtain->setVisible(true);
    curtain->closeCurtain();
    int bannerSeenAtStep = -1, bannerShownAtFrame = -1;
    // Runs from within the field's step and keeps the number of the first step at which the start
    // banner was visible.
    field->onStep = [&] {
        if (bannerSeenAtStep < 0 && s->fever_start->visible()) bannerSeenAtStep = field->steps();
    };
    for (int frame = 1; frame <= 80 && bannerShownAtFrame < 0; ++frame) {
        s->play_loop();
        if (s->fever_start->visible()) bannerShownAtFrame = frame;
    }
    ASSERT_GT(bannerShownAtFrame, 0);
    // If the curtain stepped after the battle, the banner would come up too late for that frame's
    // field step and bannerSeenAtStep would still be -1 here.
    EXPECT_EQ(bannerSeenAtStep, field->steps()) << "the field saw the banner in the frame it came";
}

}  // namespace mofu::test
