/*
 * Builds the main scene from different saved states and checks what is visible, open, playing and
 * paid right after entry. The tests prepare the state through the callback given to enter, or
 * write to pro() directly, and then read the scene and the same pro() back. Two tests follow the
 * idle earnings across a restart and across a pause, where the window events must come in the
 * order Deactivate, time passing, Activate. The last one taps real buttons by path.
 */
#include "scene/SceneFixture.h"

#include <algorithm>

#include "platform/headless/RecordingSound.h"
#include "common/BaseSharedObject.h"
#include "runtime/Runtime.h"
#include "runtime/SymbolLibrary.h"
#include "story/KaiwaBoxPop.h"

namespace mofu::test {
namespace {
bool played(plat::RecordingSound& sound, const std::string& name) {
    const auto names = sound.playedNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}
}  // namespace

TEST_F(SceneTest, ANewGameOpensTheOpeningStoryBeforeTheFirstFrameAndPlaysNoMainMusic) {
    auto s = enter();
    // No step has run since enter, so the story popup must already be open when the scene is
    // handed over.
    auto box = s->popupAs<KaiwaBoxPop>(PopField::kaiwaBoxPop);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->scenarioKey, Pro::STORY_KEY_OP);
    EXPECT_FALSE(played(h.sound(), "BGM_main"));
    EXPECT_FALSE(s->main_button_mother->visible()) << "the footer buttons come with the tutorial";
    EXPECT_FALSE(s->main_skill_ui->visible());
}

TEST_F(SceneTest, AGamePastTheTutorialShowsTheWholeHudAndStoresStage999) {
    auto s = enter([](Pro& p) {
        pastTutorial(p);
        // 17 is an unfinished stage as stored; entry alone has to turn it into 999.
        p.tutoStat = 17;
        p.getSkillStats[1] = 1;
    });
    EXPECT_EQ(pro().tutoStat, 999);
    EXPECT_FALSE(s->isOpen(PopField::kaiwaBoxPop));
    EXPECT_TRUE(played(h.sound(), "BGM_main"));
    for (const auto& part : {s->main_header, s->main_footer, s->main_skill_ui, s->main_skill_ui_button})
        EXPECT_TRUE(part->visible()) << part->name();
    EXPECT_TRUE(s->main_button_mother->visible());
    EXPECT_TRUE(s->main_button_badge->visible());
    EXPECT_TRUE(s->summonButton->visible());
    EXPECT_FALSE(s->getChildByName("fieldViewArea")->visible());
    // The field lies directly beneath the hidden fieldViewArea, so adding a child between the two
    // fails here.
    EXPECT_EQ(s->getChildIndex(s->fieldMC) + 1, s->getChildIndex(s->getChildByName("fieldViewArea")));
}

// Every part the scene looks up is in its symbol: a renamed child in the library is named here.
TEST_F(SceneTest, TheSceneFindsEveryPartItLooksUp) {
    auto s = enter(pastTutorial);
    ASSERT_TRUE(s);
    // The record covers the whole library, so only entries that start with the scene's own symbol
    // count; rfind with position 0 is a prefix test.
    for (const auto& miss : h.runtime().library().missingParts())
        EXPECT_NE(miss.rfind("MainScene", 0), 0u) << miss;
    // A missing one is reported with the scene's symbol.
    EXPECT_FALSE(s->part("main_footer/no_such_part"));
    EXPECT_TRUE(h.runtime().library().missingParts().count("MainScene: main_footer/no_such_part"));
}

TEST_F(SceneTest, TheMissionsAndHelpButtonsFollowProgress) {
    struct Case {
        int town, area, ed;
        bool missions, help;
    };
    // The rows sit on both sides of each threshold: help appears from 1-40, missions from 2-11.
    // 3-1 shows that a later town counts as further on despite its low area, and 1-1 with ed set
    // shows both buttons regardless of place.
    const Case cases[] = {
        {1, 39, 0, false, false}, {1, 40, 0, false, true}, {2, 10, 0, false, true},
        {2, 11, 0, true, true},   {3, 1, 0, true, true},   {1, 1, 1, true, true},
    };
    for (const auto& c : cases) {
        // The state is shared by all rows, so it is set up afresh before each scene is built.
        pastTutorial(pro());
        pro().selectFieldKey = c.town;
        pro().selectAreaKey = c.area;
        pro().ed = c.ed;
        pro().edViewFlg = 1;
        pro().edLoopCount = 2;
        MainScene s(h.main().context);
        EXPECT_EQ(s.main_button_jisseki->visible(), c.missions) << c.town << "-" << c.area << " ed " << c.ed;
        EXPECT_EQ(s.main_button_help->visible(), c.help) << c.town << "-" << c.area << " ed " << c.ed;
        s._delete();
    }
}

