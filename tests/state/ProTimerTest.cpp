/*
 * Checks everything that runs on time: the idle bonus, the catch-up of countdowns after an
 * absence, their limits and the developer hooks. The fixture's clock stands still until a test
 * advances it, so results are exact to the second. An absence is an interruption that stores the
 * time, a move of the clock, and a return step that works on the difference. A permit flag for
 * each stored time decides whether the next interruption may overwrite it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ProFixture.h"
#include "support/LogCapture.h"

using namespace mofu;

namespace {

// The fixture's clock and the stored times count milliseconds, while the countdowns count seconds.
constexpr double SEC = 1000.0;

struct Timers : ::testing::Test {
    test::ProFixture fx;
    std::unique_ptr<Pro> p = fx.make();
    double coin = 0;
    void SetUp() override {
        p->tutoStat = 999;
        p->selectAreaKey = 5;
        // The bonus is reckoned from the area the player stands in, so this unit is read for the
        // same town 1 and area 5. The tests divide by it and do not depend on the tables' coin
        // values.
        coin = p->getEnemyMoneyStatus(1, 5, true);
    }
    // Leaves for `seconds` and comes back: the interruption and the return step of the main scene.
    void away(double seconds) {
        // Both times have to be stored before the clock moves and read after it; in any other
        // order the absence would measure as zero.
        p->chudan_money();
        p->chudan_other();
        fx.advance(seconds * SEC);
        p->houchiBonusMoney();
        p->houchiBonusOther();
    }
};

}  // namespace

// Up to an hour the sum is seconds / 80, so 3600 s gives 45. Over the next nine hours the rate
// falls in a straight line: at 7200 s it is down to 0.8944 of the full rate, the second hour
// averages 0.9472, and 45 + 0.9472 x 45 = 87.625. At three hours the sum would be 125.5, so the
// cap of 90 holds.
TEST_F(Timers, IdleBonusCurve) {
    // C/80 a second up to an hour, then a rate falling to a twentieth of that by ten hours, capped at 90 C.
    struct Case { double seconds, coins; } cases[] = {
        {120, 1.5},    {360, 4.5},   {900, 11.25},  {1800, 22.5},      {2700, 33.75},
        {3599, 44.9875}, {3600, 45}, {7200, 87.625}, {3 * 3600, 90}, {7 * 86400, 90}, {30 * 86400, 90}};
    for (const auto& c : cases) {
        // The case before left the permit at 0 because its bonus was not taken. Without this line
        // the old time would stay and the absences would add up.
        p->setChudanOK_money(1);
        p->houchiMoney = 0;
        away(c.seconds);
        EXPECT_NEAR(p->houchiMoney / coin, c.coins, 0.01) << c.seconds << " s";
        EXPECT_EQ(p->houchiPopOpenFlg, 1);
        EXPECT_EQ(p->getChudanOK_money(), 0) << "the bonus waits to be taken";
        p->houchiPopOpenFlg = 0;
    }
}

TEST_F(Timers, ShortAbsencePaysNothing) {
    // The shortest paid absence is 120 s. One second less gives back the permit, so the next
    // interruption stores its own time, 119 + 10 = 129 s after the start.
    away(119);
    EXPECT_EQ(p->houchiMoney, 0);
    EXPECT_EQ(p->houchiPopOpenFlg, 0);
    EXPECT_EQ(p->getChudanOK_money(), 1) << "the next interruption stores a fresh time";
    fx.advance(10 * SEC);
    p->chudan_money();
    EXPECT_EQ(p->storedTime("chudanTimeMoney"), test::FIXTURE_NOW + 129 * SEC);
}

TEST_F(Timers, UntakenBonusKeepsCountingFromTheFirstInterruption) {
    away(3600);
    EXPECT_NEAR(p->houchiMoney / coin, 45, 1e-9);
    const double first = p->storedTime("chudanTimeMoney");
    fx.advance(60 * SEC);
    // The third figure is reckoned over the whole span from the first interruption, 3600 + 60 +
    // 600 = 4260 s. The bonus is recomputed each time and replaces the last one; it is not added
    // to it.
    away(600);  // left again without taking the bonus
    EXPECT_EQ(p->storedTime("chudanTimeMoney"), first);
    EXPECT_GT(p->houchiMoney / coin, 45);
    p->setChudanOK_money(1);  // the bonus was taken
    away(3600);
    EXPECT_NEAR(p->houchiMoney / coin, 45, 1e-9);
}

TEST_F(Timers, ClockSetBackAndUnsetTimes) {
    p->chudan_money();
    p->chudan_other();
    p->takaraInterval = 50;
    // The elapsed time is now negative. It must neither pay nor lengthen a countdown, so the 50
    // stays 50.
    fx.advance(-3600 * SEC);
    p->houchiBonusMoney();
    p->houchiBonusOther();
    EXPECT_EQ(p->houchiMoney, 0);
    EXPECT_EQ(p->getChudanOK_money(), 1);
    EXPECT_EQ(p->takaraInterval, 50);

    // NaN stands for a time not set. The return steps then skip the reckoning but still reset the
    // permits and the one-time flags, or the next interruption would store nothing.
    fx.store->write("chudanTimeMoney", std::nan(""));
    fx.store->write("chudanTimeOther", std::nan(""));
    p->setTitleSceneToMainScene(1);
    p->adFlg = true;
    p->setChudanOK_other(0);
    p->houchiBonusMoney();
    p->houchiBonusOther();
    EXPECT_EQ(p->getTitleSceneToMainScene(), 0);
    EXPECT_EQ(p->getChudanOK_other(), 1);
    EXPECT_FALSE(p->adFlg);
    EXPECT_EQ(p->houchiPopOpenFlg, 0);
}

// A countdown shorter than the absence stops at 0 and gives what it was waiting for: three
// roulette turns, or a stock of 5. A longer one only loses the time, 500 - 200 = 300. With no
// stock countdown running, 899 s away leaves the stock at 2 and 900 s fills it.
TEST_F(Timers, CatchUpOfChestsRouletteAndStock) {
    p->takaraInterval = 100;
    p->subTakaraInterval = 500;
    p->kanemochiInterval = 20;
    p->gachaInterval = 100;
    p->gachaCount = 0;
    p->gachaType = 2;
    p->stockKaihukuInterval = 150;
    p->niwatoriSpawnCount = 1;
    away(200);
    EXPECT_EQ(p->takaraInterval, 0);
    EXPECT_EQ(p->subTakaraInterval, 300);
    EXPECT_EQ(p->kanemochiInterval, 0);
    EXPECT_EQ(p->gachaInterval, 0);
    EXPECT_EQ(p->gachaCount, 3);
    EXPECT_EQ(p->gachaType, 0);
    EXPECT_EQ(p->stockKaihukuInterval, 0);
    EXPECT_EQ(p->niwatoriSpawnCount, 5);
    p->niwatoriSpawnCount = 2;
    away(899);
    EXPECT_EQ(p->niwatoriSpawnCount, 2);
    away(900);
    EXPECT_EQ(p->niwatoriSpawnCount, 5);
}

TEST_F(Timers, SkillCatchUp) {
    // State 1 is a running effect, 2 a cool-down and 0 ready. An absence may cross from one into
    // the next: of 100 s, 10 finish the effect and 90 go into the cool-down of 180, which leaves
    // 90. After 300 s both are over, since 10 + 180 = 190.
    struct Case { int state, left; double seconds; int wantState, wantLeft; } cases[] = {
        {1, 10, 100, 2, 90},  // skill 1: effect 0, cool-down 180
        {1, 10, 300, 0, 0},
        {2, 50, 60, 0, 0},
        {2, 50, 20, 2, 30},
        {2, 0, 180, 0, 0},
    };
    for (const auto& c : cases) {
        p->skillIntervalStat[1] = c.state;
        p->skillInterval[1] = c.left;
        away(c.seconds);
        EXPECT_EQ(p->skillIntervalStat[1], c.wantState) << c.state << " " << c.left << " " << c.seconds;
        EXPECT_EQ(p->skillInterval[1], c.wantLeft) << c.state << " " << c.left << " " << c.seconds;
    }
}

TEST_F(Timers, VideoTimeRunsChestsButNotSkills) {
    p->takaraInterval = 100;
    p->skillIntervalStat[2] = 1;
    p->skillInterval[2] = 15;
    p->chudan_other();
    fx.advance(30 * SEC);
    // The flag marks the absence as a video. It holds for one return only and is cleared there, so
    // the next real absence moves the skills again.
    p->adFlg = true;
    p->houchiBonusOther();
    EXPECT_EQ(p->takaraInterval, 70);
    EXPECT_EQ(p->skillInterval[2], 15);
    EXPECT_EQ(p->skillIntervalStat[2], 1);
    EXPECT_FALSE(p->adFlg);
}

TEST_F(Timers, AnAbsenceIsCaughtUpOnce) {
    p->subTakaraInterval = 600;
    p->chudan_other();
    fx.advance(100 * SEC);
    p->houchiBonusOther();
    EXPECT_EQ(p->subTakaraInterval, 500);
    // The return step unsets the stored time after using it. That is what keeps the second call
    // from taking the same 100 s off again.
    EXPECT_TRUE(std::isnan(p->storedTime("chudanTimeOther")));
    p->houchiBonusOther();  // restarted into the title and entered again without a new interruption
    EXPECT_EQ(p->subTakaraInterval, 500);
    EXPECT_TRUE(fx.store->rows().count("chudanTimeOther") == 0) << "the unset time reached the disk";
}

// The first interruption uses up the permit, so the second, five seconds later, neither moves the
// time nor flushes again.
TEST_F(Timers, InterruptionTimesAreStoredAndFlushedOnce) {
    const int flushes = fx.store->flushCount;
    p->chudan_money();
    EXPECT_EQ(p->storedTime("chudanTimeMoney"), test::FIXTURE_NOW);
    EXPECT_EQ(fx.store->flushCount, flushes + 1);
    EXPECT_EQ(fx.store->rows().count("getNiwatoriStats"), 1u) << "arrays go out with the flush";
    fx.advance(5 * SEC);
    p->chudan_money();
    EXPECT_EQ(p->storedTime("chudanTimeMoney"), test::FIXTURE_NOW) << "no permit: the time stays";
    EXPECT_EQ(fx.store->flushCount, flushes + 1);
}

// Floors are 0 throughout, but ceilings differ: the chests stop at 120 and 600, while the roulette
// and the skills keep 100000 and 5000 whole. The ceiling of kanemochiInterval depends on progress,
// 480 in town 3 but 600 in town 5 or once ed is set.
TEST_F(Timers, CountdownBounds) {
    p->addTakaraInterval(500, true);
    EXPECT_EQ(p->takaraInterval, 120);
    p->addTakaraInterval(-121);
    EXPECT_EQ(p->takaraInterval, 0);
    p->addSubTakaraInterval(601, true);
    EXPECT_EQ(p->subTakaraInterval, 600);
    p->selectFieldKey = 3;
    p->addKanemochiInterval(600, true);
    EXPECT_EQ(p->kanemochiInterval, 480);
    p->selectFieldKey = 5;
    p->addKanemochiInterval(600, true);
    EXPECT_EQ(p->kanemochiInterval, 600);
    p->selectFieldKey = 3;
    p->ed = 1;
    p->addKanemochiInterval(600, true);
    EXPECT_EQ(p->kanemochiInterval, 600);
    p->addGachaInterval(100000);
    EXPECT_EQ(p->gachaInterval, 100000);
    p->addGachaInterval(-200000);
    EXPECT_EQ(p->gachaInterval, 0);
    p->addSkillInterval(5000, 4);
    EXPECT_EQ(p->skillInterval[4], 5000);
    p->addSkillInterval(-6000, 4);
    EXPECT_EQ(p->skillInterval[4], 0);
    p->addSkillInterval(5, 9);  // no such skill
    p->niwatoriSpawnCount = 0;
    p->addStockKaihukuInterval(2, true);
    // One call is one second. The stock is refilled on the call that brings the countdown to 0,
    // not on the one after it.
    p->timeUpdate();
    EXPECT_EQ(p->stockKaihukuInterval, 1);
    EXPECT_EQ(p->niwatoriSpawnCount, 0);
    p->timeUpdate();
    EXPECT_EQ(p->niwatoriSpawnCount, 5);
    p->addStockKaihukuInterval(2000, true);
    EXPECT_EQ(p->stockKaihukuInterval, 900);
    EXPECT_EQ(p->soFlushFlg, 0) << "timers mark nothing";
}

TEST_F(Timers, SoundSwitchesAndReview) {
    p->changeSoundModeBGM(Pro::SOUND_OFF, 0);
    p->changeSoundModeSE(Pro::SOUND_ON);
    // 7 is neither on nor off: the value is kept, but no sound command goes out. The 0 as second
    // argument keeps a call from marking a save.
    p->changeSoundModeBGM(7, 0);
    EXPECT_EQ(*fx.sounds, (std::vector<std::string>{"bgm off", "se on"}));
    EXPECT_EQ(p->soundBgmFlg, 7);
    EXPECT_EQ(p->soundSeFlg, Pro::SOUND_ON);
    EXPECT_EQ(p->soFlushFlg, 1) << "only the call asked to flush marks";
    p->soFlushFlg = 0;
    p->setReviewStatus(2);
    EXPECT_EQ(p->reviewFlg, 2);
    EXPECT_EQ(p->soFlushFlg, 1);
}

TEST(TimersDeveloper, BalanceHooksOnlyInTheDeveloperBuild) {
    {
        test::ProFixture fx;
        auto p = fx.make();
        p->takaraInterval = 30;
        test::LogCapture log;
        p->balanceSkip();
        p->balanceTestHouchiBonus();
        EXPECT_EQ(p->takaraInterval, 30);
        EXPECT_EQ(p->money, 0);
        EXPECT_GE(log.find("balanceSkip() @ 開発版でのみ使えます"), 0);
    }
    test::ProFixture fx;
    fx.developer = true;
    int logged = 0;
    auto env = fx.env();
    // The callback has to be in env before the state is built from it. The counter it captures by
    // reference is declared earlier and so outlives the state.
    env.loggingPlayData = [&logged] { ++logged; };
    Pro p(env);
    p.tutoStat = 999;
    p.takaraInterval = 30;
    p.skillInterval[3] = 40;
    p.balanceSkip();
    EXPECT_EQ(p.takaraInterval, 0);
    EXPECT_EQ(p.skillInterval[3], 0);
    EXPECT_NEAR(p.houchiMoney, p.getEnemyMoneyStatus(1, 1, true) * 90, 1e-9);
    EXPECT_EQ(p.houchiPopOpenFlg, 1);
    EXPECT_EQ(logged, 1);
    p.balanceTestHouchiBonus();
    EXPECT_DOUBLE_EQ(p.money, 100 * 90);
    EXPECT_EQ(p.rankUpItem, 10);
}
