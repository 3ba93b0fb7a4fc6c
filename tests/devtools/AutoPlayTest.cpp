/*
 * Drives the automatic player of the balance debugger against the real game state and checks where
 * it leaves that state and its play log. Some tests run whole plays through autoPlay(); others set
 * a place with at() and call a single step of the simulation. The steps read and write the same
 * Pro that the test prepares, so the setup decides the outcome.
 */
#include "devtools/DevFixture.h"

namespace mofu::test {
namespace {

struct AutoPlayTest : DevTest {
    AutoPlay& sim() { return debugger().autoPlayer; }
    // The state the opening tutorial leaves, at a place of the game.
    void at(int town, int area) {
        pro().tutoStat = 999;
        pro().selectFieldKey = town;
        pro().selectAreaKey = area;
    }
};

TEST_F(AutoPlayTest, AGameInTheOpeningIsFirstPutPastItThenPlayed) {
    // Guards the premise: the new game must still be in its opening, or the jump to 999 below
    // would prove nothing.
    ASSERT_LT(pro().tutoStat, 5);
    debugger().autoPlay(1);
    EXPECT_EQ(pro().tutoStat, 999);
    EXPECT_EQ(pro().getNiwatoriStats[2], 2);
    EXPECT_EQ(pro().badgeTutoStat, 1);
    EXPECT_GT(pro().selectAreaKey, 3) << "the play went on from area 3";
    // The header line plus one row for the play.
    ASSERT_EQ(debugger().logs().size(), 2u);
    EXPECT_EQ(columns(debugger().logs().back())[0], "自動");
}

TEST_F(AutoPlayTest, OnlyTheFirstPlayAfterAFreshLogSkipsTheIdleCatchUp) {
    debugger().autoPlay(1);
    EXPECT_EQ(debugger().totalHouchiCount, 0);
    debugger().autoPlay(1);
    EXPECT_EQ(debugger().totalHouchiCount, 1);
    ASSERT_FALSE(debugger().logs().empty());
    const auto row = columns(debugger().logs().back());
    ASSERT_GT(row.size(), 106u);
    EXPECT_EQ(row[106], "1");
}

TEST_F(AutoPlayTest, TheFirstFightStepOfAPlayClearsTheAreaAndACageAreaMovesOnByTwo) {
    struct Case {
        int town, area, expectedArea;
    };
    for (const Case c : {Case{1, 7, 8}, Case{1, 2, 4}, Case{3, 30, 32}, Case{5, 11, 12}}) {
        at(c.town, c.area);
        // Zeroed fight totals put each case at the first step of a play, so no strength is carried
        // over from the case before it.
        sim().niwatoriAttack = sim().niwatoriHP = sim().enemyAttack = sim().enemyHP = 0;
        sim().stageProgress();
        EXPECT_EQ(pro().selectAreaKey, c.expectedArea) << "town " << c.town << " area " << c.area;
    }
}

TEST_F(AutoPlayTest, TheSkillPhaseIsShortOnlyInTownOneBeforeArea21) {
    at(1, 20);
    EXPECT_EQ(sim().skillPhaseSteps(), 200);
    at(1, 21);
    EXPECT_EQ(sim().skillPhaseSteps(), 1000);
    at(2, 1);
    EXPECT_EQ(sim().skillPhaseSteps(), 1000);
}

TEST_F(AutoPlayTest, AChickenPricedZeroIsNeverHatched) {
    at(1, 5);
    pro().getNiwatoriStats[1] = 1;
    // The money is far more than enough, so it cannot be the reason why the state stays at 1.
    pro().money = 1e30;
    sim().allCoinGradeUp();
    EXPECT_EQ(pro().getNiwatoriStats[1], 1);
}

TEST_F(AutoPlayTest, EveryEleventhDrawInLaterTownsIsTheNewestChicken) {
    at(3, 1);
    // Leaves chickens 1 and 2 as the owned pair, with levels far enough apart that the returned
    // attack tells which one was drawn. The ASSERT below checks that difference.
    for (int i = 1; i <= 42; ++i) pro().getNiwatoriStats[i] = i <= 2 ? 2 : 0;
    pro().getNiwatoriLevels[1] = 1;
    pro().getNiwatoriLevels[2] = 300;
    pro().newNiwatoriSpawnFlg = false;
    sim().niwatoriLotteryCount = 0;
    const double newest = pro().getNiwatoriAttack(2);
    ASSERT_NE(newest, pro().getNiwatoriAttack(1));
    for (int draw = 1; draw <= 22; ++draw) {
        const double got = sim().niwatoriCreate(1);
        // Draws 11 and 22 are forced. The others are left unchecked, because they may give the
        // newest chicken as well.
        if (draw % 11 == 0) {
            EXPECT_EQ(got, newest) << "draw " << draw;
        }
    }
}

TEST_F(AutoPlayTest, PlaysStopCountingOnceThePastTheLastTown) {
    at(10, 80);
    // With all chickens at a high level and rank, the simulation can get through the last town
    // within the requested plays.
    for (int i = 1; i <= 42; ++i) {
        pro().getNiwatoriStats[i] = 2;
        pro().getNiwatoriLevels[i] = 999;
        pro().getNiwatoriRanks[i] = 21;
    }
    debugger().autoPlay(1000000);
    EXPECT_EQ(pro().selectFieldKey, 11);
    const auto rows = debugger().logs().size();
    const int plays = debugger().totalPlayCount;
    // The field key is now past the last town, so five more plays must add neither rows nor
    // counts.
    debugger().autoPlay(5);
    EXPECT_EQ(debugger().logs().size(), rows);
    EXPECT_EQ(debugger().totalPlayCount, plays);
}

}  // namespace
}  // namespace mofu::test
