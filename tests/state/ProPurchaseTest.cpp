/*
 * Checks what each kind of purchase does to the saved state: the balance, the owned stages, the
 * counters and the mark soFlushFlg. Each test starts from a fresh state made by the fixture, sets
 * balances and stages directly, and then calls the buying methods. Refused calls are checked as
 * closely as accepted ones, since a refusal has to leave the balance and the stage as they were.
 */
#include <gtest/gtest.h>

#include "ProFixture.h"

using namespace mofu;

namespace {

// The state is built from fx, so fx is declared first: members are made in order and destroyed in
// reverse, and the fixture outlives the state.
struct Purchases : ::testing::Test {
    test::ProFixture fx;
    std::unique_ptr<Pro> p = fx.make();
    // Marks are checked and cleared between steps.
    bool dirty() {
        // Reading the mark also clears it, so a later call reports only what was marked since this
        // one, and two calls in a row end in false.
        const bool d = p->soFlushFlg != 0;
        p->soFlushFlg = 0;
        return d;
    }
};

}  // namespace

TEST_F(Purchases, CoinsStayBetweenZeroAndTheCeiling) {
    p->addMoney(100);
    // 100 - 250 would be -150, and the balance stops at 0 instead.
    p->addMoney(-250);
    EXPECT_EQ(p->money, 0);
    p->addMoney(Pro::MONEY_MAX);
    p->addMoney(Pro::MONEY_MAX);
    EXPECT_EQ(p->money, Pro::MONEY_MAX);
    // A NaN amount has to be dropped before it reaches the balance. Once stored, it would fail
    // every later price comparison and could not be earned away.
    p->addMoney(std::nan(""));
    EXPECT_EQ(p->money, Pro::MONEY_MAX);
    EXPECT_FALSE(dirty()) << "earnings are saved with the next save";
}

TEST_F(Purchases, Diamonds) {
    // The fraction is cut off, not rounded: 2.7 gives 2, where rounding would give 3.
    p->addRankUpItem(2.7);
    EXPECT_EQ(p->rankUpItem, 2);
    p->rankUpItem = Pro::RANKUPITEM_MAX - 3;
    p->addRankUpItem(5);
    EXPECT_EQ(p->rankUpItem, 99999);
    p->rankUpItem = 10;
    p->addRankUpItem(-30);
    EXPECT_EQ(p->rankUpItem, -20) << "a plain subtraction may go below 0; purchases check first";
}

// Slots count from 1, so code 0 is refused like 999. A slot holds at most 99, and a refused
// addition leaves both the count and the save mark alone. With true as second argument the call
// uses up one item: slot 4 starts with 1, the first use leaves 0 and the second is refused.
TEST_F(Purchases, ItemsInSlotsOneToFive) {
    EXPECT_EQ(p->itemList[4], 1);
    p->itemList[2] = 99;
    EXPECT_FALSE(p->addItem(2));
    EXPECT_EQ(p->itemList[2], 99);
    EXPECT_FALSE(dirty());
    EXPECT_TRUE(p->addItem(3));
    EXPECT_TRUE(dirty());
    EXPECT_FALSE(p->addItem(999)) << "a code past the slots names none";
    EXPECT_FALSE(p->addItem(0));
    EXPECT_TRUE(p->addItem(4, true));
    EXPECT_EQ(p->itemList[4], 0);
    EXPECT_FALSE(p->addItem(4, true)) << "a use at 0 is refused";
    EXPECT_EQ(p->itemList[4], 0);
}

