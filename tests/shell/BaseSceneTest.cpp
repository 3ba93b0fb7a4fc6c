/*
 * Counts play_loop calls to check that a started scene runs once per harness frame, rests between
 * _taiki and _fukki, and stops at _remove or when its last owner lets go.
 */
#include <gtest/gtest.h>

#include "shell/BaseScene.h"
#include "support/Harness.h"

namespace mofu {
namespace {

struct CountingScene : BaseScene {
    CountingScene() : BaseScene(nullptr, {}) {}
    int loops = 0;
    void play_loop() override { ++loops; }
};

TEST(BaseScene, PlayLoopRunsFromStartToRemoveAndRestsFromTaikiToFukki) {
    test::Harness h;
    auto scene = std::make_shared<CountingScene>();
    h.step(2);
    EXPECT_EQ(scene->loops, 0) << "not before _start";

    scene->_start();
    scene->_start();  // once per frame however often started
    h.step(3);
    EXPECT_EQ(scene->loops, 3);
    EXPECT_TRUE(scene->looping());

    scene->_taiki();
    h.step(2);
    EXPECT_EQ(scene->loops, 3);
    scene->_fukki();
    h.step(1);
    EXPECT_EQ(scene->loops, 4);

    scene->_remove();
    h.step(2);
    EXPECT_EQ(scene->loops, 4);
    EXPECT_FALSE(scene->looping());
}

TEST(BaseScene, ASceneThatIsGoneIsNotCalledAndNotKeptAlive) {
    test::Harness h;
    auto scene = std::make_shared<CountingScene>();
    std::weak_ptr<CountingScene> weak = scene;
    scene->_start();
    // This was the last owner, so weak can expire only if _start kept no shared pointer to the
    // scene.
    scene.reset();
    EXPECT_TRUE(weak.expired());
    h.step(2);
    // The entry of the dead scene must leave the frame list too.
    EXPECT_EQ(h.runtime().enterFrame().size(), 0u);
}

}  // namespace
}  // namespace mofu
