#include "scene/SceneFixture.h"

#include "story/StoryPops.h"

namespace mofu::test {

TEST_F(SceneTest, ATapOnTheOpeningDialogueEndsItAndRaisesTheTutorialStage) {
    auto s = enter();
    auto box = s->popupAs<KaiwaBoxPop>(PopField::kaiwaBoxPop);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->storyKey, Pro::STORY_KEY_OP);
    h.step(10);
    EXPECT_TRUE(h.tap("MainScene/KaiwaBoxPop/_mc/bg"));
    h.step(20);
    EXPECT_FALSE(s->isOpen(PopField::kaiwaBoxPop));
    EXPECT_EQ(pro().tutoStat, 2);
    EXPECT_TRUE(pro().tutoStopFlg);
}

}  // namespace mofu::test
