/*
 * Checks the rules of the field in play, one frame at a time: how towns are laid out, how waves,
 * nurses and bosses come and go, how chickens are made, march, strike and fall, and how the chick
 * squad, the scrolling and the kept powers behave. Many tests build a field, call play_loop once
 * so that the first wave exists, and then reach into the slots to place, hurt or time single
 * units. The main enemy's HP is held twice, in the unit and as the shared saved HP, and several
 * checks follow the two together.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "FieldFixture.h"
#include "field/BuildMC.h"
#include "field/GroupMCScroll.h"
#include "field/HpGageEnemyMC.h"
#include "field/KanbanMC.h"
#include "field/MapBase.h"
#include "field/MotherMC.h"

namespace mofu::test {
namespace {

using Field = FieldFixture;

TEST_F(Field, ANewGameLaysOutTownOneFromTheHomeTileUp) {
    auto f = field(1, 1);
    ASSERT_EQ(f->mapNum(), 40);
    EXPECT_EQ(pro->selectMapNum, 40);
    // The far limit follows from the length: 42 tiles of 355 px less 205 give 14705 for 40 areas,
    // and 82 tiles less 205 give the 28905 of the 80-area town below.
    EXPECT_DOUBLE_EQ(f->initialMinY(), -14705);
    // There are four more tiles than areas. Tile 44 is at y 0 and tile 1, the home tile, at 43 *
    // 355 = 15265, so going up the town means a falling y.
    for (int i = 1; i <= 44; ++i) EXPECT_DOUBLE_EQ(f->maps[static_cast<size_t>(i)]->y(), (44 - i) * 355.0) << i;
    EXPECT_TRUE(dynamic_cast<MapHome*>(f->maps[1].get()));
    EXPECT_TRUE(f->maps[2]->mapRoadNow->visible());
    EXPECT_FALSE(f->maps[1]->mapRoadSpawn->visible());
    for (int a = 1; a <= 40; ++a) ASSERT_TRUE(f->buildVec[static_cast<size_t>(a)]) << a;
    EXPECT_DOUBLE_EQ(f->buildVec[1]->y(), 41 * 355.0);
    // Building 1 stands on tile 3, as 44 - 3 = 41; the last stands at 355, which is tile 43, one
    // tile farther than the same offset of two would put it.
    EXPECT_DOUBLE_EQ(f->buildVec[40]->y(), 355);
    EXPECT_TRUE(f->buildVec[40]->lastBossFlg);
    EXPECT_TRUE(f->buildVec[10]->bossFlg && f->buildVec[20]->bossFlg && f->buildVec[30]->bossFlg);
    EXPECT_TRUE(f->buildVec[2]->cageFlg && f->buildVec[5]->cageFlg);
    for (int a = 1; a <= 40; ++a) {
        const bool cloud = a >= 4;
        EXPECT_EQ(f->cloudVec[static_cast<size_t>(a)] != nullptr, cloud) << a;
        if (!cloud) continue;
        // Dark clouds mark the first area after each of the bosses at 10, 20 and 30.
        const bool dark = a == 11 || a == 21 || a == 31;
        EXPECT_EQ(f->cloudVec[static_cast<size_t>(a)]->colorTransform().redMultiplier < 1, dark) << a;
    }
    EXPECT_DOUBLE_EQ(f->kanbanVec[7]->y(), f->tileY(9) + 300);
    EXPECT_TRUE(pro->fieldScrollForcedFlg);
    EXPECT_EQ(pro->fieldSpeed, 300);
}

TEST_F(Field, AFieldBuiltAtArea37OfALongTownKeepsOnlyWhatLiesAhead) {
    pro->fieldStatus[3] = 1;
    auto f = field(3, 37);
    ASSERT_EQ(f->mapNum(), 80);
    EXPECT_DOUBLE_EQ(f->initialMinY(), -28905);
    // Three different limits apply at area 37: buildings from the current one on, tiles from one
    // before it, clouds from two after it. Slots outside hold null, so the vectors keep their
    // numbering.
    for (int a = 1; a <= 80; ++a) EXPECT_EQ(f->buildVec[static_cast<size_t>(a)] != nullptr, a >= 37) << a;
    for (int i = 1; i <= 84; ++i) EXPECT_EQ(f->maps[static_cast<size_t>(i)] != nullptr, i >= 36) << i;
    for (int a = 1; a <= 80; ++a) EXPECT_EQ(f->cloudVec[static_cast<size_t>(a)] != nullptr, a >= 39) << a;
    EXPECT_LT(f->cloudVec[41]->colorTransform().redMultiplier, 1);
    EXPECT_LT(f->cloudVec[61]->colorTransform().redMultiplier, 1);
    EXPECT_EQ(f->cloudVec[42]->colorTransform().redMultiplier, 1);
    EXPECT_TRUE(f->maps[37]->mapRoadOn->visible());
    EXPECT_TRUE(f->maps[36]->mapRoadComplete->visible());
    EXPECT_TRUE(f->maps[38]->mapRoadNow->visible());
}

TEST_F(Field, AnAreaCounterPastTheLastAreaFinishesTheTownFirst) {
    // 81 is one past the last area. The constructor closes town 4 in the state and moves on to
    // town 5 at area 1, so what was asked for is not what gets built.
    auto f = field(4, 81);
    EXPECT_EQ(pro->selectFieldKey, 5);
    EXPECT_EQ(pro->selectAreaKey, 1);
    EXPECT_EQ(pro->fieldStatus[4], 1);
    // With the nine other towns done, finishing town 10 ends the story: ed becomes 1 and the field
    // starts again in town 1, without cages and with the first sign hidden.
    for (int t = 1; t <= 9; ++t) pro->fieldStatus[static_cast<size_t>(t)] = 1;
    auto g = field(10, 81);
    EXPECT_EQ(pro->ed, 1);
    EXPECT_EQ(pro->selectFieldKey, 1);
    EXPECT_FALSE(g->kanbanVec[1]->visible());
    for (const auto& b : g->buildVec) EXPECT_FALSE(b && b->cageFlg);
}

// The followers of a group of 7 that join at a saved HP share.
struct FollowerCase {
    double share;
    int joined;
};

class Followers : public FieldFixture, public ::testing::WithParamInterface<FollowerCase> {};

TEST_P(Followers, JoinByTheMainEnemysHpShare) {
    const double full = pro->getEnemyStatus(1, 18);
    // Set before the field runs, because the wave reads the saved HP when it starts.
    pro->selectEnemyHP = full * GetParam().share;
    auto f = field(1, 18);
    f->play_loop();
    ASSERT_EQ(f->mobCount, 7);
    int joined = 0;
    for (int j = 1; j < 7; ++j) joined += f->enemyVec[static_cast<size_t>(f->enemyMainIndex + j)] != nullptr;
    EXPECT_EQ(joined, GetParam().joined);
    // The count alone would accept gaps; this asks that the joined ones fill the slots right after
    // the main enemy.
    for (int j = 1; j <= GetParam().joined; ++j) EXPECT_TRUE(f->enemyVec[static_cast<size_t>(f->enemyMainIndex + j)]);
}

// The shares fit one seventh per member: 0.40 * 7 = 2.8 gives two followers, 0.28 * 7 = 1.96 gives
// one, 0.14 * 7 = 0.98 none, and a full group stops at six. The last two values lie just under a
// step.
INSTANTIATE_TEST_SUITE_P(Shares, Followers,
                         ::testing::Values(FollowerCase{1.0, 6}, FollowerCase{0.40, 2}, FollowerCase{0.28, 1},
                                           FollowerCase{0.14, 0}));

TEST_F(Field, FollowersLeaveUnpaidFromTheLastOneDownAsTheGroupHpFalls) {
    auto f = field(1, 18);
    f->play_loop();
    ASSERT_EQ(f->mobCount, 7);
    auto main = f->enemyVec[static_cast<size_t>(f->enemyMainIndex)];
    for (int i = 0; i < 20; ++i) f->play_loop();  // the entries end
    auto last = f->enemyVec[static_cast<size_t>(f->enemyMainIndex + 6)];
    ASSERT_EQ(last->enemyStatus, EnemyMC::MOB);
    // The 0.85 left lies under 6/7 = 0.857 but well over 5/7 = 0.714, so the sixth follower alone
    // has to go.
    main->addDamage(main->HPMAX * 0.15);
    f->play_loop();
    EXPECT_EQ(last->enemyStatus, EnemyMC::LOSE);
    EXPECT_TRUE(last->noMoneyFlg);
    EXPECT_EQ(f->enemyVec[static_cast<size_t>(f->enemyMainIndex + 5)]->enemyStatus, EnemyMC::MOB);
}

TEST_F(Field, ABossComesWithSixNursesWhoStayUntilItFallsAndFallWithItUnpaid) {
    auto f = field(1, 10);
    f->play_loop();
    auto boss = f->enemyVec[static_cast<size_t>(f->enemyMainIndex)];
    ASSERT_EQ(boss->bossFlg, 1);
    ASSERT_EQ(f->mobCount, 7);
    for (int j = 1; j < 7; ++j) {
        auto n = f->enemyVec[static_cast<size_t>(f->enemyMainIndex + j)];
        ASSERT_TRUE(n);
        EXPECT_EQ(n->enemyNo, Pro::NURSE_ENEMY_NO);
        EXPECT_TRUE(n->nurseFlg);
    }
    for (int i = 0; i < 20; ++i) f->play_loop();
    boss->addDamage(boss->HPMAX * 0.9);
    f->play_loop();
    for (int j = 1; j < 7; ++j) EXPECT_NE(f->enemyVec[static_cast<size_t>(f->enemyMainIndex + j)]->enemyStatus, EnemyMC::LOSE);
    boss->addDamage(boss->HPMAX);
    f->play_loop();
    for (int j = 1; j < 7; ++j) {
        auto n = f->enemyVec[static_cast<size_t>(f->enemyMainIndex + j)];
        EXPECT_EQ(n->enemyStatus, EnemyMC::LOSE);
        EXPECT_TRUE(n->noMoneyFlg);
    }
}

struct RegenCase {
    int town, area;
    // The frame of the first gain, counted with the wave's first frame as 1.
    int frame;
    double share;
};

class Regeneration : public FieldFixture, public ::testing::WithParamInterface<RegenCase> {};

TEST_P(Regeneration, HealAreasRegainAShareOfFullHpOnTheirPeriod) {
    const auto c = GetParam();
    pro->fieldStatus[c.town] = 1;
    auto f = field(c.town, c.area);
    f->play_loop();
    auto main = f->enemyVec[static_cast<size_t>(f->enemyMainIndex)];
    ASSERT_TRUE(main->needsRecovery);
    // The nurses stay: the group still regains a single share per period.
    main->addDamage(main->HPMAX * 0.9);
    const double before = main->HP;
    int frame = 1;  // the wave's first frame counted already
    while (main->HP == before && frame < 200) {
        f->play_loop();
        ++frame;
    }
    EXPECT_EQ(frame, c.frame);
    EXPECT_NEAR(main->HP - before, c.share * main->HPMAX, 1e-6 * main->HPMAX);
    EXPECT_DOUBLE_EQ(pro->selectEnemyHP, main->HP);
}

// Area 15 shows the period differing by town, 43 against 67 frames; the three cases of town 1 keep
// the period and differ in share, from 0.25 to 0.4.
INSTANTIATE_TEST_SUITE_P(Periods, Regeneration,
                         ::testing::Values(RegenCase{1, 15, 43, 0.25}, RegenCase{2, 15, 67, 0.25},
                                           RegenCase{1, 20, 43, 0.3}, RegenCase{1, 40, 43, 0.4}));

TEST_F(Field, AFallenEnemyDropsItsCoinsOnFrame20AndGoesOnFrame49) {
    auto f = field(1, 1);
    f->play_loop();
    // The slot is remembered because enemyMainIndex may move to the next wave while this enemy is
    // still on the field.
    const int slot = f->enemyMainIndex;
    auto main = f->enemyVec[static_cast<size_t>(slot)];
    for (int i = 0; i < 15; ++i) f->play_loop();
    const double money = pro->money;
    // The defeat takes effect inside addDamage: status, shared HP and the building's BREAK are
    // checked before another step is run.
    main->addDamage(main->HPMAX * 2);
    EXPECT_EQ(main->enemyStatus, EnemyMC::LOSE);
    EXPECT_EQ(pro->selectEnemyHP, 0);
    EXPECT_EQ(f->buildVec[1]->buildStatus, BuildMC::BREAK);
    int coinFrame = 0, goneFrame = 0;
    // Frame 1 is the first step after the blow. The slot, not the local pointer, tells when the
    // enemy is gone, since the pointer keeps the object alive.
    for (int frame = 1; frame <= 60 && !goneFrame; ++frame) {
        f->play_loop();
        if (!coinFrame && main->loseCoinFlg) coinFrame = frame;
        if (!f->enemyVec[static_cast<size_t>(slot)]) goneFrame = frame;
    }
    EXPECT_EQ(coinFrame, 20);
    EXPECT_EQ(goneFrame, 49);
    EXPECT_GT(pro->money, money);
}

TEST_F(Field, ADefeatedChickenFadesFromFrame25AndIsRemovedOnFrame41) {
    auto f = field(1, 1);
    f->niwatoriCreate();
    auto n = f->niwatoriVec[0];
    ASSERT_TRUE(n);
    // Setting the status by hand starts the fall without an enemy; the local pointer keeps alpha
    // readable up to the removal.
    n->niwatoriStatus = NiwatoriMC::LOSE;
    int fadeFrame = 0, goneFrame = 0;
    for (int frame = 1; frame <= 60 && !goneFrame; ++frame) {
        f->play_loop();
        if (!fadeFrame && n->alpha() < 1) fadeFrame = frame;
        if (!f->niwatoriVec[0]) goneFrame = frame;
    }
    EXPECT_EQ(fadeFrame, 25);
    EXPECT_EQ(goneFrame, 41);
}

TEST_F(Field, AChickenMarchesUpHitsTheMainEnemyAndTheSharedHpFallsByItsAttack) {
    auto f = field(1, 12);
    f->play_loop();
    auto main = f->enemyVec[static_cast<size_t>(f->enemyMainIndex)];
    f->niwatoriCreate();
    auto n = f->niwatoriVec[0];
    n->hp = 1e12;  // survives the counter-hit
    const double attack = pro->getNiwatoriAttack(1);
    const double before = pro->selectEnemyHP;
    // Only with more HP left than one attack is the drop equal to the attack and not cut at 0.
    ASSERT_LT(attack, before);
    int frames = 0;
    while (pro->selectEnemyHP == before && frames < 2000) {
        f->play_loop();
        ++frames;
    }
    ASSERT_LT(frames, 2000);
    EXPECT_DOUBLE_EQ(before - pro->selectEnemyHP, attack);
    EXPECT_EQ(n->niwatoriStatus, NiwatoriMC::ATTACK);
    EXPECT_EQ(played("SE_battle_attack_niwatori"), 1);
    EXPECT_LT(std::fabs(n->y() - main->y()), 100 + 1);
    // The recoil takes the chicken 80 px back over 15 frames, then it marches on.
    const double hitY = n->y();
    // After 14 steps the chicken must still be recoiling; the fifteenth ends it.
    for (int i = 0; i < 14; ++i) f->play_loop();
    EXPECT_EQ(n->niwatoriStatus, NiwatoriMC::ATTACK);
    f->play_loop();
    EXPECT_EQ(n->niwatoriStatus, NiwatoriMC::MOVE);
    EXPECT_NEAR(n->y(), hitY + 80, 1);
}

// Two chickens that reach the main enemy in the same frame: the first hit defeats it and pays its
// diamonds; the second finds it down and neither pays again nor takes a counter-hit.
TEST_F(Field, TheSecondHitOnAnEnemyDownInTheSameFramePaysNothingAndHurtsNobody) {
    auto f = field(1, 12);
    f->play_loop();
    auto main = f->enemyVec[static_cast<size_t>(f->enemyMainIndex)];
    f->niwatoriCreate();
    f->niwatoriCreate();
    auto first = f->niwatoriVec[0], second = f->niwatoriVec[1];
    ASSERT_TRUE(first && second);
    second->setPosition(first->x(), first->y());
    first->hp = second->hp = 1e12;
    // Both copies of the HP are lowered, the unit's and the shared one, so that the next hit is
    // the last.
    main->HP = 1;
    pro->selectEnemyHP = 1;
    const int diamonds = pro->rankUpItem;
    int frames = 0;
    while (main->enemyStatus != EnemyMC::LOSE && frames < 2000) {
        f->play_loop();
        ++frames;
    }
    ASSERT_LT(frames, 2000);
    EXPECT_EQ(first->niwatoriStatus, NiwatoriMC::ATTACK);
    EXPECT_EQ(second->niwatoriStatus, NiwatoriMC::ATTACK) << "both arrived in the frame of the defeat";
    EXPECT_EQ(pro->rankUpItem - diamonds, pro->getEnemyRankUpItemValue(true));
    const int hurt = (first->hp < 1e12) + (second->hp < 1e12);
    EXPECT_EQ(hurt, 1) << "only the chicken that struck took the counter-hit";
    for (int i = 0; i < 30; ++i) f->play_loop();
    EXPECT_EQ(pro->rankUpItem - diamonds, pro->getEnemyRankUpItemValue(true));
}

// The newest back-lit chicken survives the first hit of a boss at 1 HP while the next kind is still to
// hatch; only the first hit, only from a boss (an area boss or the town's last), only for that chicken.
TEST_F(Field, TheNewestBackLitChickenSurvivesOnlyItsFirstBossHit) {
    for (const auto& [area, bossType] : {std::pair{10, 1}, std::pair{40, 2}}) {
        SCOPED_TRACE("boss type " + std::to_string(bossType));
        auto f = field(1, area);
        f->play_loop();
        auto boss = f->enemyVec[static_cast<size_t>(f->enemyMainIndex)];
        ASSERT_TRUE(boss);
        ASSERT_EQ(boss->bossFlg, bossType);
        auto nurse = f->enemyVec[static_cast<size_t>(f->enemyMainIndex + 1)];
        ASSERT_TRUE(nurse && nurse->bossFlg == 0);
        struct Case {
            const char* name;
            bool backLit;
            bool fromBoss;
            bool nextOwned;
            bool survives;
        };
        // Each row after the first changes a single condition of the rule, so a failure names the
        // condition that is not honoured.
        const Case cases[] = {
            {"the rule", true, true, false, true},
            {"not back-lit", false, true, false, false},
            {"hit by a nurse", true, false, false, false},
            {"the next kind already hatched", true, true, true, false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            pro->getNiwatoriStats[2] = c.nextOwned ? 2 : 0;
            // A new chicken may take a free slot left by an earlier case, so it is found by
            // comparing the slots before and after the summon.
            std::vector<std::shared_ptr<NiwatoriMC>> before(f->niwatoriVec.begin(), f->niwatoriVec.end());
            f->niwatoriCreate();
            std::shared_ptr<NiwatoriMC> n;
            for (std::size_t i = 0; i < f->niwatoriVec.size(); ++i)
                if (f->niwatoriVec[i] && (i >= before.size() || f->niwatoriVec[i] != before[i])) n = f->niwatoriVec[i];
            ASSERT_TRUE(n);
            // Kind and back light are forced, whatever the summon chose, so that the row alone
            // decides the case.
            n->niwatoriNo = 1;
            n->isBackLight = c.backLit;
            // The attacker is passed in because the rule depends on it; the damage is meant to
            // kill outright, so survival can come only from the rule.
            n->addDamage(1e30, (c.fromBoss ? boss : nurse).get());
            EXPECT_EQ(n->niwatoriStatus == NiwatoriMC::LOSE, !c.survives);
            if (c.survives) {
                EXPECT_EQ(n->hp, 1);
                n->addDamage(1e30, boss.get());
                EXPECT_EQ(n->niwatoriStatus, NiwatoriMC::LOSE) << "the second boss hit takes it";
            }
        }
        f->removeFromParent();
    }
}

TEST(AreaLifetime, TableByTown) {
    const int expected[] = {10, 13, 8, 6, 5, 4, 4, 4, 4, 4};
    // The array counts from 0 and towns from 1, so town t is expected[t - 1]; towns 0 and 11 on
    // either side must give 0.
    for (int t = 1; t <= 10; ++t) EXPECT_EQ(NiwatoriMC::niwatoriLoseArea(t), expected[t - 1]) << t;
    EXPECT_EQ(NiwatoriMC::niwatoriLoseArea(0), 0);
    EXPECT_EQ(NiwatoriMC::niwatoriLoseArea(11), 0);
}

TEST_F(Field, ALifetimeRunsOutOnlyOutsideTheStorysFirstTowns) {
    for (int town : {4, 5}) {
        pro->fieldStatus[town] = 1;
        auto f = field(town, 3);
        f->niwatoriCreate();
        auto n = f->niwatoriVec[0];
        n->hp = 1e300;
        // Made in area 3 and hit in area 8, the chicken is five areas old, which uses up the
        // lifetime of 5 that the table gives town 5.
        pro->selectAreaKey = 8;
        f->play_loop();
        auto e = f->enemyVec[static_cast<size_t>(f->enemyMainIndex)];
        n->addDamage(1, e.get());
        EXPECT_EQ(n->niwatoriStatus == NiwatoriMC::LOSE, town == 5) << town;
        EXPECT_EQ(n->loseAreaFlg, town == 5) << town;
    }
}

TEST_F(Field, OnlyKindOneOwnedMakesKindOneChickensInTheOrdinaryLayer) {
    auto f = field(1, 1);
    for (int i = 0; i < 30; ++i) f->niwatoriCreate();
    for (int i = 0; i < 30; ++i) {
        auto n = f->niwatoriVec[static_cast<size_t>(i)];
        ASSERT_TRUE(n);
        EXPECT_EQ(n->niwatoriNo, 1);
        EXPECT_FALSE(n->isBackLight);
        EXPECT_LT(f->getChildIndex(n), f->getChildIndex(f->getChildByName("niwatoriDummy")));
    }
    EXPECT_EQ(played("SE_mother_tap"), 30);
}

TEST_F(Field, EveryEleventhChickenIsTheNewestKindAndAfterAHatchTheNextThreeAre) {
    own(2);
    own(3);
    auto f = field(2, 3);
    std::vector<int> kinds;
    for (int i = 0; i < 22; ++i) {
        f->niwatoriCreate();
        kinds.push_back(f->niwatoriVec[static_cast<size_t>(i)]->niwatoriNo);
    }
    // Index 10 is the eleventh summon and 21 the twenty-second; the kinds of the summons in
    // between are not checked.
    EXPECT_EQ(kinds[10], 3);
    EXPECT_EQ(kinds[21], 3);
    EXPECT_TRUE(f->niwatoriVec[10]->isBackLight);

    // Kind 4 stays unowned, so the newest kind is the highest owned number and not the count of
    // kinds.
    own(5);
    pro->newNiwatoriSpawnFlg = true;
    pro->newNiwatoriSpawnCount = 0;
    // These are the three summons after the hatch; only the first carries newFlg, and the flag in
    // the state is down after the fourth.
    for (int i = 22; i < 25; ++i) {
        f->niwatoriCreate();
        EXPECT_EQ(f->niwatoriVec[static_cast<size_t>(i)]->niwatoriNo, 5);
        EXPECT_EQ(f->niwatoriVec[static_cast<size_t>(i)]->newFlg, i == 22);
    }
    f->niwatoriCreate();
    EXPECT_FALSE(pro->newNiwatoriSpawnFlg);
}

TEST_F(Field, WithAHundredChickensAFullGaugeSpawnsNothingAndIsSilent) {
    auto f = field(1, 1);
    for (int i = 0; i < 100; ++i) f->niwatoriCreate();
    for (const auto& n : f->niwatoriVec) ASSERT_TRUE(n);
    sound->clearRecord();
    f->niwatoriCreate();
    EXPECT_EQ(played("SE_mother_tap"), 0);
}

TEST_F(Field, ChickensAreSentTowardsThreeHundredPixelsBelowTheMainEnemy) {
    auto f = field(1, 1);
    f->play_loop();
    for (int i = 0; i < 15; ++i) f->play_loop();
    auto main = f->enemyVec[static_cast<size_t>(f->enemyMainIndex)];
    f->niwatoriCreate();
    auto n = f->niwatoriVec[0];
    // The 300 px are reduced by 3 and 80: an enemy at y 1000 gives an end point at 1217.
    EXPECT_DOUBLE_EQ(n->moveAnimeHelper.endPoint.y, main->y() + 300 - 3 - 80);
    EXPECT_NEAR(n->moveAnimeHelper.endPoint.x, 320, 40);
    EXPECT_DOUBLE_EQ(n->y(), FieldMC::MOTHER_Y);
}

TEST_F(Field, AFullEnemyListStartsNoWaveAndWritesPastNoSlot) {
    auto f = field(1, 7);
    auto filler = std::make_shared<EnemyMC>(context());
    // Slots 1 to 29 are taken and slot 0 stays empty; the wave must not start there either.
    for (int i = 1; i <= 29; ++i) f->enemyVec[static_cast<size_t>(i)] = filler;
    f->enemyMainIndex = 0;
    const int waves = f->areaRenzokuCount;
    f->play_loop();
    EXPECT_EQ(f->areaRenzokuCount, waves);
    ASSERT_EQ(f->enemyVec.size(), 30u);
    EXPECT_EQ(f->enemyVec[0], nullptr);

    // A wave in the last slots never writes a follower past slot 29.
    for (int i = 1; i <= 29; ++i) f->enemyVec[static_cast<size_t>(i)] = i < 26 ? filler : nullptr;
    f->play_loop();
    EXPECT_EQ(f->enemyMainIndex, 26);
    EXPECT_EQ(f->enemyVec.size(), 30u);
}

TEST_F(Field, TheDragScrollHandsTheCameraToThePlayerAndStopsAtTheFarEnd) {
    auto f = field(1, 1);
    auto scroll = MyScroll::make<GroupMCScroll>(f, pro);
    EXPECT_DOUBLE_EQ(scroll->getMIN_Y(), -14705);
    EXPECT_DOUBLE_EQ(scroll->maxY(), 0);
    f->setY(scroll->getMIN_Y());
    scroll->_start();
    pro->fieldScrollForcedFlg = false;
    runtime.pointerDown({320, 600});
    // The first move of 1 px hands the camera over without moving it. The next one is measured
    // from the press: 700 - 600 = 100 px, not 99.
    runtime.pointerMove({320, 601});
    EXPECT_TRUE(pro->fieldScrollFlg);
    EXPECT_DOUBLE_EQ(f->y(), -14705);
    runtime.pointerMove({320, 700});
    EXPECT_DOUBLE_EQ(f->y(), -14705 + 100);
    runtime.pointerUp({320, 700});
    f->setY(-100);
    runtime.pointerDown({320, 300});
    runtime.pointerMove({320, 320});
    // The drag of 700 px from y -100 would reach 600 but is held at the upper limit of 0.
    runtime.pointerMove({320, 1000});
    EXPECT_DOUBLE_EQ(f->y(), 0);
    runtime.pointerUp({320, 1000});
    scroll->setMIN_Y(40);
    // The stop is (area - length - 2) * 355: 40 - 42 = -2 tiles here, and with a length of 80
    // below, 40 - 82 = -42 tiles, which is -14910.
    EXPECT_DOUBLE_EQ(scroll->getMIN_Y(), (-40 + 38) * 355.0);
    pro->selectMapNum = 80;
    scroll->setMIN_Y(40);
    EXPECT_DOUBLE_EQ(scroll->getMIN_Y(), -14910);
    scroll->_remove();
}

}  // namespace
}  // namespace mofu::test

namespace mofu::test {
namespace {

// A marching chicken placed just below a building, with no enemy on the field.
TEST_F(Field, AChickenThatTouchesABuildingMakesItFlashAndRecoils200Px) {
    for (int area : {1, 39, 40}) {
        auto f = field(1, 1);
        f->niwatoriCreate();
        auto n = f->niwatoriVec[0];
        n->hp = 1e12;
        n->EndCoolBackToujyou();
        n->niwatoriStatus = NiwatoriMC::MOVE;
        auto b = f->buildVec[static_cast<size_t>(area)];
        n->setPosition(320, b->y() + 0.7 * b->hitBox().height - 20);
        // Only the chicken steps: the wave and the camera stay out of this.
        n->play_loop(*f);
        ASSERT_EQ(n->niwatoriStatus, NiwatoriMC::ATTACK) << area;
        const double hitY = n->y();
        // The touch sets the attack status; the flash is checked after one more step, and 15
        // further steps complete the recoil.
        n->play_loop(*f);
        EXPECT_TRUE(b->damageFlg) << area;
        for (int i = 0; i < 15; ++i) n->play_loop(*f);
        EXPECT_NEAR(n->y(), hitY + 200, 1.5) << area;
    }
}

}  // namespace
}  // namespace mofu::test

#include "field/SkillHiyoko.h"

namespace mofu::test {
namespace {

TEST_F(Field, TheChickSquadFormsAZigzagColumnAndASecondLaunchReleasesTheFirst) {
    auto f = field(1, 1);
    f->play_loop();
    for (int i = 0; i < 15; ++i) f->play_loop();
    auto main = f->enemyVec[static_cast<size_t>(f->enemyMainIndex)];
    f->skillHiyokoCreate();
    EXPECT_EQ(played("SE_skill_hiyoko_1"), 1);
    std::vector<std::weak_ptr<SkillHiyoko>> first;
    for (int i = 0; i < 20; ++i) {
        auto h = f->skillHiyokoVec[static_cast<size_t>(i)];
        ASSERT_TRUE(h);
        EXPECT_EQ(h->topFlg, i == 0 || i == 19);
        // The first and the last chick go up the middle; odd ones stand 43 px to the left and even
        // ones 30 px to the right. With 50 px between them, number 19 aims 1150 px below the
        // enemy.
        const double dx = i == 0 || i == 19 ? 0 : i % 2 ? -43 : 30;
        EXPECT_DOUBLE_EQ(h->moveAnimeHelper.endPoint.x, 320 + dx) << i;
        EXPECT_DOUBLE_EQ(h->moveAnimeHelper.endPoint.y, main->y() + 200 + 50 * i) << i;
        first.push_back(h);
    }
    pro->skillHiyokoAttackFlg = true;
    f->skillHiyokoCreate();
    EXPECT_FALSE(pro->skillHiyokoAttackFlg);
    for (int i = 0; i < 20; ++i) {
        // A chick of the first squad may be gone or only marked for deletion; either way its slot
        // must hold a new one.
        EXPECT_TRUE(first[static_cast<size_t>(i)].expired() || first[static_cast<size_t>(i)].lock()->deleteFlg);
        EXPECT_NE(f->skillHiyokoVec[static_cast<size_t>(i)], first[static_cast<size_t>(i)].lock());
    }
}

TEST_F(Field, AChickThatMeetsNothingIsReleasedPastTheFarEnd) {
    auto f = field(1, 1);
    f->skillHiyokoCreate();  // no wave yet: the squad aims below the building
    for (auto& h : f->skillHiyokoVec) {
        h->EndCoolBackToujyou();
        h->toujyouCount = 8;
        h->hiyokoStatus = SkillHiyoko::MOVE;
        h->setY(-600);
    }
    for (int i = 0; i < 10; ++i)
        for (int s = 0; s < 20; ++s)
            if (auto h = f->skillHiyokoVec[static_cast<size_t>(s)]) {
                h->play_loop(*f);
                // play_loop only marks a chick; taking it out of its slot is the caller's part,
                // here done by the test.
                if (h->deleteFlg) f->deleteSkillHiyoko(s);
            }
    for (const auto& h : f->skillHiyokoVec) EXPECT_FALSE(h);
}

}  // namespace
}  // namespace mofu::test

namespace mofu::test {
namespace {

TEST_F(Field, ARichManCountsOneKnockOutAndLeavesTheSharedHpAlone) {
    pro->kanemochiFlg = true;
    auto f = field(1, 12);
    f->play_loop();
    auto rich = f->enemyVec[static_cast<size_t>(f->enemyMainIndex)];
    ASSERT_TRUE(rich->richFlg);
    EXPECT_EQ(rich->enemyNo, Pro::RICH_ENEMY_NO);
    EXPECT_EQ(f->mobCount, 1);
    EXPECT_DOUBLE_EQ(rich->HP, pro->getAllAttackAverage());
    const double shared = pro->selectEnemyHP;
    rich->addDamage(rich->HP * 2);
    // This hit lands on an enemy that is already down and must not raise the count to 2.
    rich->addDamage(10);
    EXPECT_EQ(pro->kanemochiKnockOutCount, 1);
    EXPECT_DOUBLE_EQ(pro->selectEnemyHP, shared);
    EXPECT_EQ(rich->enemyStatus, EnemyMC::LOSE);
}

TEST_F(Field, AHeldUpBossCountsNothingAndFallsAtTheFirstHitAfterThePanelIsLowered) {
    auto f = field(1, 10);
    f->play_loop();
    auto boss = f->enemyVec[static_cast<size_t>(f->enemyMainIndex)];
    for (int i = 0; i < 15; ++i) f->play_loop();
    host->panelOpen = true;
    // The open panel together with this flag holds the defeat up: twice the full HP neither fells
    // the boss nor pays.
    pro->kyoukaFullFlg = 1;
    const int diamonds = pro->rankUpItem;
    boss->addDamage(boss->HPMAX * 2);
    EXPECT_NE(boss->enemyStatus, EnemyMC::LOSE);
    EXPECT_EQ(pro->rankUpItem, diamonds);
    host->panelOpen = false;
    // A hit of 1 is enough now, although it is tiny against the boss's full HP: the earlier damage
    // still counts.
    boss->addDamage(1);
    EXPECT_EQ(boss->enemyStatus, EnemyMC::LOSE);
    EXPECT_GT(pro->rankUpItem, diamonds);
    EXPECT_TRUE(pro->cageOpenFlg);
}

TEST_F(Field, OnlyTheLeaderWritesTheSavedHpAndANurseOnlyGestures) {
    pro->fieldStatus[2] = 1;
    auto f = field(2, 15);
    f->play_loop();
    auto main = f->enemyVec[static_cast<size_t>(f->enemyMainIndex)];
    ASSERT_GT(f->mobCount, 1);
    auto nurse = f->enemyVec[static_cast<size_t>(f->enemyMainIndex + 1)];
    ASSERT_TRUE(nurse && nurse->nurseFlg);
    for (int i = 0; i < 15; ++i) f->play_loop();
    main->addDamage(main->HPMAX * 0.9);
    const double before = main->HP;
    nurse->recoveryCount = nurse->recoveryPeriod();  // the nurse's period ends on its next step
    main->recoveryCount = -1000;                     // the leader's does not, in this frame
    f->play_loop();
    EXPECT_DOUBLE_EQ(main->HP, before);
    EXPECT_DOUBLE_EQ(pro->selectEnemyHP, main->HP);
    EXPECT_EQ(nurse->enemyStatus, EnemyMC::MOBATTACK);
    // Now the leader's own period ends, and the share is added to its HP and to the shared HP in
    // one step.
    main->recoveryCount = main->recoveryPeriod();
    f->play_loop();
    EXPECT_NEAR(main->HP - before, 0.25 * main->HPMAX, 1e-6 * main->HPMAX);
    EXPECT_DOUBLE_EQ(pro->selectEnemyHP, main->HP);
}

TEST_F(Field, TheFirstBadgeDialogueOpensOnceAndTownTenAreaEightyResetsTheSkills) {
    auto f = field(1, 6);
    f->play_loop();
    // Removing the main enemy by hand lets the field go on to a second wave; the dialogue must
    // still have opened only once.
    f->deleteEnemy(f->enemyMainIndex);
    f->play_loop();
    int opened = 0;
    for (const auto& c : host->calls) opened += c == "kaiwa 32";
    EXPECT_EQ(opened, 1);

    pro->fieldStatus[10] = 1;
    auto g = field(10, 80);
    g->niwatoriCreate();
    // Skill 3 is left running with 40 on its counter, so that the reset has something to clear.
    // The chicken made just before must fall in the same step.
    pro->skillIntervalStat[3] = 1;
    pro->skillInterval[3] = 40;
    g->play_loop();
    EXPECT_EQ(pro->skillIntervalStat[3], 0);
    EXPECT_EQ(pro->skillInterval[3], 0);
    EXPECT_EQ(g->niwatoriVec[0]->niwatoriStatus, NiwatoriMC::LOSE);
}

}  // namespace
}  // namespace mofu::test

namespace mofu::test {
namespace {

// The kept powers follow every input of the formulas.
TEST_F(Field, KeptPowersFollowLevelsRanksBadgesSkillsAndTheFever) {
    own(2);
    UnitPowers powers(pro);
    // The kept values are compared with those worked out afresh, so a change of input that the
    // store misses shows at the next call.
    auto same = [&](int kind) {
        EXPECT_DOUBLE_EQ(powers.attack(kind), pro->getNiwatoriAttack(kind));
        EXPECT_DOUBLE_EQ(powers.hp(kind), pro->getNiwatoriHp(kind));
        EXPECT_DOUBLE_EQ(powers.speed(kind), pro->getNiwatoriSpeed(kind));
    };
    same(2);
    pro->getNiwatoriLevels[2] = 35;
    same(2);
    pro->getNiwatoriRanks[2] = 3;
    same(2);
    pro->getBadgeStats2[4] = 1;
    // Badges are the one input changed here that is followed by an explicit refresh; levels,
    // ranks, skills and the fever are noticed without one.
    powers.refreshBadges();
    same(2);
    pro->skillIntervalStat[Pro::SKILL_BIG] = 1;
    same(2);
    pro->skillIntervalStat[Pro::SKILL_TAMAGO] = 1;
    same(2);
    pro->kanemochiFlg = true;
    same(2);
    EXPECT_DOUBLE_EQ(powers.enemyStatus(1, 2), pro->getEnemyStatus(1, 2));
    pro->tutoStat = 3;
    EXPECT_DOUBLE_EQ(powers.enemyStatus(1, 2), pro->getEnemyStatus(1, 2));
    pro->ed = 1;
    EXPECT_DOUBLE_EQ(powers.enemyStatus(1, 2), pro->getEnemyStatus(1, 2));
    EXPECT_DOUBLE_EQ(powers.attack(99), 0);
}

TEST_F(Field, EveryBuildAtTutorialStageThreeStartsTheLessonOver) {
    // The state is filled with leftovers first, because the reset happens while the field is being
    // built: no step is run before the checks.
    pro->tutoStat = 3;
    pro->money = 500;
    pro->rankUpItem = 7;
    pro->getNiwatoriLevels[1] = 4;
    pro->selectEnemyHP = 12;
    pro->cageOpenFlg = pro->cageStopFlg = true;
    auto f = field(1, 1);
    EXPECT_EQ(pro->money, 0);
    EXPECT_EQ(pro->rankUpItem, 0);
    EXPECT_EQ(pro->getNiwatoriLevels[1], 1);
    EXPECT_EQ(pro->selectEnemyHP, 0);
    EXPECT_FALSE(pro->cageOpenFlg || pro->cageStopFlg);
}

TEST_F(Field, AnUnhatchedSecondKindPromptsOnceAboutASecondIn) {
    own(2, 1);
    auto f = field(1, 3);
    for (int i = 0; i < 24; ++i) f->play_loop();
    EXPECT_FALSE(f->summonButtonOn);
    f->play_loop();
    EXPECT_TRUE(f->tutoFieldStopFlg);
    EXPECT_TRUE(f->summonButtonOn);
    // Letting the field go on by hand gives it 50 further steps in which the prompt must not come
    // back.
    f->tutoFieldStopFlg = false;
    for (int i = 0; i < 50; ++i) f->play_loop();
    int prompts = 0;
    for (const auto& c : host->calls) prompts += c == "kaiwa 4";
    EXPECT_EQ(prompts, 1);
}

}  // namespace
}  // namespace mofu::test

namespace mofu::test {
namespace {

TEST_F(Field, AReleasedFieldHoldsNothingAndIgnoresLaterCalls) {
    auto f = field(1, 1);
    f->play_loop();
    f->niwatoriCreate();
    f->skillHiyokoCreate();
    std::weak_ptr<NiwatoriMC> chicken = f->niwatoriVec[0];
    pro->skillHiyokoAttackFlg = true;
    f->_delete();
    EXPECT_FALSE(pro->skillHiyokoAttackFlg);
    EXPECT_EQ(f->numChildren(), 0);
    // The test holds only a weak pointer, so its expiry shows that the field really let go of the
    // chicken.
    EXPECT_TRUE(chicken.expired());
    f->play_loop();
    f->niwatoriCreate();
    f->skillHiyokoCreate();
    for (const auto& n : f->niwatoriVec) EXPECT_FALSE(n);
}

}  // namespace
}  // namespace mofu::test
