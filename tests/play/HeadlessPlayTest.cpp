#include <algorithm>

#include <gtest/gtest.h>

#include "Scene/MainScene.h"
#include "Scene/RewardRoutes.h"
#include "Scene/StoryRoutes.h"
#include "shell/SceneController.h"
#include "state/Pro.h"
#include "support/GameHarness.h"
#include "support/HeadlessPlayer.h"

namespace mofu::test {

// A new game played through town 1 as a steady player does, taps through the hit test and breaks
// between sessions: the town falls within the hours the balance allows, no area holds the player long
// and its last boss is its climax.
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
    EXPECT_LE(town.slowestAreaMinutes, 10) << "area " << town.slowestArea;
    // The last boss is the town's hardest fight: its nurse's heal (40 % every 1.79 s) lands and the
    // chickens need minutes, not a frame, to outpace it.
    EXPECT_GE(town.lastBossMinutes, 1);
    EXPECT_LE(town.lastBossMinutes, 5);
    EXPECT_GE(town.lastBossHeals, 1);
    EXPECT_GT(town.lastBossFrames, 2);
    // Each of the town's 40 areas is reported once, in order, the last boss last.
    ASSERT_EQ(player.areas().size(), 40u);
    EXPECT_EQ(player.areas().back().kind, AreaKind::lastBoss);
    EXPECT_EQ(player.areas()[19].kind, AreaKind::boss);
    EXPECT_EQ(player.areas()[14].kind, AreaKind::heal);
    EXPECT_NEAR(player.areas().back().fightMinutes, town.lastBossMinutes, 1e-9);
    EXPECT_GT(player.summonTaps(), 0);
    // The squad's returns that ended an area are among its returns, and each ended at least one.
    const auto squadEnded = std::count_if(player.areas().begin(), player.areas().end(),
                                          [](const AreaReport& a) { return a.squadEnded(); });
    EXPECT_GT(player.squadReturnsThatEndedAnArea(), 0);
    EXPECT_LE(player.squadReturnsThatEndedAnArea(), player.squadReturns());
    EXPECT_LE(player.squadReturnsThatEndedAnArea(), squadEnded);
    // Every popup of the town, the footer's panels the lessons open too, closes by a button a finger
    // reaches; one shut by its flag would leave the skill buttons hidden for the rest of the session.
    EXPECT_EQ(player.forcedCloses(), 0);
    // Memory is the full run's figure (tools/headless_player), not this test's: it depends on the build.
    EXPECT_FALSE(player.soak().empty());
}

// Without breaks a player meets town 1 without the idle coins: it is no wall for them either.
TEST(HeadlessPlayTest, TownOneIsNoWallWithoutBreaks) {
    GameHarness::Options options;
    options.tempParent = HeadlessPlayer::memoryFolder();
    GameHarness h(options);
    ASSERT_TRUE(h.settle());
    HeadlessPlayer player(h, PlayStrategy{.sessionMinutes = 100000, .maxPlayHours = 10});
    ASSERT_TRUE(player.playUntil([](const Pro& p) { return p.selectFieldKey >= 3; })) << "stalled at " << player.where();
    ASSERT_GE(player.towns().size(), 2u);
    const TownReport &one = player.towns()[0], &two = player.towns()[1];
    EXPECT_LE(one.slowestAreaMinutes, 10) << "area " << one.slowestArea;
    EXPECT_LE(one.hours, 1.25 * two.hours);
}

// A chest tapped just as a story begins opens its popup over the dialogue: the player answers it first,
// as a finger would, and the story then runs to its end.
TEST(HeadlessPlayTest, AChestOpenedAsAStoryBeginsIsAnsweredFirst) {
    GameHarness h;
    ASSERT_TRUE(h.settle());
    HeadlessPlayer player(h, PlayStrategy{.maxPlayHours = 2});
    ASSERT_TRUE(player.playUntil([](const Pro& p) { return p.selectAreaKey >= 12; })) << "stalled at " << player.where();
    auto* s = dynamic_cast<MainScene*>(h.scenes().targetScene.get());
    ASSERT_TRUE(s);
    s->story().openKaiwaBoxPop(Pro::STORY_KEY_HOLE);
    s->rewards().openTakaraKakuninPop();
    ASSERT_TRUE(s->isOpen(PopField::takaraKakuninPop));
    const double start = player.playHours();
    player.playUntil([&](const Pro&) { return !s->isOpen(PopField::kaiwaBoxPop) || player.playHours() > start + 0.1; });
    EXPECT_FALSE(s->isOpen(PopField::kaiwaBoxPop)) << "the dialogue still waits after 6 minutes";
    EXPECT_FALSE(s->isOpen(PopField::takaraKakuninPop));
    EXPECT_EQ(player.forcedCloses(), 0);
}

}  // namespace mofu::test