// The stage of a kind runs 0 for none, 1 for an egg won, 2 for hatched. Only the step from 1 to 2
// costs coins: kind 2 costs 200, so 199 is refused and 1000 leaves 800. The rank and level calls
// that follow lift both from 0 to 1 for nothing.
TEST_F(Purchases, HatchChargesOnlyThePrice) {
    p->money = 1000;
    EXPECT_FALSE(p->addNiwatori(2)) << "no egg won: nothing hatches";
    EXPECT_EQ(p->getNiwatoriStats[2], 0);
    EXPECT_EQ(p->money, 1000);
    p->getNiwatoriStats[2] = 1;
    p->money = 199;
    EXPECT_FALSE(p->addNiwatori(2)) << "short of the price: nothing happens";
    EXPECT_EQ(p->money, 199);
    EXPECT_EQ(p->getNiwatoriStats[2], 1);
    p->money = 1000;
    EXPECT_TRUE(p->addNiwatori(2));
    EXPECT_TRUE(p->addNiwatoriRank(2));
    EXPECT_TRUE(p->addNiwatoriLevels(2));
    EXPECT_EQ(p->money, 800);
    EXPECT_EQ(p->getNiwatoriStats[2], 2);
    EXPECT_EQ(p->getNiwatoriRanks[2], 1);
    EXPECT_EQ(p->getNiwatoriLevels[2], 1);
    EXPECT_EQ(p->mokuhyouGetNiwatoriCount, 1);
    EXPECT_EQ(p->mokuhyouNiwatoriLvupCount, 0) << "the free steps count nothing";
    EXPECT_FALSE(p->addNiwatori(2)) << "an owned kind is not bought again";
    EXPECT_EQ(p->money, 800);
}

// Level 49 is a gate. The ordinary level-up is refused there without a charge, and the rank-up
// takes its place: it costs the same price, moves the level to 50 and also counts as a level-up.
// That is why the level-up goal stands at 2 after one level-up and one rank-up.
TEST_F(Purchases, LevelUpsAndTheRankGate) {
    p->money = 1e9;
    const double cost2 = 25 * 1.18;
    p->getNiwatoriLevels[1] = 2;
    EXPECT_TRUE(p->addNiwatoriLevels(1));
    EXPECT_DOUBLE_EQ(p->money, 1e9 - cost2);
    EXPECT_EQ(p->getNiwatoriLevels[1], 3);
    EXPECT_TRUE(dirty());
    EXPECT_EQ(p->todayNiwatoriLvupCount, 1);

    p->getNiwatoriLevels[1] = 49;
    const double before = p->money;
    // The price depends on the level, so it is read before the rank-up changes that level.
    const double cost49 = p->getNiwatoriCost(1);
    EXPECT_FALSE(p->addNiwatoriLevels(1));
    EXPECT_EQ(p->money, before);
    EXPECT_EQ(p->getNiwatoriLevels[1], 49);
    EXPECT_TRUE(p->addNiwatoriRank(1));
    EXPECT_DOUBLE_EQ(p->money, before - cost49);
    EXPECT_EQ(p->getNiwatoriRanks[1], 2);
    EXPECT_EQ(p->getNiwatoriLevels[1], 50);
    EXPECT_EQ(p->mokuhyouRankUpCount, 1);
    EXPECT_EQ(p->mokuhyouNiwatoriLvupCount, 2);
    EXPECT_FALSE(p->addNiwatoriRank(1)) << "a rank-up only passes a gate level";

    p->money = 1;
    p->getNiwatoriLevels[1] = 60;
    EXPECT_FALSE(p->addNiwatoriLevels(1)) << "short of the price";
    EXPECT_EQ(p->money, 1);
    p->getNiwatoriLevels[5] = 3;
    EXPECT_FALSE(p->addNiwatoriLevels(5)) << "a kind not owned is not levelled";
    // With the balance full, the refusals below can only come from the level and rank limits or
    // from the kind's number, not from the price.
    p->money = Pro::MONEY_MAX;
    p->getNiwatoriLevels[1] = Pro::NIWATORI_LEVEL_MAX;
    p->getNiwatoriRanks[1] = Pro::NIWATORI_RANK_MAX;
    EXPECT_FALSE(p->addNiwatoriLevels(1));
    EXPECT_FALSE(p->addNiwatoriRank(1));
    EXPECT_FALSE(p->addNiwatoriLevels(43));
}

