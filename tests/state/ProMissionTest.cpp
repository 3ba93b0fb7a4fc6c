/*
 * Follows the mission counters from addChallenge() through claims to the daily reset. One tag can
 * feed a daily counter, a long-term goal counter or both, and the two kinds are read back through
 * dailyCurrent() and mokuhyouCurrent(). The daily counters and received marks live for one
 * calendar day, judged by dailyAt, while goals and their chains go on.
 */
#include <vector>
#include <gtest/gtest.h>

#include "ProFixture.h"

using namespace mofu;

namespace {

struct Missions : ::testing::Test {
    test::ProFixture fx;
    std::unique_ptr<Pro> p = fx.make();
};

}  // namespace

TEST_F(Missions, NewGameCountsALogin) {
    // Making a new game has already counted the login, so the extra call below must change
    // nothing.
    EXPECT_EQ(p->todayLoginCount, 1);
    EXPECT_EQ(p->dailyCurrent("login"), 1);
    p->addChallenge("login");
    EXPECT_EQ(p->todayLoginCount, 1) << "capped at 1";
}

TEST_F(Missions, CountersStopAtTheirCaps) {
    // One call more than the daily cap: the daily counter stays at 100 while the goal counter of
    // the same tag goes on to 101.
    for (int i = 0; i < 101; ++i) p->addChallenge("lvup");
    EXPECT_EQ(p->todayNiwatoriLvupCount, 100);
    EXPECT_EQ(p->mokuhyouNiwatoriLvupCount, 101);
    for (int i = 0; i < 12; ++i) p->addChallenge("last_boss");
    EXPECT_EQ(p->mokuhyouCurrent("last_boss"), 10);
    for (int i = 0; i < 3; ++i) p->addChallenge("use_skill_hiyoko");
    EXPECT_EQ(p->dailyCurrent("use_skill_hiyoko"), 2);
    p->addChallenge("coin_reward");
    p->addChallenge("coin_reward");
    EXPECT_EQ(p->dailyCurrent("coin_reward"), 1);
    EXPECT_EQ(p->mokuhyouCurrent("coin_reward"), 2);
    for (int i = 0; i < 5; ++i) p->addChallenge("complete");
    EXPECT_EQ(p->dailyCurrent("complete"), 4);
    p->addChallenge("map_clear");
    p->addChallenge("use_skill");
    p->addChallenge("hiyoko");
    p->addChallenge("subcoin_reward");
    EXPECT_EQ(p->mokuhyouCurrent("map_clear"), 1);
    EXPECT_EQ(p->mokuhyouCurrent("use_skill"), 1);
    EXPECT_EQ(p->mokuhyouCurrent("hiyoko"), 1);
    EXPECT_EQ(p->mokuhyouCurrent("subcoin_reward"), 1);
}

TEST_F(Missions, UnknownTagsAndTheGoalTotal) {
    // An unknown tag is ignored and reads as 0, so a misspelled one gives no error.
    p->addChallenge("jump");
    EXPECT_EQ(p->dailyCurrent("jump"), 0);
    EXPECT_EQ(p->mokuhyouCurrent("jump"), 0);
    p->addChallenge("mokuhyou_complete");
    EXPECT_EQ(p->mokuhyouTotalCount, 1);
    EXPECT_EQ(p->mokuhyouCurrent("mokuhyou_complete"), 0) << "the total is read from its field";
    EXPECT_EQ(p->dailyCurrent("hiyoko"), 0);
}

TEST_F(Missions, ClaimsAndChains) {
    p->dailyRewardGet(3);
    EXPECT_EQ(p->todayDailyNos[3], 1);
    EXPECT_EQ(p->soFlushFlg, 1);
    p->dailyRewardGet(9);  // no such row
    // Goals form chains of consecutive rows in the mission file, and this gives the row where a
    // chain begins. Inserting a row there shifts every later chain.
    EXPECT_EQ(Pro::mokuhyouFirstRow(1), 6);
    EXPECT_EQ(Pro::mokuhyouFirstRow(2), 27);
    EXPECT_EQ(Pro::mokuhyouFirstRow(9), 222);
    EXPECT_EQ(p->mokuhyouCurrentRow(6), 152);
    // Chain 6 has ten rows, 152 to 161. Twelve claims stop the position at 10, and the row shown
    // is held at 161 so that it never runs into the next chain.
    for (int i = 0; i < 12; ++i) p->mokuhyouRewardGet(6);
    EXPECT_EQ(p->mokuhyouNos[6], 10);
    EXPECT_EQ(p->mokuhyouCurrentRow(6), 161) << "a finished chain shows its last row";
    EXPECT_EQ(p->dataTables->getMissionDataNaiyouCode(p->mokuhyouCurrentRow(6)), "last_boss");
}

