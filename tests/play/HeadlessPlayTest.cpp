#include <gtest/gtest.h>

#include "state/Pro.h"
#include "support/GameHarness.h"
#include "support/HeadlessPlayer.h"

namespace mofu::test {

// A new game played through town 1 as a steady player does, taps through the hit test and breaks
// between sessions: the town falls within the hours the balance allows and no area holds the player long.
TEST(HeadlessPlayTest, ASteadyPlayerClearsTownOneInTime) {
    GameHarness h;
    ASSERT_TRUE(h.settle());
    HeadlessPlayer player(h, PlayStrategy{.maxPlayHours = 6});
    ASSERT_TRUE(player.playUntil([](const Pro& p) { return p.selectFieldKey >= 2; })) << "stalled at " << player.where();
    ASSERT_FALSE(player.towns().empty());
    const TownReport& town = player.towns().front();
    EXPECT_EQ(town.town, 1);
    EXPECT_GT(town.hours, 0.2);
    EXPECT_LE(town.hours, 5);
    EXPECT_LE(town.slowestAreaMinutes, 20) << "area " << town.slowestArea;
    // The last boss regains 40 % of its HP every 1.79 s: the chickens' damage beats that heal, so it falls
    // to play, not to a lucky streak.
    EXPECT_GT(town.lastBossDamagePerHeal, 1);
    EXPECT_LE(town.lastBossMinutes, 10);
    EXPECT_GT(player.summonTaps(), 0);
    // Memory is the full run's figure (tools/headless_player), not this test's: it depends on the build.
    EXPECT_FALSE(player.soak().empty());
}

}  // namespace mofu::test
