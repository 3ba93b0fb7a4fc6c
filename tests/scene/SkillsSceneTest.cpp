/*
 * Runs the skills, the fever and the cut-ins of the main scene frame by frame and pins how many
 * frames their phases take. The fixture enters the scene with a game past the tutorial that owns
 * the skills; tests then call the scene's routes or set flags on the game state, step the harness
 * and read the outcome from the state, the popups and the scene's pointers. framesUntil does the
 * counting and goes on from wherever the last wait stopped, so the order of waits inside a test is
 * part of its numbers.
 */
#include "scene/SceneFixture.h"

#include "field/CutinMC.h"
#include "field/FeverBannerMC.h"
#include "field/FieldMC.h"
#include "field/SkillButtonMC.h"
#include "field/SkillCutinMC.h"
#include "field/SkillHiyoko.h"
#include "field/SkillPops.h"
#include "runtime/Bitmap.h"

namespace mofu::test {
namespace {

struct SkillScene : SceneTest {
    std::shared_ptr<MainScene> s;
    void SetUp() override {
        s = enter([](Pro& p) {
            pastTutorial(p);
            p.tutoRichFlg = 1;
            for (int i = 1; i <= Pro::SKILL_MAX; ++i) p.getSkillStats[static_cast<size_t>(i)] = 1;
        });
        ASSERT_TRUE(s);
    }
    // Frames until the condition holds, or -1 past the limit.
    int framesUntil(const std::function<bool()>& done, int limit) {
        // The step comes before the check, so the result is never 0: a condition that already
        // holds gives 1, and with a limit of 60 the last look is after the 60th step.
        for (int n = 1; n <= limit; ++n) {
            h.step();
            if (done()) return n;
        }
        return -1;
    }
    // Works with no help open as well: the wait then costs one frame. Its result is dropped, so a
    // help still open after 100 frames shows up in the checks that follow.
    void closeHelp() {
        if (auto help = s->popup(PopField::setteiHelpPop)) help->closePop();
        framesUntil([this] { return !s->isOpen(PopField::setteiHelpPop); }, 100);
    }
    // The fever with its curtain open, as the curtain leaves it when it starts the banner.
    void startFever() {
        pro().kanemochiFlg = true;
        pro().kanemochiOpenFlg = true;
        s->fever_start->start();
    }
    int chicks() {
        auto f = s->battleField();
        int n = 0;
        for (const auto& c : f->skillHiyokoVec) n += c != nullptr;
        return n;
    }
};

TEST_F(SkillScene, TheFeverRunsFromTheStartBannerThroughFifteenSecondsToItsResult) {
    startFever();
    EXPECT_EQ(framesUntil([this] { return pro().kanemochiStartFlg; }, 200), 96);
    // Counts on from the frame where the start flag came up. With the fifteen seconds of the
    // test's name that is 24 * 15 - 1 = 359 steps, inside the limit of 480.
    const int countdown = framesUntil([this] { return s->fever_finish->visible(); }, 24 * 20);
    EXPECT_EQ(countdown, 24 * Pro::TIME_LIMIT - 1) << "the clock counts from the banner's own frame";
    EXPECT_EQ(s->passedTime, Pro::TIME_LIMIT);
    EXPECT_TRUE(pro().kanemochiFlg) << "the fever lasts until the finish banner ends";
    EXPECT_EQ(framesUntil([this] { return !pro().kanemochiFlg; }, 100), 23);
    EXPECT_FALSE(pro().kanemochiStartFlg);
    EXPECT_TRUE(s->isOpen(PopField::kanemochiKekkaPop));
}

TEST_F(SkillScene, WithHelpOpenDuringItsBannersAndCountdownTheFeverStillEndsAfterFifteenSecondsOfItsClock) {
    startFever();
    // Stops inside the banner, which takes 96 frames undisturbed. The 100 frames under the help
    // would carry it to 150, so a start flag still false shows that it was held.
    h.step(50);
    s->navigation().openSetteiHelpPop();
    h.step(100);
    EXPECT_FALSE(pro().kanemochiStartFlg) << "the banner stands with the help";
    closeHelp();
    ASSERT_GT(framesUntil([this] { return pro().kanemochiStartFlg; }, 200), 0);
    h.step(24 * 5);
    const int before = s->passedTime;
    s->navigation().openSetteiHelpPop();
    h.step(24 * 30);
    EXPECT_EQ(s->passedTime, before) << "the fever clock stands";
    EXPECT_TRUE(pro().kanemochiFlg);
    closeHelp();
    ASSERT_GT(framesUntil([this] { return s->fever_finish->visible(); }, 24 * 20), 0);
    EXPECT_EQ(s->passedTime, Pro::TIME_LIMIT);
    // Help opened again as the finish banner plays: it ends all the same, once the help has closed.
    h.step(5);
    // The finish banner takes 23 frames undisturbed; 5 have run, and 100 more under the help must
    // not end it.
    s->navigation().openSetteiHelpPop();
    h.step(100);
    EXPECT_TRUE(pro().kanemochiFlg);
    closeHelp();
    EXPECT_GT(framesUntil([this] { return !pro().kanemochiFlg; }, 100), 0);
    h.step(2);
    EXPECT_TRUE(s->isOpen(PopField::kanemochiKekkaPop));
}

TEST_F(SkillScene, TheSquadLaunchesOnTheTwentyFifthFrameAfterUseEvenUnderABlockingPopup) {
    s->openNewsPop();
    h.step();
    ASSERT_FALSE(s->checkGameSinkou());
    s->skills().useSkill(Pro::SKILL_HIYOKO);
    EXPECT_TRUE(s->skillCutin);
    EXPECT_EQ(pro().skillIntervalStat[1], 1);
    // The wait ends with the first chick, and the count right after it is already the full squad,
    // so all of them appear on the same frame.
    EXPECT_EQ(framesUntil([this] { return chicks() > 0; }, 60), 25);
    EXPECT_EQ(chicks(), Pro::SKILL_HIYOKO_MAX);
}

TEST_F(SkillScene, ASkillTapOpensItsPopupByStateAndTheUseFiresItsCutinThatEndsByItself) {
    s->skillButtonVec[4]->lockFlg = true;
    s->skills().onSkillButton(4);
    EXPECT_TRUE(s->isOpen(PopField::skillUngetPop)) << "a locked skill explains itself";
    EXPECT_FALSE(s->isOpen(PopField::skillUsePop));

    s->skills().onSkillButton(Pro::SKILL_MONEY);
    auto use = s->popupAs<SkillUsePop>(PopField::skillUsePop);
    ASSERT_TRUE(use);
    EXPECT_EQ(use->mode, SkillUsePop::MODE_READY);
    h.step(10);
    // Stands in for a tap on the use button; the popup acts on the flag in its next frame, hence
    // the step before the checks.
    use->buttonFlg = SkillUsePop::BTN_FLG_USE;
    h.step();
    EXPECT_EQ(pro().skillIntervalStat[3], 1);
    ASSERT_TRUE(s->skillCutin);
    EXPECT_EQ(s->skillCutin->skillNo, Pro::SKILL_MONEY);
    EXPECT_GT(framesUntil([this] { return !s->skillCutin; }, 60), 0) << "the banner ends on its own";

    h.step(20);
    s->skills().onSkillButton(Pro::SKILL_MONEY);
    use = s->popupAs<SkillUsePop>(PopField::skillUsePop);
    ASSERT_TRUE(use);
    EXPECT_EQ(use->mode, SkillUsePop::MODE_ACTIVE);
    const int left = pro().skillInterval[3];
    h.step(24 * 3);
    EXPECT_EQ(pro().skillInterval[3], left) << "the use popup holds every countdown";
}

TEST_F(SkillScene, TapsAreIgnoredDuringACaptureAndWhileAOneSkillCutinPlays) {
    pro().cageOpenFlg = true;
    s->skills().onSkillButton(Pro::SKILL_MONEY);
    s->skills().onSkillAllButton();
    EXPECT_FALSE(s->isOpen(PopField::skillUsePop));
    EXPECT_FALSE(s->skillCutinAll);
    pro().cageOpenFlg = false;
    // No frame runs between this use and the tap, so the cut-in is still playing when the tap
    // comes.
    s->skills().useSkill(Pro::SKILL_BIG);
    s->skills().onSkillButton(Pro::SKILL_MONEY);
    EXPECT_FALSE(s->isOpen(PopField::skillUsePop));
}

TEST_F(SkillScene, TheUseAllButtonStartsEveryOwnedSkillAndTheSquad) {
    // Leaves skills 1 and 2 owned, which is why the use counter below rises by exactly 2 and skill
    // 3 stays unstarted.
    for (int i = 3; i <= Pro::SKILL_MAX; ++i) pro().getSkillStats[static_cast<size_t>(i)] = 0;
    const int uses = pro().mokuhyouSkillCount;
    s->skills().onSkillAllButton();
    ASSERT_TRUE(s->skillCutinAll);
    auto irust = s->skillCutinAll->getChild<rt::MovieClip>(SkillCutinBase::IRUST);
    EXPECT_TRUE(irust->getChildByName("skill_2")->visible());
    EXPECT_FALSE(irust->getChildByName("skill_3")->visible());
    EXPECT_EQ(pro().skillIntervalStat[1], 1);
    EXPECT_EQ(pro().skillIntervalStat[2], 1);
    EXPECT_EQ(pro().skillIntervalStat[3], 0);
    EXPECT_EQ(pro().mokuhyouSkillCount, uses + 2);
    EXPECT_TRUE(s->skillHiyokoFlg);
    s->skills().onSkillAllButton();  // refused while its cut-in plays
    EXPECT_EQ(pro().mokuhyouSkillCount, uses + 2);
    h.step(24 * 3);
    EXPECT_EQ(s->skillButtonVec[1]->time_text->text(), SkillButtonMC::timeText(pro().skillInterval[1]));
    EXPECT_FALSE(s->skillCutinAll);
}

// The field and the overlays the scene holds work on the scene's game: their sounds reach its sound output
// and their pictures come from its picture cache.
TEST_F(SkillScene, TheFieldAndTheOverlaysPlayAndDrawThroughTheScenesGame) {
    struct Case {
        const char* what;
        std::function<void()> start;
        const char* sound;
    };
    // Lambdas keep each effect from starting before its turn in the loop. The cases share one
    // scene, and the checks after the loop rely on the second one.
    const Case cases[] = {
        {"a summon", [this] { s->fieldMC->niwatoriCreate(); }, "SE_mother_tap"},
        {"a skill's banner", [this] { s->skills().useSkill(Pro::SKILL_MONEY); }, "SE_shakiiiin"},
        {"a boss cut-in", [this] { s->cutin->startShutugenCutin(s); }, "SE_cutin"},
        {"the fever banner", [this] { startFever(); }, "SE_gong"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this a sound left by an earlier case could satisfy the check.
        h.sound().clearRecord();
        c.start();
        h.step(10);
        const auto played = h.sound().playedNames();
        EXPECT_NE(std::find(played.begin(), played.end(), c.sound), played.end());
    }
    // This is the banner from the second case, which has to be up still after three rounds of 10
    // frames, 30 in all.
    ASSERT_TRUE(s->skillCutin);
    auto title = s->skillCutin->getChild<rt::MovieClip>(SkillCutinBase::TITLE);
    ASSERT_TRUE(title && title->numChildren() > 0);
    auto picture = std::dynamic_pointer_cast<rt::Bitmap>(title->getChildAt(0));
    EXPECT_TRUE(picture && picture->bitmapData()) << "the banner's title comes from the game's pictures";
}

TEST_F(SkillScene, ABossAreaPlaysItsCutinOnceAndANewsAreaOpensTheReport) {
    pro().selectAreaKey = 10;
    pro().bossShutugenFlg = false;
    h.step();
    EXPECT_EQ(s->cutin->stat, 1);
    EXPECT_EQ(s->cutin->cutinStatus, CutinMC::SHUTUGEN_CUTIN);
    EXPECT_GT(framesUntil([this] { return s->cutin->stat == 0; }, 100), 0);
    EXPECT_FALSE(s->cutin->visible());
    // The area key has not changed, so ten more frames must leave stat at 0: the cut-in belongs to
    // the arrival, not to standing in the area.
    h.step(10);
    EXPECT_EQ(s->cutin->stat, 0) << "once per arrival";

    pro().selectAreaKey = 27;  // town 1's news
    h.step();
    EXPECT_EQ(s->cutin->cutinStatus, CutinMC::NEWS_CUTIN);
    EXPECT_GT(framesUntil([this] { return s->isOpen(PopField::newsPop); }, 100), 0);
}

}  // namespace
}  // namespace mofu::test
