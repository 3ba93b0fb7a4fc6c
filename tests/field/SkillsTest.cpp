/*
 * Plays the field's overlays and skill buttons against a fake scene and checks the flags and
 * counters they leave in the shared pro object. Banners and cut-ins sit on the stage and are
 * polled on every runtime tick, so their lengths are counted in ticks. Skill buttons are stepped
 * by direct play_loop calls, 24 to a second. The fake scene answers the overlays' questions from
 * two switches and logs what they ask it to open.
 */
#include <algorithm>
#include <functional>

#include "field/BurstMC.h"
#include "field/CutinMC.h"
#include "field/FeverBannerMC.h"
#include "field/FieldFixture.h"
#include "field/OverlayHost.h"
#include "field/SkillButtonMC.h"
#include "field/SkillCutinMC.h"
#include "field/SkillHiyoko.h"

namespace mofu::test {
namespace {

// A main scene as the overlays see it.
struct FakeOverlayHost : OverlayHost {
    // The two switches are what the const queries below return; a test flips them to put the scene
    // in that state.
    bool bossWin = false;
    bool popupHolds = false;
    // One entry per call, in order, so a popup opened twice shows as a count of 2.
    std::vector<std::string> calls;

    void openNewsPop() override { calls.push_back("news"); }
    void openKanemochiKekkaPop() override { calls.push_back("kekka"); }
    void showFeverFinger() override { calls.push_back("finger"); }
    bool isBossWinPopOpen() const override { return bossWin; }
    bool skillTimersPausedByPopup() const override { return popupHolds; }
    int count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
};

struct Overlays : FieldFixture {
    std::shared_ptr<FakeOverlayHost> scene = std::make_shared<FakeOverlayHost>();

    // The clip on the stage, polled as an enter-frame subscriber, as the main scene polls it.
    template <class T>
    std::shared_ptr<T> polled(std::function<void(T&)> poll) {
        auto clip = std::make_shared<T>();
        clip->setContext(game);
        runtime.stage().addChild(clip);
        // The handler holds a plain pointer and so does not own the clip it is subscribed on; the
        // caller and the stage do.
        T* raw = clip.get();
        rt::onEnterFrame(clip, [raw, poll] { poll(*raw); }, "poll");
        return clip;
    }
    // Ticks until the condition holds; the number of ticks, or -1 past the limit.
    int ticksUntil(const std::function<bool()>& done, int limit) {
        // The condition is first tested after a tick, so one that already holds gives 1, never 0.
        for (int n = 1; n <= limit; ++n) {
            runtime.tick();
            if (done()) return n;
        }
        return -1;
    }
};

// ---- fever banners

TEST_F(Overlays, TheStartBannersLastFrameStartsTheCountdownAndTheBannerWaitsOnFrameTwo) {
    auto banner = polled<FeverStartMC>([this](FeverStartMC& b) { b.step(*scene, false); });
    banner->start();
    // The tick count is two below the frame number, here as in the finish banner's 23 and 25.
    EXPECT_EQ(ticksUntil([this] { return pro->kanemochiStartFlg; }, 200), 96) << "seen on frame 98";
    EXPECT_FALSE(banner->visible());
    EXPECT_EQ(banner->currentFrame(), 2);
    EXPECT_FALSE(banner->isPlaying());
    EXPECT_EQ(scene->count("finger"), 1);
    EXPECT_EQ(played("SE_gong"), 1);
}

TEST_F(Overlays, TheFinishBannerEndsTheFeverAndOpensItsResultOnce) {
    // All three flags start true, so that each one found false later was cleared by the banner.
    pro->kanemochiFlg = pro->kanemochiOpenFlg = pro->kanemochiStartFlg = true;
    auto banner = polled<FeverFinishMC>([this](FeverFinishMC& b) { b.step(*scene, false); });
    banner->start();
    EXPECT_EQ(ticksUntil([this] { return !pro->kanemochiFlg; }, 100), 23) << "seen on frame 25";
    EXPECT_FALSE(pro->kanemochiOpenFlg);
    EXPECT_FALSE(pro->kanemochiStartFlg);
    // Keeps polling well past the end, where a banner that reported its end again would open a
    // second result.
    for (int i = 0; i < 40; ++i) runtime.tick();
    EXPECT_EQ(scene->count("kekka"), 1);
    EXPECT_EQ(played("SE_gong_2"), 1);
}

// A start banner whose poll counts the ends it sees; help opens after `openAfter` ticks and stays open
// for 50.
struct HeldBanner : Overlays {
    bool help = false;
    int ends = 0;
    int ticks = 0;
    std::shared_ptr<FeverStartMC> banner;

