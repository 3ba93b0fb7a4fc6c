/*
 * Runs a whole scene frame by frame to pin down how popups, the battle and the tutorial stage take
 * turns. Tests build a scene through the fixture, open popups through the scene or its parts, then
 * advance frames and read the popup slots, the scene's counters and the state behind pro().
 * Opening a popup fills its slot at once, whereas closing takes several frames and the slot is
 * cleared at teardown, so many checks depend on the number of steps. Where order matters, the
 * field and RecordingPop write into one shared trace.
 */
#include "scene/SceneFixture.h"

#include "Pop/StandInPop.h"
#include "Pop/navigation/MenuPop.h"
#include "Pop/navigation/SetteiHelpPop.h"
#include "Pop/navigation/WorldMapPop.h"
#include "Pop/rewards/HouchiBonusPop.h"
#include "Pop/rewards/KanemochiPops.h"
#include "Pop/rewards/NoAdPop.h"
#include "Pop/navigation/ReviewPop.h"
#include "Pop/navigation/SharePop.h"
#include "Pop/navigation/ZukanPop.h"
#include "Pop/upgrade/UpgradePops.h"
#include "field/SkillPops.h"
#include "story/KaiwaBoxPop.h"
#include "support/DialoguePlayer.h"

namespace mofu::test {
namespace {

// A popup that records its steps into the trace.
class RecordingPop : public StandInPop {
public:
    explicit RecordingPop(GameContextPtr context) : StandInPop(std::move(context), "ZissekiPop") {}
    // play_loop() writes through this pointer without a check, so the trace has to be in place
    // before the popup gets its first step.
    void startPop(std::shared_ptr<Trace> t) {
        trace = std::move(t);
        BasePop::startPop();
    }
    void play_loop() override {
        trace->push_back("pop.play_loop");
        BasePop::play_loop();
    }
    std::shared_ptr<Trace> trace;
};

int countOf(const Trace& t, const std::string& s) { return static_cast<int>(std::count(t.begin(), t.end(), s)); }

}  // namespace

TEST_F(SceneTest, OneFrameRunsTheBattleThenThePopupsThenTheTickTheSquadAndTheGauge) {
    std::shared_ptr<RecordingField> field;
    auto s = watchedScene(&field);
    // The battle step opens a popup: the driver of the same frame steps it first.
    int keikaAtBattle = -1, gaugeAtBattle = -1;
    // Both counters are copied inside the battle step, before the same frame's tick and gauge move
    // them. If the hook did not run, the starting values of -1 would fail the checks for 10 and 3.
    field->onStep = [&] {
        keikaAtBattle = s->keikaFrame;
        gaugeAtBattle = s->slowAtackCnt;
        s->openPop<RecordingPop>(PopField::zissekiPop, trace);
        field->onStep = nullptr;
    };
    s->keikaFrame = 10;
    s->slowAtackCnt = 3;
    s->skillHiyokoFlg = true;
    // From 24, a single frame is enough to reach skillHiyokoCreate and clear the flag, which puts
    // the squad's turn into this frame's trace.
    s->skillHiyokoCount = 24;
    trace->clear();
    s->play_loop();

    EXPECT_EQ(*trace, (Trace{"field.play_loop", "pop.play_loop", "field.skillHiyokoCreate"}));
    EXPECT_EQ(keikaAtBattle, 10);
    EXPECT_EQ(s->keikaFrame, 11) << "the second's count runs after the HUD and popup steps";
    EXPECT_EQ(gaugeAtBattle, 3);
    EXPECT_EQ(s->slowAtackCnt, 4) << "the gauge moves after the battle";
    EXPECT_FALSE(s->skillHiyokoFlg);
}

TEST_F(SceneTest, TheGaugeFlagOfOneFrameSummonsInTheNextFrameHudStep) {
    std::shared_ptr<RecordingField> field;
    auto s = watchedScene(&field);
    // One step short of full. The first frame's gauge step fills it and raises the flag after that
    // frame's HUD step has passed, so the summon waits for the second frame.
    s->slowAtackCnt = s->slow_attack_cnt_max - 1;
    trace->clear();
    s->play_loop();
    EXPECT_EQ(s->buttonFlg, MainScene::BUTTON_FLG_SLOW_SUMMON);
    EXPECT_EQ(countOf(*trace, "field.niwatoriCreate"), 0);
    s->play_loop();
    EXPECT_EQ(countOf(*trace, "field.niwatoriCreate"), 1);
    EXPECT_EQ(s->slowAtackCnt, 1) << "emptied by the summon, then one step of the gauge";
}

TEST_F(SceneTest, AFinishedPopupHoldsTheBattleOneMoreFrameUntilItsTeardown) {
    std::shared_ptr<RecordingField> field;
    auto s = watchedScene(&field);
    h.step();
    s->navigation().openMenuPop();
    auto menu = s->popup(PopField::menuPop);
    h.step(12);
    menu->closePop();
    int finishedIn = -1;
    std::vector<int> battle;  // field steps per frame
    // finishedIn counts from 1 and the vector from 0: if the popup finishes in frame 5, entries 4,
    // 5 and 6 are frames N, N+1 and N+2. The loop therefore has to go on for two frames after the
    // finish.
    for (int frame = 1; frame <= 12; ++frame) {
        const int before = field->steps();
        h.step();
        battle.push_back(field->steps() - before);
        if (finishedIn < 0 && menu->stat == 0) finishedIn = frame;
    }
    ASSERT_GT(finishedIn, 0);
    EXPECT_EQ(battle[finishedIn - 1], 0) << "frame N: the popup reaches its last frame";
    EXPECT_EQ(battle[finishedIn], 0) << "frame N+1: its field is still set while the gate runs";
    EXPECT_EQ(battle[finishedIn + 1], 1) << "frame N+2: the battle runs again";
    EXPECT_FALSE(s->isOpen(PopField::menuPop));
    // The test's own pointer keeps the popup alive after its slot is cleared, so its removal from
    // the scene can be checked as well.
    EXPECT_EQ(menu->parent(), nullptr);
}

TEST_F(SceneTest, AnOpenerCalledTwiceLeavesOnePopup) {
    auto s = watchedScene();
    s->navigation().openMenuPop();
    auto first = s->popup(PopField::menuPop);
    s->navigation().openMenuPop();
    s->rewards().openHouchiBonusPop();
    s->rewards().openHouchiBonusPop();
    EXPECT_EQ(s->popup(PopField::menuPop), first);
    int menus = 0, bonuses = 0;
    // The slot can name one popup only, so a duplicate would show up just here, among the scene's
    // children. Each cast adds 1 for a match and 0 otherwise.
    for (const auto& c : s->children()) {
        menus += std::dynamic_pointer_cast<MenuPop>(c) != nullptr;
        bonuses += std::dynamic_pointer_cast<HouchiBonusPop>(c) != nullptr;
    }
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(bonuses, 1);
}

TEST_F(SceneTest, PopupsLieBelowTheirLayerInOpeningOrderAndTheLayersStackAsTheScreenNeeds) {
    auto s = watchedScene();
    s->navigation().openMenuPop();
    s->rewards().openZissekiPop();
    s->navigation().openSetteiHelpPop();
    s->openKaiwaBoxPop(Pro::STORY_KEY_OP2);
    auto at = [&](const std::shared_ptr<rt::DisplayObject>& o) { return s->getChildIndex(o); };
    auto layer = [&](SceneLayer l) { return at(s->getChildByName(layerName(l))); };
    const int menu = at(s->popup(PopField::menuPop)), missions = at(s->popup(PopField::zissekiPop));
    EXPECT_LT(menu, missions);
    // A popup goes in directly below its layer's marker. The missions popup, opened second, takes
    // that place and leaves the menu further down.
    EXPECT_EQ(missions, layer(SceneLayer::pop_dummy) - 1);
    EXPECT_LT(at(s->popup(PopField::kaiwaBoxPop)), menu) << "ordinary popups lie above the dialogue";
    EXPECT_GT(at(s->popup(PopField::setteiHelpPop)), missions) << "help lies above ordinary popups";
    EXPECT_LT(layer(SceneLayer::pop_footer_dummy), layer(SceneLayer::pop_dummy));
    EXPECT_GT(layer(SceneLayer::pop_share_dummy), layer(SceneLayer::pop_rectan_dummy));
    EXPECT_GT(layer(SceneLayer::pop_share_dummy), layer(SceneLayer::pop_dummy));
}

TEST_F(SceneTest, ASecondCloseTapIsNeverActedOn) {
    auto s = enter([](Pro& p) {
        pastTutorial(p);
        p.selectFieldKey = 2;
        p.selectAreaKey = 80;
    });
    s->navigation().openNextAreaPop();
    auto pop = s->popup(PopField::nextAreaPop);
    ASSERT_TRUE(pop);
    while (pop->currentFrame() < NextAreaPop::CLOSE_ENABLED_FRAME) h.step();
    h.step();
    ASSERT_TRUE(h.tap("MainScene/NextAreaPop/closeBtn"));
    h.step();
    EXPECT_TRUE(pop->closing());
    EXPECT_EQ(pro().selectFieldKey, 3);
    // A second tap while it closes, and a flag the popup would set itself, go nowhere.
    h.tap("MainScene/NextAreaPop/closeBtn");
    // Writing the flag directly goes past the hit test, so it is the closing popup itself that
    // must ignore it.
    pop->buttonFlg = BasePop::BTN_FLG_CLOSE;
    h.step(2);
    EXPECT_EQ(pro().selectFieldKey, 3) << "the town advanced once";
    EXPECT_TRUE(s->isOpen(PopField::worldMapPop));
}

TEST_F(SceneTest, TheBattleGateHasThreeExceptions) {
    auto s = watchedScene();
    // The dialogue holds the battle except at tutorial stage 2.
    s->openKaiwaBoxPop(Pro::STORY_KEY_OP2);
    for (const auto& [stage, runs] : std::vector<std::pair<int, bool>>{{2, true}, {3, false}, {999, false}}) {
        pro().tutoStat = stage;
        EXPECT_EQ(s->checkGameSinkou(), runs) << "tutorial stage " << stage;
    }
    // Setting stat to 0 marks the dialogue as finished without playing its text; the following
    // steps then clear the slot.
    s->popup(PopField::kaiwaBoxPop)->stat = 0;
    h.step(2);
    ASSERT_FALSE(s->isOpen(PopField::kaiwaBoxPop));
    EXPECT_TRUE(s->checkGameSinkou());

    // The fever result lets the battle run in its first 19 frames.
    s->openKanemochiKekkaPop();
    auto kekka = s->popup(PopField::kanemochiKekkaPop);
    for (const auto& [frame, runs] : std::vector<std::pair<int, bool>>{{2, true}, {19, true}, {20, false}, {144, false}}) {
        kekka->gotoAndStop(frame);
        EXPECT_EQ(s->checkGameSinkou(), runs) << "frame " << frame;
    }
    kekka->closePop();
    h.step(25);
    ASSERT_FALSE(s->isOpen(PopField::kanemochiKekkaPop));

    // The egg popup holds it while its openFlg is set, not for its closing animation.
    s->upgrade().openNewEggPop(3);
    EXPECT_FALSE(s->checkGameSinkou());
    s->popup(PopField::newEggPop)->closePop();
    EXPECT_TRUE(s->isOpen(PopField::newEggPop));
    EXPECT_TRUE(s->checkGameSinkou());
    EXPECT_TRUE(s->skillTimersPausedByPopup()) << "the skill timers still wait for it";
}

TEST_F(SceneTest, TheIdleBonusWaitsForTheListedPopupsAndOpensOnce) {
    auto s = watchedScene();
    pro().houchiPopOpenFlg = 1;
    s->rewards().openZissekiPop();
    h.step(3);
    EXPECT_FALSE(s->isOpen(PopField::houchiBonusPop));
    // The request stays at 1 while the missions popup is open, so it is not lost and is served
    // after that popup has gone. Opening the bonus sets it to 0, which uses the request up.
    EXPECT_EQ(pro().houchiPopOpenFlg, 1);
    s->popup(PopField::zissekiPop)->closePop();
    h.step(12);
    EXPECT_TRUE(s->isOpen(PopField::houchiBonusPop));
    EXPECT_EQ(pro().houchiPopOpenFlg, 0);
}

TEST_F(SceneTest, ClosingADialogueRaisesTheTutorialStageAtItsTeardown) {
    auto s = watchedScene();
    pro().tutoStat = 1;
    bool ended = false;
    s->story().openKaiwaBoxPop(Pro::STORY_KEY_OP, [&] { ended = true; });
    DialoguePlayer player(h, *s);
    // At most 7200 frames, so a dialogue that never ends fails the check below instead of hanging
    // the test.
    for (int frame = 0; frame < 24 * 300 && !ended; ++frame) {
        player.act();
        h.step();
    }
    EXPECT_TRUE(ended);
    EXPECT_TRUE(s->isOpen(PopField::kaiwaBoxPop)) << "the end function runs while the dialogue is still on screen";
    EXPECT_EQ(pro().tutoStat, 1);
    h.step(10);
    EXPECT_FALSE(s->isOpen(PopField::kaiwaBoxPop));
    EXPECT_EQ(pro().tutoStat, 2);
    EXPECT_TRUE(pro().tutoStopFlg);
}

}  // namespace mofu::test