TEST_F(Purchases, ShopBadgesAndTheSummonBadge) {
    p->rankUpItem = 100000 - 1;
    EXPECT_FALSE(p->addBadge2(2)) << "badge 1 comes first";
    for (int b = 1; b <= 17; ++b) {
        p->rankUpItem = 99999;
        // An assertion that ends the test is used because each shop badge needs the one before it;
        // after one failure the rest would fail too.
        ASSERT_TRUE(p->addBadge2(b)) << b;
        p->addBadge(Pro::BADGE_NIWATORI_SPAWN_NO);
        p->addBadgeLevels(Pro::BADGE_NIWATORI_SPAWN_NO);
    }
    // Seventeen rounds leave the summon badge at level 16, its highest, while its owned flag stays
    // 1.
    EXPECT_EQ(p->getBadgeLevels[Pro::BADGE_NIWATORI_SPAWN_NO], 16);
    EXPECT_EQ(p->getBadgeStats[Pro::BADGE_NIWATORI_SPAWN_NO], 1);
    EXPECT_EQ(p->rankUpItem, 99999 - 1400);
    EXPECT_FALSE(p->addBadge2(17)) << "bought once";
    p->rankUpItem = 1799;
    EXPECT_FALSE(p->addBadge2(18)) << "short of diamonds";
    EXPECT_EQ(p->rankUpItem, 1799);
    EXPECT_EQ(p->getBadgeStats2[18], 0);
}

TEST_F(Purchases, LevelBadgesAreUnlockedAndRaisedForTheirDiamonds) {
    // The badge is cleared first so that the unlock starts from a badge not owned. The 60 diamonds
    // then pay exactly for the unlock (10) and level 2 (50).
    p->getBadgeStats[1] = 0;
    p->getBadgeLevels[1] = 0;
    p->rankUpItem = 9;
    EXPECT_FALSE(p->unlockLevelBadge(1)) << "the unlock costs 10";
    p->rankUpItem = 60;
    EXPECT_TRUE(p->unlockLevelBadge(1));
    EXPECT_EQ(p->rankUpItem, 50);
    EXPECT_EQ(p->getBadgeLevels[1], 1);
    EXPECT_FALSE(p->unlockLevelBadge(1)) << "owned once";
    EXPECT_TRUE(p->buyBadgeLevel(1)) << "level 2 costs the base, 50";
    EXPECT_EQ(p->rankUpItem, 0);
    EXPECT_EQ(p->getBadgeLevels[1], 2);
    EXPECT_FALSE(p->buyBadgeLevel(1)) << "level 3 costs 100";
    EXPECT_EQ(p->getBadgeLevels[1], 2);
    EXPECT_FALSE(p->unlockLevelBadge(Pro::BADGE_MAX + 1)) << "no record past the table";
    EXPECT_FALSE(p->buyBadgeLevel(Pro::BADGE_MAX + 1));
}

TEST_F(Purchases, MotherMoveBadgeAndOtherUnlocks) {
    p->getBadgeLevels[Pro::BADGE_MOTHER_MOVE_NO] = 0;
    EXPECT_TRUE(p->addBadgeLevels(Pro::BADGE_MOTHER_MOVE_NO));
    EXPECT_FALSE(dirty()) << "the free step marks nothing";
    EXPECT_EQ(p->getBadgeLevels[Pro::BADGE_MOTHER_MOVE_NO], 1);
    EXPECT_FALSE(p->addBadgeLevels(Pro::BADGE_MOTHER_MOVE_NO));
    EXPECT_EQ(p->getBadgeLevels[Pro::BADGE_MOTHER_MOVE_NO], 1);
    p->addSkill(3);
    EXPECT_EQ(p->getSkillStats[3], 1);
    EXPECT_TRUE(dirty());
    p->fieldClear(4);
    EXPECT_EQ(p->fieldStatus[4], 1);
    p->fieldClear(11);  // no such slot
    p->tutoUpdate(5);
    EXPECT_EQ(p->tutoStat, 5);
    EXPECT_TRUE(dirty());
    p->breakeBuild(118);
    EXPECT_EQ(p->buildStat[118], 1);
    p->addFieldLevel(2);
    EXPECT_EQ(p->fieldLevels[2], 1);
    p->facilityLevels[7] = Pro::FACILITY_LEVEL_MAX;
    p->addBuildLevel(7);
    EXPECT_EQ(p->facilityLevels[7], Pro::FACILITY_LEVEL_MAX);
}