TEST_F(SceneTest, EnteringFromTheTitlePaysTheIdleEarningsATownChangeDoesNot) {
    enter(pastTutorial);
    h.window().fire(plat::WindowEvent::Deactivate);  // stores the pause time
    // 600000 is ten minutes in milliseconds, the time away that the next entry pays for.
    h.restart(600000);
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(pro().houchiPopOpenFlg, 0);
    // A town change builds the scene without the title's mark: nothing is paid.
    {
        // Built before the real entry on purpose: the earnings are still due here, so a wrong
        // payment would show, and the entry below proves they were not lost.
        MainScene townChange;
        EXPECT_EQ(pro().houchiPopOpenFlg, 0);
        townChange._delete();
    }
    auto s = enter();
    EXPECT_EQ(pro().getTitleSceneToMainScene(), 0) << "the title's mark is used up by the entry";
    EXPECT_GT(pro().houchiMoney, 0);
    EXPECT_TRUE(s->isOpen(PopField::houchiBonusPop)) << "shown once the screen is calm";
}

TEST_F(SceneTest, APauseSavesThroughTheStoreAndTheReturnPaysTheTimeAway) {
    auto s = enter(pastTutorial);
    pro().money = 1234;
    // A small positive value, so that only the time away can bring it to 0 or below: no frame is
    // stepped before the check.
    pro().takaraInterval = 100;
    h.window().fire(plat::WindowEvent::Deactivate);
    EXPECT_EQ(h.storedValue("money"), std::optional<std::string>("1234"));
    EXPECT_TRUE(h.storedValue("chudanTimeMoney"));
    h.clock().advance(600000);
    h.window().fire(plat::WindowEvent::Activate);
    // back() on an empty list is undefined, so this has to stop the test first.
    ASSERT_FALSE(s->record().calls().empty());
    EXPECT_EQ(s->record().calls().back(), "_active");
    EXPECT_LE(pro().takaraInterval, 0) << "the chest timer ran through the ten minutes away";
    EXPECT_GT(pro().houchiMoney, 0);
    // The return only sets the flag; the popup itself opens in the steps that follow.
    EXPECT_EQ(pro().houchiPopOpenFlg, 1);
    h.step(2);
    EXPECT_TRUE(s->isOpen(PopField::houchiBonusPop)) << "the idle bonus opens once the screen is calm";
}

}  // namespace mofu::test

namespace mofu::test {

TEST_F(SceneTest, FooterAndHeaderButtonsOpenTheirPopupsAndTheCloseButtonsCloseThem) {
    auto s = enter(pastTutorial);
    ASSERT_TRUE(h.tap("MainScene/main_footer/main_button_mother"));
    h.step();
    ASSERT_TRUE(s->isOpen(PopField::kyoukaNiwatoriPop));
    EXPECT_EQ(s->tutoKyoukaStat, 3);
    // The upgrade panel is closed by a button in the footer, while the menu below has a close
    // button of its own.
    ASSERT_TRUE(h.tap("MainScene/main_footer/main_button_batsu"));
    h.step(2);
    EXPECT_FALSE(s->isOpen(PopField::kyoukaNiwatoriPop));
    EXPECT_TRUE(s->summonButton->visible());

    ASSERT_TRUE(h.tap("MainScene/main_header/main_button_settei"));
    h.step(10);
    ASSERT_TRUE(s->isOpen(PopField::menuPop));
    ASSERT_TRUE(h.tap("MainScene/MenuPop/_mc/closeBtn"));
    h.step(10);
    EXPECT_FALSE(s->isOpen(PopField::menuPop));
}

}  // namespace mofu::test