TEST_F(Missions, TenGoalBonus) {
    EXPECT_FALSE(p->mokuhyouTotalBonusDue());
    // The received count starts at 1 in a new game and so numbers the next bonus: the first needs
    // a total of 10, the twentieth 200.
    p->mokuhyouTotalCount = 10;
    EXPECT_TRUE(p->mokuhyouTotalBonusDue());
    p->mokuhyouTotalCount = 200;
    p->mokuhyouUketoriCount = 20;
    EXPECT_TRUE(p->mokuhyouTotalBonusDue());
    p->mokuhyouUketoriCount = 21;
    EXPECT_FALSE(p->mokuhyouTotalBonusDue()) << "twenty bonuses at most";
}

TEST_F(Missions, DiamondChest) {
    // The chest pays thirty times the town's diamonds: 2 * 30 in town 1, 8 * 30 in town 3, and
    // 1024 * 30 in the endless loop.
    EXPECT_EQ(p->subTakaraRewardGet(), 60);
    p->selectFieldKey = 3;
    EXPECT_EQ(p->subTakaraRewardGet(), 240);
    p->ed = 1;
    EXPECT_EQ(p->subTakaraRewardGet(), 1024 * 30);
}

TEST_F(Missions, DailyResetByCalendarDay) {
    // Every counter and every one of the five received marks, so a reset that skips one shows.
    auto counters = [&] {
        return std::vector<int>{p->todayTotalCount, p->todayNiwatoriLvupCount, p->todayLoginCount, p->todaySkillCount,
                                p->todayCoinRewardCount};
    };
    auto marks = [&] {
        std::vector<int> v;
        for (int i = 1; i <= Pro::DAILY_MAX; ++i) v.push_back(p->todayDailyNos[static_cast<size_t>(i)]);
        return v;
    };
    const std::vector<int> none(5, 0);
    // Fills every counter and mark with a non-zero value before the reset runs, so that each case
    // starts alike whatever the one before left.
    auto prepare = [&](double dailyAt) {
        p->dailyAt = dailyAt;
        p->todayTotalCount = 3, p->todayNiwatoriLvupCount = 7, p->todayLoginCount = 1, p->todaySkillCount = 2;
        p->todayCoinRewardCount = 4;
        for (int i = 1; i <= Pro::DAILY_MAX; ++i) p->todayDailyNos[static_cast<size_t>(i)] = 1;
        p->updateDaily();
    };
    // Eleven hours back is still today, thirteen is yesterday. What decides is the midnight
    // between them, not the time passed, which is why the fixture fixes the time zone.
    prepare(test::FIXTURE_NOW - 11 * 3600 * 1000.0);  // 01:00 the same day
    EXPECT_EQ(counters(), (std::vector<int>{3, 7, 1, 2, 4}));
    EXPECT_EQ(marks(), std::vector<int>(5, 1));
    EXPECT_EQ(p->dailyAt, test::FIXTURE_NOW - 11 * 3600 * 1000.0);
    prepare(test::FIXTURE_NOW - 13 * 3600 * 1000.0);  // 23:00 the day before
    EXPECT_EQ(counters(), none);
    EXPECT_EQ(marks(), none);
    // A reset moves dailyAt to now, so the next call on the same day leaves the counters alone.
    EXPECT_EQ(p->dailyAt, test::FIXTURE_NOW);
    prepare(test::FIXTURE_NOW + 3 * 86400 * 1000.0);  // a later day: the clock was set back
    EXPECT_EQ(p->todayNiwatoriLvupCount, 0);
    // NaN is what an unreadable date loads as, and it must count as another day.
    prepare(std::nan(""));
    EXPECT_EQ(p->todayNiwatoriLvupCount, 0);
    EXPECT_EQ(p->soFlushFlg, 0) << "the reset marks nothing";
}