// The winning call returns the kind, sets its stage to 1 and moves the area on by one. The event
// name is built from the town and the area in three digits, here town 1 and area 2.
TEST_F(Purchases, EggFromACage) {
    p->selectAreaKey = 2;
    EXPECT_EQ(p->addEgg(), 2);
    EXPECT_EQ(p->getNiwatoriStats[2], 1);
    EXPECT_EQ(p->selectAreaKey, 3);
    ASSERT_EQ(fx.events->size(), 1u);
    EXPECT_EQ(fx.events->back(), "banchi-1-002");
    EXPECT_TRUE(dirty());
    EXPECT_EQ(p->addEgg(), 3) << "the next cage gives the next kind";

    // Town 2, area not a multiple of 5: no event.
    p->selectFieldKey = 2;
    p->selectAreaKey = 11;
    p->addEgg();
    EXPECT_EQ(fx.events->size(), 2u);
    p->ed = 1;
    // Area 30 is a multiple of 5, so in town 2 only ed can be what holds the event back.
    p->selectAreaKey = 30;
    p->addEgg();
    EXPECT_EQ(fx.events->size(), 2u) << "no event in the endless loop";
}

TEST_F(Purchases, EmptyEggDrawWinsNothing) {
    // The loop starts at 2 because kind 1 is owned from the start. With no kind left to win, the
    // draw returns 0, which must not be used as an index.
    for (int k = 2; k <= Pro::NIWATORI_GET_MAX; ++k) p->getNiwatoriStats[k] = 2;
    p->getNiwatoriStats[0] = 0;
    p->selectAreaKey = 70;
    EXPECT_EQ(p->addEgg(), 0);
    EXPECT_EQ(p->getNiwatoriStats[0], 0) << "no kind 0 is written";
    EXPECT_EQ(p->selectAreaKey, 71) << "the capture still advances the area";
}

TEST_F(Purchases, MotherLevelAndFacilities) {
    p->money = 66240;
    EXPECT_TRUE(p->niwatoriLvup());
    EXPECT_EQ(p->niwatoriLevel, 2);
    EXPECT_EQ(p->money, 0);
    EXPECT_FALSE(p->niwatoriLvup()) << "short of the price";
    p->niwatoriLevel = 9;
    p->money = Pro::MONEY_MAX;
    EXPECT_TRUE(p->niwatoriLvup());
    EXPECT_EQ(p->niwatoriRank, 2) << "every tenth level raises the rank";
    p->niwatoriLevel = Pro::MOTHER_DATA_ROW;
    EXPECT_FALSE(p->niwatoriLvup()) << "no record past level 99";

    // Facility 1 costs 10000 for its first step, so the second step finds an empty balance and the
    // stage stays where it was.
    p->money = 10000;
    EXPECT_FALSE(p->changeFacilityStat(1, Pro::STEP_STAGE_KAIHO)) << "steps go one at a time";
    EXPECT_TRUE(dirty()) << "marked in every case";
    EXPECT_TRUE(p->changeFacilityStat(1, Pro::STEP_STAGE_BUYABLE));
    EXPECT_EQ(p->money, 0);
    EXPECT_FALSE(p->changeFacilityStat(1, Pro::STEP_STAGE_KAIHO)) << "short of the price";
    EXPECT_EQ(p->facilityStats[1], Pro::STEP_STAGE_BUYABLE);
    EXPECT_FALSE(p->changeFacilityStat(19, Pro::STEP_STAGE_BUYABLE)) << "no record for facility 19";
}