    void run(int openAfter) {
        banner = polled<FeverStartMC>([this](FeverStartMC& b) {
            // The flag stays true once set, so a second end could not be told from the first. It
            // is cleared before the step, counted if the step sets it, then put back: with the
            // flag already true, a step without an end adds 0 and leaves it true.
            const bool before = pro->kanemochiStartFlg;
            pro->kanemochiStartFlg = false;
            b.step(*scene, help);
            ends += pro->kanemochiStartFlg;
            pro->kanemochiStartFlg = before || pro->kanemochiStartFlg;
        });
        banner->start();
        auto tick = [this] {
            runtime.tick();
            ++ticks;
            // Keeps only the first tick at which the flag is seen; 0 stands for not yet.
            if (pro->kanemochiStartFlg && countdownAt == 0) countdownAt = ticks;
        };
        for (int i = 0; i < openAfter; ++i) tick();
        help = true;
        // The first tick under help runs before the frame is noted, so heldOn is the frame the
        // banner is held on. The 49 that follow make up the 50.
        tick();
        heldOn = banner->currentFrame();
        for (int i = 0; i < 49; ++i) tick();
        heldStill = banner->currentFrame() == heldOn;
        help = false;
        // Long enough for the rest of the banner and a whole replay: after 10 free ticks, 86
        // remain and another run takes 96, 182 in all.
        for (int i = 0; i < 200; ++i) tick();
    }
    int countdownAt = 0;
    int heldOn = 0;
    bool heldStill = false;
};

TEST_F(HeldBanner, AHelpPageHoldsTheStartBannerWithTheFeverClock) {
    run(10);
    EXPECT_TRUE(heldStill);
    // Traced: 10 ticks before the help, 50 held, 86 after it, 146 together.
    EXPECT_EQ(countdownAt, 96 + 50) << "the banner lost exactly the ticks the help was open";
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(scene->count("finger"), 1);
    EXPECT_EQ(banner->currentFrame(), 2);
    EXPECT_FALSE(banner->isPlaying());
}

TEST_F(HeldBanner, AnEndReachedAsTheHelpOpensIsTakenAndTheBannerDoesNotPlayAgain) {
    run(95);  // the help opens as the banner reaches its last frame
    // Tick 96 is the first with help open, yet the end counts there and is not put off to tick
    // 146.
    EXPECT_EQ(countdownAt, 96);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(scene->count("finger"), 1);
    EXPECT_EQ(banner->currentFrame(), 2);
    EXPECT_FALSE(banner->isPlaying());
}

// ---- cut-ins and bursts

TEST_F(Overlays, ANewsCutinOpensTheReportAtItsEndAndPlaysOncePerLatch) {
    auto cutin = polled<CutinMC>([](CutinMC& c) {
        if (c.stat > 0) c.play_loop();
    });
    cutin->startNewsCutin(scene);
    EXPECT_EQ(cutin->cutinStatus, CutinMC::NEWS_CUTIN);
    EXPECT_EQ(ticksUntil([&] { return cutin->stat == 0; }, 100), 58);
    EXPECT_FALSE(cutin->visible());
    EXPECT_EQ(scene->count("news"), 1);
    // Same kind of cut-in on the same clip: the second start must leave stat at 0. The boss cut-in
    // below still starts, so the news latch does not block it.
    cutin->startNewsCutin(scene);
    EXPECT_EQ(cutin->stat, 0) << "the latch holds it back";
    cutin->startShutugenCutin(scene);
    EXPECT_EQ(cutin->stat, 1);
    EXPECT_TRUE(cutin->getChildByName("battle_boss_cutin_shutugen")->visible());
    EXPECT_FALSE(cutin->getChildByName("news_cutin_shutugen")->visible());
    ticksUntil([&] { return cutin->stat == 0; }, 100);
    EXPECT_EQ(scene->count("news"), 1) << "a boss cut-in opens nothing";
}

TEST_F(Overlays, TheDiamondBurstShowsItsLastIconsAndBurstsStopOnTheirLastFrame) {
    auto daiya = std::make_shared<DaiyaMC>();
    daiya->hiddenCoin(5);
    // Counts from the far end: 5 leaves only coin_5 visible. The skills cut-in works the other
    // way, where 3 shows skill_1 to skill_3.
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(daiya->getChildByName("coin_" + std::to_string(i))->visible(), i == 5);
    // The casts give the list one element type, which a braced list in a range-for needs.
    for (auto burst : {std::static_pointer_cast<BurstMC>(std::make_shared<CoinMC>()),
                       std::static_pointer_cast<BurstMC>(std::make_shared<CoinKanemchiMC>()),
                       std::static_pointer_cast<BurstMC>(daiya)}) {
        runtime.stage().addChild(burst);
        burst->gotoAndPlay(2);
        // Sixty ticks outlast the bursts, so one that looped would be found playing instead of
        // standing on its last frame.
        for (int i = 0; i < 60; ++i) runtime.tick();
        EXPECT_EQ(burst->currentFrame(), burst->totalFrames());
        EXPECT_FALSE(burst->isPlaying());
    }
}

TEST_F(Overlays, TheAllSkillsCutinShowsTheFiredSkillsAndEndsAtItsLastFrame) {
    auto cutin = polled<SkillCutinAllMC>([](SkillCutinAllMC& c) { c.play_loop(); });
    cutin->setGetAnimation(3);
    auto irust = cutin->getChild<rt::MovieClip>(SkillCutinBase::IRUST);
    // Stops the test here if the child is missing or of another type, since the loop below
    // dereferences it.
    ASSERT_TRUE(irust);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(irust->getChildByName("skill_" + std::to_string(i))->visible(), i <= 3);
    int called = 0;
    cutin->endCoolBack([&] { ++called; });
    EXPECT_EQ(ticksUntil([&] { return cutin->deleteFlg; }, 100), 34) << "built on frame 1, ends found on frame 35";
    EXPECT_EQ(called, 1);
    EXPECT_EQ(cutin->numChildren(), 0);
}

// ---- skill buttons

struct SkillButtons : Overlays {
    std::shared_ptr<SkillButtonMC> button(int no, bool owned = true) {
        // Ownership has to be in place before setOn, which decides from it whether the button is
        // locked.
        pro->getSkillStats[static_cast<size_t>(no)] = owned ? 1 : 0;
        auto b = std::make_shared<SkillButtonMC>();
        b->setContext(game);
        runtime.stage().addChild(b);
        b->setOn(no);
        return b;
    }
    void seconds(SkillButtonMC& b, int s) {
        // One play_loop call is one frame at 24 a second. The runtime does not tick, so time
        // passes only for the button handed in.
        for (int i = 0; i < 24 * s; ++i) b.play_loop(*scene);
    }
    bool shown(SkillButtonMC& b, const char* name) { return b.getChildByName(name)->visible(); }
    double turned(SkillButtonMC& b, const char* name) { return b.getChildByName(name)->rotation(); }
};

TEST(SkillTimeText, WholeMinutesAndSecondsWithoutWrappingAtTheHour) {
    struct Case {
        int seconds;
        const char* text;
    };
    // Minutes are not folded into hours, so 3600 gives 60:00, and a negative time reads as zero:
    // 599 is 9 * 60 + 59, shown as 09:59.
    for (const Case c : {Case{0, "00:00"}, Case{59, "00:59"}, Case{599, "09:59"}, Case{3599, "59:59"},
                         Case{3600, "60:00"}, Case{-3, "00:00"}})
        EXPECT_EQ(SkillButtonMC::timeText(c.seconds), c.text) << c.seconds;
}

TEST_F(SkillButtons, ASkillRunsItsEffectThenCoolsThenIsReadyWithItsSweep) {
    auto b = button(Pro::SKILL_TAMAGO);  // 20 s on, 1200 s off
    // The count is compared with its value before the start, so the test does not depend on what
    // the fixture begins with.
    const int uses = pro->mokuhyouSkillCount;
    b->setTime(Pro::SKILL_TAMAGO);
    EXPECT_EQ(pro->mokuhyouSkillCount, uses + 1) << "every start counts";
    // The phase is 1 while the effect runs, 2 while it cools and 0 when ready; skillInterval holds
    // the seconds left in it.
    EXPECT_EQ(pro->skillIntervalStat[2], 1);
    EXPECT_EQ(pro->skillInterval[2], 20);
    EXPECT_TRUE(shown(*b, "time_text"));
    EXPECT_TRUE(shown(*b, "rightMask_on"));
    seconds(*b, 5);  // a quarter: the right half has turned 90 degrees
    EXPECT_DOUBLE_EQ(turned(*b, "rightMask_on"), 90);
    EXPECT_DOUBLE_EQ(turned(*b, "leftMask_on"), 0);
    seconds(*b, 15);
    EXPECT_EQ(pro->skillIntervalStat[2], 2);
    EXPECT_EQ(pro->skillInterval[2], 1200);
    EXPECT_TRUE(shown(*b, "rightMask"));
    EXPECT_FALSE(shown(*b, "rightMask_on"));
    // Three quarters of the circle are 270 degrees: the right half turns its full 180 first, then
    // the left takes the other 90.
    seconds(*b, 900);  // three quarters of the cool-down
    EXPECT_DOUBLE_EQ(turned(*b, "rightMask"), 180);
    EXPECT_DOUBLE_EQ(turned(*b, "leftMask"), 90);
    EXPECT_DOUBLE_EQ(turned(*b, "rightMask_on"), 180) << "the idle pair";
    seconds(*b, 300);
    EXPECT_EQ(pro->skillIntervalStat[2], 0);
    EXPECT_FALSE(shown(*b, "time_text"));
    EXPECT_FALSE(shown(*b, "main_button_gacha_fukidashi"));
    EXPECT_FALSE(shown(*b, "rightMask"));
    EXPECT_EQ(pro->mokuhyouSkillCount, uses + 1) << "the cool-down is no start";
}

TEST_F(SkillButtons, TheChickSquadCoolsAtTheNextSecondAfterUse) {
    auto b = button(Pro::SKILL_HIYOKO);
    b->setTime(Pro::SKILL_HIYOKO);
    EXPECT_EQ(pro->skillIntervalStat[1], 1);
    // The active phase has no length, but it is not skipped: phase 1 lasts until the button's next
    // second boundary, 24 calls on, and then the 180 seconds of cooling begin.
    EXPECT_EQ(pro->skillInterval[1], 0);
    seconds(*b, 1);
    EXPECT_EQ(pro->skillIntervalStat[1], 2);
    EXPECT_EQ(pro->skillInterval[1], 180);
}

TEST_F(SkillButtons, TheCountdownHoldsForTheListedStatesAndAZeroPhaseStillEnds) {
    // hold switches one blocking state on or off. counterStands tells whether that state also
    // freezes the button's frame counter, or only keeps the seconds from going down.
    struct Case {
        const char* name;
        std::function<void(bool)> hold;
        bool counterStands;
    };
    const Case cases[] = {
        {"boss win", [this](bool on) { scene->bossWin = on; }, true},
        {"listed popup", [this](bool on) { scene->popupHolds = on; }, false},
        {"fever", [this](bool on) { pro->kanemochiFlg = on; }, false},
        {"next town view", [this](bool on) { pro->nextAreaViewFlg = on; }, false},
        {"fade", [this](bool on) { pro->fadeFlg = on; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = button(Pro::SKILL_MONEY);
        // Slot 3 lives in pro and outlasts the button, so each case begins from a ready skill.
        pro->skillInterval[3] = 0;
        pro->skillIntervalStat[3] = 0;
        b->setTime(Pro::SKILL_MONEY);
        c.hold(true);
        seconds(*b, 3);
        EXPECT_EQ(pro->skillInterval[3], 60) << "no second passes";
        // Zero in both kinds of case: a frozen counter never left it, and a running one has
        // wrapped after 72 calls, three full seconds.
        EXPECT_EQ(b->timeCount, c.counterStands ? 0 : 0);
        // One more call tells the two apart: the running counter moves to 1, the frozen one stays
        // at 0.
        b->play_loop(*scene);
        EXPECT_EQ(b->timeCount, c.counterStands ? 0 : 1);
        // A phase that is at 0 ends at the next second boundary even while held.
        pro->skillInterval[3] = 0;
        // Left out for a frozen counter, which reaches no second boundary while the state holds.
        if (!c.counterStands) {
            seconds(*b, 1);
            EXPECT_EQ(pro->skillIntervalStat[3], 2);
        }
        // Released before the next case, or two states would hold at once and the result could not
        // be put down to one.
        c.hold(false);
        pro->skillInterval[3] = 0;
        pro->skillIntervalStat[3] = 0;
    }
}

TEST_F(SkillButtons, ALockedSkillShowsItsLockAndNoTime) {
    auto b = button(Pro::SKILL_ENADORI, false);
    EXPECT_TRUE(b->lockFlg);
    EXPECT_TRUE(shown(*b, "main_skill_button_lock"));
    EXPECT_FALSE(shown(*b, "time_text"));
    pro->getSkillStats[5] = 1;
    // The same button is unlocked by a second setOn, which reads the ownership again.
    b->setOn(Pro::SKILL_ENADORI);
    EXPECT_FALSE(b->lockFlg);
    EXPECT_FALSE(shown(*b, "main_skill_button_lock"));
}

// ---- the chick squad's strike

TEST_F(Overlays, TheSquadsStrikeIsATwentiethOfTheEnemyTimesItsFactor) {
    struct Case {
        int town, area, ed, bossFlg, index;
        double factor;
    };
    // Where rules overlap the narrower one decides: area 30 is a multiple of both 5 and 10 and
    // gets 0.6, not 0.85. The index counts from 0, so 19 is the twentieth chick. At 0.25 a strike
    // takes an eightieth of the enemy's status value.
    const Case cases[] = {
        {3, 20, 0, 1, 0, 1},      // a boss of the first run in towns 1-4
        {5, 20, 0, 1, 0, 0.25},   // a boss in a later town
        {3, 20, 1, 1, 0, 0.25},   // a boss in endless mode
        {2, 80, 0, 2, 0, 0.25},   // the last boss
        {2, 80, 0, 2, 19, 1},     // the last chick strikes in full
        {6, 5, 0, 0, 3, 1},       // area 5
        {6, 15, 0, 0, 3, 0.85},   // a multiple of 5
        {6, 30, 0, 0, 3, 0.6},    // a multiple of 10
        {3, 30, 0, 0, 3, 1},      // towns 2-4 on the first run
        {3, 30, 1, 0, 3, 0.6},    // the same in endless mode
        {1, 30, 1, 0, 3, 1},      // town 1
        {6, 7, 0, 0, 3, 1},       // not a multiple of 5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.town) + "/" + std::to_string(c.area) + " ed " + std::to_string(c.ed) +
                     " boss " + std::to_string(c.bossFlg) + " chick " + std::to_string(c.index));
        pro->selectFieldKey = c.town;
        pro->selectAreaKey = c.area;
        pro->ed = c.ed;
        // Built anew for each row, after the row's town, area and mode have been written to pro.
        auto ctx = context();
        auto chick = std::make_shared<SkillHiyoko>(ctx);
        chick->hiyokoIndex = c.index;
        auto enemy = std::make_shared<EnemyMC>(ctx);
        enemy->bossFlg = c.bossFlg;
        const double base = ctx.powers->enemyStatus(c.town, c.area) / 20;
        // With a base of 0 each factor would give the same damage and the rows would prove
        // nothing.
        ASSERT_GT(base, 0);
        EXPECT_DOUBLE_EQ(chick->strikeDamage(*enemy), base * c.factor);
    }
}

}  // namespace
}  // namespace mofu::test

namespace mofu::test {
namespace {

TEST_F(SkillButtons, AnActivePhaseLeftAtZeroByAnEarlierSceneEndsAtTheNextSecond) {
    // Set before the button exists, and setTime is not called: the button has to pick up the phase
    // it finds in pro, and setOn must not reset it.
    pro->skillIntervalStat[1] = 1;  // the squad was used just before the scene was built
    pro->skillInterval[1] = 0;
    auto b = button(Pro::SKILL_HIYOKO);
    seconds(*b, 1);
    EXPECT_EQ(pro->skillIntervalStat[1], 2);
    EXPECT_EQ(pro->skillInterval[1], 180);
}

}  // namespace
}  // namespace mofu::test
