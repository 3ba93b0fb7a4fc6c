/*
 * Pins the game's arithmetic to worked numbers: attack, HP, prices, enemy and building strength,
 * coins, diamonds and walking speed. Each test starts from a new game on the shipped data files,
 * sets the public fields a formula reads, and compares the result. Expected values therefore
 * depend on both the formulas and the tables, and a change to either can fail a test. Until
 * endTutorial() is called the tutorial is still running, which changes some strengths and coin
 * values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ProFixture.h"

using namespace mofu;

namespace {

struct Formulas : ::testing::Test {
    test::ProFixture fx;
    std::unique_ptr<Pro> p = fx.make();
    void endTutorial() { p->tutoStat = 999; }
    // Status 2 means owned and 1 an egg. The three arrays are set directly, without a price or a
    // save mark.
    void setKind(int k, int level, int rank) {
        p->getNiwatoriStats[k] = 2;
        p->getNiwatoriLevels[k] = level;
        p->getNiwatoriRanks[k] = rank;
    }
};

}  // namespace

TEST_F(Formulas, AttackAndHpOfTheFirstKind) {
    setKind(1, 1, 0);
    EXPECT_DOUBLE_EQ(p->getNiwatoriAttack(1), 10);
    EXPECT_DOUBLE_EQ(p->getNiwatoriHp(1), 2);
    setKind(1, 10, 1);
    // Level 10 gives nine growth steps and one doubling: 5 * 1.043^9 * 2 * 2 = 29.2. HP has the
    // same factors on a fifth of the base, hence 5.84.
    EXPECT_NEAR(p->getNiwatoriAttack(1), 5 * std::pow(1.043, 9) * 2 * 2, 1e-9);
    EXPECT_NEAR(p->getNiwatoriAttack(1), 29.2, 0.05);
    EXPECT_NEAR(p->getNiwatoriHp(1), 5.84, 0.01);
}

TEST_F(Formulas, LevelAndRankFactors) {
    // Growth is 1.043 per level above 1, with a further doubling at levels 10 and 20, so 9 and 10
    // sit on either side of a step. Each rank above 1 multiplies by 2.5: 2, 5, 12.5. Level 0 and
    // rank 0 count like 1.
    struct Case { int level, rank; double factor; } cases[] = {
        {9, 1, 2 * std::pow(1.043, 8)},        {10, 1, 2 * 2 * std::pow(1.043, 9)},
        {20, 1, 4 * 2 * std::pow(1.043, 19)},  {1, 0, 2},
        {1, 2, 5},                              {1, 3, 12.5},
        {0, 0, 2}};
    for (const auto& c : cases) {
        setKind(1, c.level, c.rank);
        EXPECT_NEAR(p->getNiwatoriHp(1), c.factor, 1e-9) << "level " << c.level << " rank " << c.rank;
    }
}

TEST_F(Formulas, SkillsAndBadgesOnAttack) {
    setKind(1, 1, 1);
    p->skillIntervalStat[Pro::SKILL_BIG] = 1;
    EXPECT_DOUBLE_EQ(p->getNiwatoriAttack(1), 20);
    // The big skill alone doubles 10 to 20. With either of the other two skills running beside it
    // the result is 15.
    p->skillIntervalStat[Pro::SKILL_TAMAGO] = 1;
    EXPECT_DOUBLE_EQ(p->getNiwatoriAttack(1), 15);
    p->skillIntervalStat[Pro::SKILL_TAMAGO] = 0;
    p->skillIntervalStat[Pro::SKILL_ENADORI] = 1;
    EXPECT_DOUBLE_EQ(p->getNiwatoriAttack(1), 15);
    p->kanemochiFlg = true;
    EXPECT_DOUBLE_EQ(p->getNiwatoriAttack(1), 10) << "the fever turns the big skill off";
    p->kanemochiFlg = false;
    p->skillIntervalStat[Pro::SKILL_BIG] = p->skillIntervalStat[Pro::SKILL_ENADORI] = 0;
    // Two badges of factor 3 each: the product 3 * 3 raises 10 to 90, while the sum shown is 3 + 3
    // = 6.
    p->getBadgeStats2[1] = p->getBadgeStats2[2] = 1;
    EXPECT_DOUBLE_EQ(p->getNiwatoriAttack(1), 90);
    EXPECT_EQ(p->getBadgeAllStatus(), 6) << "the shop shows the sum, the attack takes the product";
    EXPECT_DOUBLE_EQ(p->getNiwatoriHp(1), 2) << "badges leave HP alone";
}

TEST_F(Formulas, TotalsAndAverage) {
    p->getNiwatoriStats[1] = 0;
    EXPECT_DOUBLE_EQ(p->getAllAttack(), 0);
    // With nothing owned the average falls back to 5 instead of dividing by zero.
    EXPECT_DOUBLE_EQ(p->getAllAttackAverage(), 5);
    EXPECT_DOUBLE_EQ(p->getAllAttackAverage(true), 5);
    setKind(1, 1, 1);
    setKind(2, 1, 1);
    EXPECT_DOUBLE_EQ(p->getAllAttack(), 10 + 100);
    // The flag asks for the plain mean, 110 / 2 = 55. Without it the mean is multiplied by ten.
    EXPECT_DOUBLE_EQ(p->getAllAttackAverage(true), 55);
    EXPECT_DOUBLE_EQ(p->getAllAttackAverage(), 550);
    p->getNiwatoriStats[2] = 1;  // an egg is not owned
    EXPECT_DOUBLE_EQ(p->getAllAttack(), 10);
}

TEST_F(Formulas, LevelUpPriceAndTheCeiling) {
    setKind(1, 0, 0);
    EXPECT_DOUBLE_EQ(p->getNiwatoriCost(1), 25);
    setKind(1, 1, 1);
    // The price is 25 * 1.18^(level - 1), and level 0 is charged like level 1. At level 3 that
    // makes 34.81.
    EXPECT_DOUBLE_EQ(p->getNiwatoriCost(1), 25);
    setKind(1, 3, 1);
    EXPECT_DOUBLE_EQ(p->getNiwatoriCost(1), 25 * 1.18 * 1.18);
    setKind(42, 1000, 21);
    EXPECT_LT(p->getNiwatoriCost(42), Pro::MONEY_MAX) << "the shipped prices stay below the ceiling";
    // At level 5000 the growth passes the ceiling, and the price must be exactly MONEY_MAX.
    setKind(42, 5000, 21);
    EXPECT_EQ(p->getNiwatoriCost(42), Pro::MONEY_MAX);
    p->getBadgeLevels[1] = 3;
    EXPECT_DOUBLE_EQ(p->getBadgeCost(1), 50 * 2 * 2);
    p->getBadgeLevels[5] = 1;
    EXPECT_DOUBLE_EQ(p->getBadgeCost(5), 0.25);
}

TEST_F(Formulas, EnemyStrength) {
    EXPECT_DOUBLE_EQ(p->getEnemyStatus(1, 1), 50);
    EXPECT_DOUBLE_EQ(p->getEnemyStatus(1, 2), 200);
    endTutorial();
    // After the tutorial each area adds a factor 1.25 on top of the wave factor: 50 * 4 * 1.25 =
    // 250. During it that growth is left out, which gives 200.
    EXPECT_DOUBLE_EQ(p->getEnemyStatus(1, 2), 250);
    EXPECT_DOUBLE_EQ(p->getEnemyStatus(1, 10), 50 * std::pow(1.25, 9) * 8.91);
    EXPECT_NEAR(p->getEnemyStatus(2, 1), 3.01e5 * 1291.8, 1e-3);
    EXPECT_DOUBLE_EQ(p->getEnemyStatus(12, 1), p->dataTables->getMapDataEnemyStatus(12))
        << "a town past the wave file reads record 1's factor (1.00)";
}

TEST_F(Formulas, EndlessStrengthAndCoins) {
    endTutorial();
    // The endless loop takes town 10, area 79 as its base whatever town and area are asked for.
    // Later loops compound from there: loop 11 has ten steps of 1.03 for strength, 1.08 for coins
    // and 1.00001 for buildings.
    const double base = p->dataTables->getMapDataEnemyStatus(10) * std::pow(1.25, 78) * p->dataTables->getMobDataBairituToFieldArea(10, 79);
    const double coins = 8.67e73 * std::pow(1.28, 79);
    p->ed = 1;
    p->edLoopCount = 1;
    // The values are compared as ratios because coins are near 2.6e82, where an absolute tolerance
    // of 1e-12 would mean nothing.
    EXPECT_NEAR(p->getEnemyStatus(3, 7) / base, 1, 1e-12) << "town and area do not count";
    EXPECT_NEAR(p->getEnemyMoneyStatus(1, 1) / coins, 1, 1e-12);
    p->edLoopCount = 11;
    EXPECT_NEAR(p->getEnemyStatus(1, 1) / (base * std::pow(1.03, 10)), 1, 1e-12);
    EXPECT_NEAR(p->getEnemyMoneyStatus(1, 1) / (coins * std::pow(1.08, 10)), 1, 1e-12);
    EXPECT_NEAR(p->getBuildStatus(5, 5), 150 * std::pow(1.00001, 10), 1e-9);
    // Here the power overflows a double to infinity, and the result must still be the ceiling.
    p->edLoopCount = 100000000;
    EXPECT_EQ(p->getEnemyStatus(1, 1), Pro::MONEY_MAX);
    EXPECT_EQ(p->getEnemyMoneyStatus(1, 1), Pro::MONEY_MAX);
}

TEST_F(Formulas, BuildingStrength) {
    EXPECT_DOUBLE_EQ(p->getBuildStatus(1, 1), 60);
    EXPECT_DOUBLE_EQ(p->getBuildStatus(1, 2), 60);
    endTutorial();
    EXPECT_DOUBLE_EQ(p->getBuildStatus(1, 2), 150 * 1.198);
}

TEST_F(Formulas, CoinValue) {
    p->skillIntervalStat[Pro::SKILL_MONEY] = 1;
    EXPECT_DOUBLE_EQ(p->getEnemyMoneyStatus(1, 1), 150);
    EXPECT_DOUBLE_EQ(p->getEnemyMoneyStatus(1, 3), 200);
    // Area 2 is worth 100 * 1.28 = 128, and the money skill doubles it to 256. The third argument
    // leaves the doubling out.
    EXPECT_DOUBLE_EQ(p->getEnemyMoneyStatus(1, 2), 256);
    EXPECT_DOUBLE_EQ(p->getEnemyMoneyStatus(1, 2, true), 128);
    p->skillIntervalStat[Pro::SKILL_MONEY] = 0;
    EXPECT_DOUBLE_EQ(p->getEnemyMoneyStatus(1, 2), 128);
    endTutorial();
    EXPECT_DOUBLE_EQ(p->getEnemyMoneyStatus(1, 1), 100);
    EXPECT_DOUBLE_EQ(p->getEnemyMoneyStatus(1, 3), 100 * 1.28 * 1.28);
}

TEST_F(Formulas, DiamondsPerArea) {
    // Town t pays 2^t diamonds, and the bonus multiplies by five at area 20 but not at 21: 8 * 5 =
    // 40. The endless loop pays 1024 in whatever town, with the bonus at areas 10 and 30.
    struct Case { int ed, town, area; bool bonus; int want; } cases[] = {
        {0, 1, 1, false, 2}, {0, 10, 5, false, 1024}, {0, 3, 20, true, 40}, {0, 3, 21, true, 8},
        {0, 3, 20, false, 8}, {1, 1, 10, true, 5120}, {1, 4, 30, true, 5120}, {1, 4, 31, true, 1024}};
    for (const auto& c : cases) {
        p->ed = c.ed;
        p->selectFieldKey = c.town;
        p->selectAreaKey = c.area;
        EXPECT_EQ(p->getEnemyRankUpItemValue(c.bonus), c.want) << c.ed << " " << c.town << " " << c.area;
    }
}

TEST_F(Formulas, MissionDiamonds) {
    const int reward = p->dataTables->getMissionDataReward(1);
    EXPECT_EQ(p->missionRewardNum("daily", 1), 0);
    p->selectFieldKey = 2;
    // Daily rewards scale with the town, here by 2^2 = 4; the achievement reward checked below is
    // a plain number.
    EXPECT_EQ(p->missionRewardNum("daily", 1), reward * 4);
    EXPECT_EQ(p->missionRewardNum("achievement", 6), 10);
    EXPECT_EQ(p->missionRewardNum("weekly", 1), 0);
    p->ed = 1;
    p->selectFieldKey = 1;
    EXPECT_EQ(p->missionRewardNum("daily", 1), 0) << "town 1 pays none, in the endless loop too";
}

TEST_F(Formulas, MoneyChestFactor) {
    // In town 2 the exponent is 20 minus the area: area 15 gives 60 * 1.28^5 + 5 = 211.16, area 19
    // gives 60 * 1.28 + 5 = 81.8 and area 20 gives 65. Area 14 is before that stretch and stays at
    // 65. Town 7 does the same from 75 to 80, and the endless loop is flat at 60.
    struct Case { int ed, town, area; double want; } cases[] = {
        {0, 1, 20, 60}, {0, 1, 21, 65}, {0, 2, 14, 65}, {0, 2, 15, 60 * std::pow(1.28, 5) + 5},
        {0, 2, 19, 81.8}, {0, 2, 20, 65}, {0, 7, 75, 60 * std::pow(1.28, 5) + 5}, {0, 7, 79, 81.8},
        {0, 7, 80, 65}, {1, 2, 15, 60}, {1, 1, 1, 60}};
    for (const auto& c : cases) {
        p->ed = c.ed;
        p->selectFieldKey = c.town;
        p->selectAreaKey = c.area;
        EXPECT_NEAR(p->TAKARA_BAIRITU(), c.want, 1e-9) << c.town << " " << c.area;
    }
    p->ed = 0;
    p->selectFieldKey = 2;
    p->selectAreaKey = 15;
    EXPECT_NEAR(p->TAKARA_BAIRITU(), 211.16, 0.005);
}

TEST_F(Formulas, SpeedCoolTimeAndSmallGetters) {
    setKind(2, 1, 1);
    EXPECT_DOUBLE_EQ(p->getNiwatoriSpeed(2), 8);
    p->skillIntervalStat[Pro::SKILL_TAMAGO] = 1;
    EXPECT_DOUBLE_EQ(p->getNiwatoriSpeed(2), 9.6);
    // Kind 1 is owned in a new game, so its unchanged speed is a rule of the kind and not of
    // ownership.
    EXPECT_DOUBLE_EQ(p->getNiwatoriSpeed(1), 8) << "the first kind does not speed up";
    p->kanemochiFlg = true;
    EXPECT_DOUBLE_EQ(p->getNiwatoriSpeed(2), 12);
    EXPECT_DOUBLE_EQ(p->getNiwatoriSpeed(3), 8) << "a kind not owned walks at its table speed";
    EXPECT_DOUBLE_EQ(p->getNiwatoriCoolTime(1), 1);
    EXPECT_DOUBLE_EQ(p->getNiwatoriRankItemNum(7), 100);
    EXPECT_EQ(p->getBossSyutugen(1), 10);
    for (int t = 2; t <= 10; ++t) EXPECT_EQ(p->getBossSyutugen(t), 20);
}

TEST_F(Formulas, AlphabetIndex) {
    EXPECT_EQ(p->getAlphabetIndex("A"), 0);
    EXPECT_EQ(p->getAlphabetIndex("Z"), 25);
    // Anything but a single capital letter falls back to 0, which a caller cannot tell from "A".
    EXPECT_EQ(p->getAlphabetIndex("AA"), 0);
    EXPECT_EQ(p->getAlphabetIndex("q"), 0);
}
