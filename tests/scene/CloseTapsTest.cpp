#include "scene/SceneFixture.h"

#include <functional>
#include <vector>

#include "Pop/navigation/BossWinPop.h"
#include "Pop/rewards/KanemochiPops.h"
#include "Pop/upgrade/BadgePops.h"
#include "field/SkillPops.h"
#include "runtime/MovieClip.h"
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

// The reveals whose buttons work only once their opening has played show them only then: a player
// tapping where the button will be two seconds in is not ignored by a button on screen.
TEST_F(SceneTest, RevealsShowTheirButtonsOnlyWhenTheyWork) {
    struct Case {
        const char* name;
        PopField field;
        std::function<void(MainScene&)> open;
        std::vector<const char*> buttons;
        int liveFrame;  // of the clip that gates them
        bool innerClip;
    };
    const std::vector<Case> cases = {
        {"badge", PopField::badgePop, [](MainScene& s) { s.upgrade().openBadgePop(1); },
         {"_mc/closeBtn", "_mc/share_button"}, BadgePop::REST_FRAME, false},
        {"skill", PopField::newSkillPop, [](MainScene& s) { s.skills().openNewSkillPop(); }, {"_mc/closeBtn"},
         NewSkillPop::CLOSE_FROM_FRAME, true},
        {"fever result", PopField::kanemochiKekkaPop, [](MainScene& s) { s.rewards().openKanemochiKekkaPop(); },
         {"_mc/closeBtn", "_mc/main_houchi_button_rainbow", "_mc/share_button"}, KanemochiKekkaPop::BUTTONS_FRAME, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = enter(pastTutorial);
        ASSERT_TRUE(s);
        c.open(*s);
        auto pop = s->popup(c.field);
        ASSERT_TRUE(pop);
        auto gate = c.innerClip ? std::dynamic_pointer_cast<rt::MovieClip>(pop->part("_mc")) : pop;
        auto close = pop->part(c.buttons[0]);
        for (int frame = 0; gate->currentFrame() < c.liveFrame; ++frame) {
            ASSERT_LT(frame, 300);
            for (const char* b : c.buttons) EXPECT_FALSE(pop->part(b)->visible()) << b << " at " << gate->currentFrame();
            if (frame == 48) h.tapAt(close->getBounds(nullptr).center());  // where the button will be
            h.step();
        }
        EXPECT_FALSE(pop->closing());
        h.step();
        for (const char* b : c.buttons) EXPECT_TRUE(pop->part(b)->visible()) << b;
        ASSERT_TRUE(h.tapWhenReady(*pop, c.buttons[0]));
        h.step();
        EXPECT_TRUE(pop->closing()) << "the first tap on the shown close closes";
        h.restart();
    }
}

}  // namespace
}  // namespace mofu::test
