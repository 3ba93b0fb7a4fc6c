/*
 * Checks the collision tests at the last distance that hits and the first that misses. They
 * compare the anchor points of two boxes against a reach, and each pair of actors has its own rule
 * for which directions count. A null box counts as a hit in the tests that try one.
 */
#include <gtest/gtest.h>

#include "ProFixture.h"

using namespace mofu;

namespace {

struct Hits : ::testing::Test {
    test::ProFixture fx;
    std::unique_ptr<Pro> p = fx.make();
};

}  // namespace

TEST_F(Hits, ChickenAgainstEnemyTestsOnlyTheVerticalDistance) {
    const HitBox enemy{100, 500, 60, 40};
    HitBox chicken{130, 510, 10, 10};
    EXPECT_TRUE(p->checkCollisionEnemy(&chicken, &enemy)) << "30 px aside and 10 px below";
    // The enemy's height of 40 is the reach. The distance is cut to whole pixels first, so 39.9 is
    // 39 and hits while 40 misses; x = 900 plays no part.
    chicken = {900, 539.9, 0, 0};
    EXPECT_TRUE(p->checkCollisionEnemy(&chicken, &enemy)) << "39.9 px counts as 39";
    chicken.y = 540.0;
    EXPECT_FALSE(p->checkCollisionEnemy(&chicken, &enemy));
    chicken.y = 460.1;
    EXPECT_TRUE(p->checkCollisionEnemy(&chicken, &enemy)) << "above works the same";
    EXPECT_TRUE(p->checkCollisionEnemy(&chicken, nullptr));
}

TEST_F(Hits, ChickAimsFiftyPixelsAhead) {
    const HitBox enemy{0, 500, 60, 40};
    HitBox chick{0, 550, 0, 0};
    EXPECT_TRUE(p->checkCollisionHiyokoEnemy(&chick, &enemy));
    // 590 - 50 = 540 lies 40 from the enemy and misses; 589.5 gives 39.5, cut to 39, and hits.
    chick.y = 590;
    EXPECT_FALSE(p->checkCollisionHiyokoEnemy(&chick, &enemy));
    chick.y = 589.5;
    EXPECT_TRUE(p->checkCollisionHiyokoEnemy(&chick, &enemy));
    EXPECT_TRUE(p->checkCollisionHiyokoEnemy(&chick, nullptr));
}

TEST_F(Hits, ChickenAgainstBuildingNeedsBothDirections) {
    const HitBox build{0, 0, 100, 200};
    // The reach is 70 percent of the 100 by 200 box, so 70 and 140 are the first misses.
    struct Case { double x, y; bool hit; } cases[] = {
        {69.9, 139.9, true}, {70, 0, false}, {0, 140, false}, {-69, -139, true}, {10, 150, false}};
    for (const auto& c : cases) {
        const HitBox chicken{c.x, c.y, 0, 0};
        EXPECT_EQ(p->checkCollisionBuild(&chicken, &build), c.hit) << c.x << " " << c.y;
    }
    const HitBox chicken{10, 150, 0, 0};
    EXPECT_TRUE(p->checkCollisionBuildFull(&chicken, &build)) << "the full-height variant";
    EXPECT_TRUE(p->checkCollisionBuild(nullptr, &build));
}

TEST_F(Hits, EnemyAgainstMotherAndTheUnusedTests) {
    const HitBox mother{320, 30000, 200, 400};
    // The enemy is 700 above the mother and still hits, although her box is 400 high.
    HitBox enemy{420, 29300, 0, 0};
    EXPECT_TRUE(p->checkCollisionMotherEnemy(&enemy, &mother));
    enemy.x = 520;
    EXPECT_FALSE(p->checkCollisionMotherEnemy(&enemy, &mother));
    enemy = {320, 100, 0, 0};
    EXPECT_FALSE(p->checkCollisionMotherEnemy(&enemy, &mother)) << "the parked anchor is out of reach";
    const HitBox a{0, 0, 0, 0}, b{79, 59, 100, 100};
    EXPECT_TRUE(p->checkCollisionNiwatori(&a, &b));
    EXPECT_FALSE(p->checkCollisionEnemyEnemy(&a, &b));
    EXPECT_TRUE(p->checkCollisionHiyokoBuild(&a, &b) == false);
}
