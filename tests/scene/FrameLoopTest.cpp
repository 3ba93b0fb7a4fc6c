/*
 * Drives the main scene one play_loop() at a time and checks what still runs, waits or is skipped
 * while a popup, a lesson stop or an animation is in force. The tests build their scene with
 * watchedScene(), set flags on the scene or on pro(), run the frames themselves and read the
 * result from counters, visibility or open popups. The flags are read inside the frame, so a
 * change shows only after the next play_loop().
 */
#include "scene/SceneFixture.h"

#include "field/BurstMC.h"

namespace mofu::test {

TEST_F(SceneTest, TheChickSquadLaunchesOnThe25thFrameEvenBehindABlockingPopup) {
    std::shared_ptr<RecordingField> field;
    auto s = watchedScene(&field);
    s->navigation().openMenuPop();
    s->skillHiyokoFlg = true;
    int launchedAt = 0;
    // Stops at the first launch. If none comes within 30 frames, launchedAt stays 0 and the check
    // for 25 fails.
    for (int frame = 1; frame <= 30 && launchedAt == 0; ++frame) {
        s->play_loop();
        if (std::count(trace->begin(), trace->end(), "field.skillHiyokoCreate") == 1) launchedAt = frame;
    }
    EXPECT_EQ(launchedAt, 25);
    EXPECT_EQ(field->steps(), 0) << "the battle itself stood still";
}

TEST_F(SceneTest, TheEggSkillDuringTheHatchLessonSkipsTheGaugeAndTheHudVisibility) {
    auto s = watchedScene();
    pro().skillIntervalStat[Pro::SKILL_TAMAGO] = 1;
    pro().tutoStopKyoukaFlg = true;
    s->slowAtackCnt = 5;
    pro().bossKaiwaFlg = true;  // would hide the HUD
    // Four frames under the stop must leave the gauge at 5 and ignore bossKaiwaFlg. The flag stays
    // set, so the one frame after the stop is lifted hides the header.
    for (int i = 0; i < 4; ++i) s->play_loop();
    EXPECT_EQ(s->slowAtackCnt, 5);
    EXPECT_TRUE(s->main_header->visible()) << "the HUD keeps its last visibility";
    pro().tutoStopKyoukaFlg = false;
    s->play_loop();
    EXPECT_FALSE(s->main_header->visible());
}

TEST_F(SceneTest, TheHudHidesForOneOfTheTownViewFlagsButNotForBoth) {
    auto s = watchedScene();
    struct Case {
        bool nextAreaView, fade, shown;
    };
    // The flags work as an exclusive or. One scene serves the four rows, so the last row also
    // checks that the HUD comes back after being hidden.
    for (const auto& c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false},
                          Case{true, true, true}}) {
        pro().nextAreaViewFlg = c.nextAreaView;
        pro().fadeFlg = c.fade;
        s->play_loop();
        EXPECT_EQ(s->main_header->visible(), c.shown) << c.nextAreaView << c.fade;
        EXPECT_EQ(s->main_ui->visible(), c.shown) << c.nextAreaView << c.fade;
        EXPECT_TRUE(s->main_footer->visible()) << "the summon footer stays";
    }
}

TEST_F(SceneTest, TheReviewPromptWaitsForTheListedPopupsAndOpensOnce) {
    auto s = watchedScene();
    pro().reviewFlg = 1;
    s->upgrade().openKyoukaNiwatoriPop();
    s->navigation().openMenuPop();  // not on the list
    s->play_loop();
    EXPECT_FALSE(s->isOpen(PopField::reviewPop));
    s->closeKyoukaNiwatoriPop();
    s->play_loop();
    s->play_loop();
    ASSERT_TRUE(s->isOpen(PopField::reviewPop));
    EXPECT_EQ(pro().reviewFlg, 2);
    // The same pointer after another frame shows that no second prompt replaced the first;
    // reviewFlg has moved from 1 to 2 by then.
    auto first = s->popup(PopField::reviewPop);
    s->play_loop();
    EXPECT_EQ(s->popup(PopField::reviewPop), first);
}

TEST_F(SceneTest, ASecondCaptureDuringTheDiamondFlyInRestartsIt) {
    auto s = watchedScene();
    pro().daiyaAnimeFlg = true;
    s->play_loop();
    auto first = s->daiyaMC;
    ASSERT_TRUE(first);
    // The height is 343 after the first frame of the flight, and the replacement clip below must
    // start there too.
    EXPECT_EQ(first->y(), 358 - 15);
    for (int i = 0; i < 5; ++i) s->play_loop();
    pro().daiyaAnimeFlg = true;
    s->play_loop();
    EXPECT_NE(s->daiyaMC, first);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(s->daiyaMC->y(), 358 - 15);
    // Ends as soon as daiyaMC is cleared; the bound of 30 frames turns a clip that never goes into
    // a failure instead of an endless loop.
    for (int i = 0; i < 30 && s->daiyaMC; ++i) s->play_loop();
    EXPECT_FALSE(s->daiyaMC) << "gone once faded out (0.95 s)";
}

}  // namespace mofu::test
