#include "scene/SceneFixture.h"

#include "Pop/navigation/BossWinPop.h"
#include "Pop/upgrade/BadgePops.h"
#include "field/BuildMC.h"
#include "field/CutinMC.h"
#include "field/FieldMC.h"

namespace mofu::test {
namespace {

// The footer's とじる closes the upgrade panel in a boss area, at every moment a player would tap it:
// while the boss cut-in and the boss news play, right after the panel opened, and later.
TEST_F(SceneTest, TheUpgradePanelClosesInABossAreaWheneverItsCloseIsTapped) {
    for (int wait : {0, 2, 8, 20, 40, 80, 160, 240}) {
        SCOPED_TRACE(wait);
        auto s = enter([](Pro& p) {
            pastTutorial(p);
            p.selectFieldKey = 1;
            p.selectAreaKey = 10;
        });
        ASSERT_TRUE(s);
        h.step(wait);
        ASSERT_TRUE(h.tap("main_footer/main_button_mother"));
        h.step();
        ASSERT_TRUE(s->isOpen(PopField::kyoukaNiwatoriPop));
        for (int frame = 0; frame < 4 * 24 && s->isOpen(PopField::kyoukaNiwatoriPop); frame += 4) {
            EXPECT_TRUE(h.reaches("main_footer/main_button_batsu")) << "frame " << frame;
            ASSERT_TRUE(h.tap("main_footer/main_button_batsu"));
            h.step(4);
            if (frame == 0) {
                EXPECT_FALSE(s->isOpen(PopField::kyoukaNiwatoriPop))
                    << "cut-in " << s->cutin->stat << " stop " << pro().tutoStopFlg << pro().tutoStopKyoukaFlg
                    << " boss talk " << pro().bossKaiwaFlg;
            }
        }
        EXPECT_FALSE(s->isOpen(PopField::kyoukaNiwatoriPop));
        h.restart();
    }
}

// The boss falling while the panel is open brings the boss-won popup over the whole screen, footer
// included: until its OK (from frame 149) closes it, a tap on the dimmed とじる lands on that popup.
TEST_F(SceneTest, AfterTheBossWonPopupTheUpgradePanelClosesAtTheFirstTap) {
    auto s = enter([](Pro& p) {
        pastTutorial(p);
        p.selectFieldKey = 1;
        p.selectAreaKey = 10;
        p.getSkillStats[1] = 1;  // no unlock at area 11
    });
    ASSERT_TRUE(s);
    h.step(4);
    ASSERT_TRUE(h.tap("main_footer/main_button_mother"));
    h.step(5);
    s->battleField()->buildVec[10]->loseDeleteFlg = true;
    h.step(48);
    auto won = s->popupAs<BossWinPop>(PopField::bossWinPop);
    ASSERT_TRUE(won);
    EXPECT_FALSE(h.reaches("main_footer/main_button_batsu")) << "the boss-won popup lies above the footer";
    ASSERT_TRUE(h.tapWhenReady(*won, "closeBtn", 24 * 10));
    h.step(12);
    ASSERT_FALSE(s->isOpen(PopField::bossWinPop));
    ASSERT_TRUE(s->isOpen(PopField::kyoukaNiwatoriPop));
    EXPECT_TRUE(h.reaches("main_footer/main_button_batsu"));
    ASSERT_TRUE(h.tap("main_footer/main_button_batsu"));
    h.step(4);
    EXPECT_FALSE(s->isOpen(PopField::kyoukaNiwatoriPop));
}

// The new-badge reveal's buttons appear only when they work: a player tapping what they see is obeyed.
TEST_F(SceneTest, TheBadgeRevealShowsItsButtonsWhenTheyWork) {
    auto s = enter(pastTutorial);
    ASSERT_TRUE(s);
    s->upgrade().openBadgePop(1);
    auto reveal = s->popupAs<BadgePop>(PopField::badgePop);
    ASSERT_TRUE(reveal);
    auto close = reveal->part("_mc/closeBtn");
    auto share = reveal->part("_mc/share_button");
    for (int frame = 0; reveal->currentFrame() < BadgePop::REST_FRAME; ++frame) {
        ASSERT_LT(frame, 200);
        EXPECT_FALSE(close->visible() || share->visible()) << "frame " << reveal->currentFrame();
        if (frame == 48) {
            ASSERT_TRUE(h.tap(*reveal));  // two seconds in, where the button will be
            h.tapAt(close->getBounds(nullptr).center());
        }
        h.step();
    }
    EXPECT_FALSE(reveal->closing());
    h.step();
    EXPECT_TRUE(close->visible() && share->visible());
    ASSERT_TRUE(h.tapWhenReady(*reveal, "_mc/closeBtn"));
    h.step();
    EXPECT_TRUE(reveal->closing()) << "the first tap on the shown button closes";
}

}  // namespace
}  // namespace mofu::test