namespace mofu::test {

TEST_F(SceneTest, TheSkillUnlockEndsItselfAndLeadsToTheNewSkillThenTheFirstSkillStory) {
    auto s = watchedScene();
    pro().getSkillStats[1] = 1;
    s->openSkillOpenPop(1);
    EXPECT_FALSE(s->checkGameSinkou());
    h.step(24 * 3);
    EXPECT_TRUE(s->isOpen(PopField::skillOpnePop)) << "shown for more than three seconds";
    // Up to 12 more frames after the 72 already run, so the popup has to be gone by frame 84. The
    // loop stops as soon as it is, to look at the next popup early.
    for (int i = 0; i < 12 && s->isOpen(PopField::skillOpnePop); ++i) h.step();
    ASSERT_FALSE(s->isOpen(PopField::skillOpnePop));
    auto fresh = s->popupAs<NewSkillPop>(PopField::newSkillPop);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->skillNo, 1);
    h.step(10);
    fresh->buttonFlg = BasePop::BTN_FLG_CLOSE;
    h.step();
    auto box = s->popupAs<KaiwaBoxPop>(PopField::kaiwaBoxPop);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->scenarioKey, Pro::STORY_KEY_FIRST_SKILL);
}

TEST_F(SceneTest, TheMenuOpensItsFollowUpsInTheSameFrame) {
    auto s = watchedScene();
    s->navigation().openMenuPop();
    h.step(10);
    auto menu = s->popup(PopField::menuPop);
    // One flag per frame, and the follow-ups are not closed in between, so all three must be able
    // to stand open over the menu together.
    for (int flag : {MenuPop::BTN_FLG_LINE, MenuPop::BTN_FLG_SHARE, MenuPop::BTN_FLG_HELP}) {
        menu->buttonFlg = flag;
        h.step();
    }
    auto share = s->popupAs<SharePop>(PopField::sharePop);
    ASSERT_TRUE(share);
    EXPECT_EQ(share->shareMode, SharePop::SHARE_TAG_MENU);
    EXPECT_TRUE(s->isOpen(PopField::linePop));
    EXPECT_TRUE(s->isOpen(PopField::setteiHelpPop));
    EXPECT_TRUE(s->isOpen(PopField::menuPop)) << "the menu stays";
}

}  // namespace mofu::test

namespace mofu::test {

// The opening is opened while the scene builds itself; it still reaches its scene for the naming.
TEST_F(SceneTest, TheOpeningOfANewGameNamesTheHenAndMovesTheTutorialOn) {
    // Without a setup function the scene starts from a new game, so the dialogue is already open
    // when enter() returns.
    auto s = enter();
    ASSERT_TRUE(s->isOpen(PopField::kaiwaBoxPop));
    DialoguePlayer player(h, *s);
    bool named = false;
    for (int frame = 0; frame < 24 * 300 && s->isOpen(PopField::kaiwaBoxPop); ++frame) {
        // The naming popup comes and goes inside this loop, so it has to be noted as it happens;
        // the state at the end would no longer show it.
        named = named || s->isOpen(PopField::opNamePop);
        player.act();
        h.step();
    }
    EXPECT_TRUE(named);
    EXPECT_EQ(pro().playerName, "ピヨ");
    EXPECT_EQ(pro().tutoStat, 2);
}

}  // namespace mofu::test
