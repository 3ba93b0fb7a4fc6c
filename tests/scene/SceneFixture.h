#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Scene/MainScene.h"
#include "shell/Main.h"
#include "shell/SceneController.h"
#include "state/Pro.h"
#include "support/GameHarness.h"

namespace mofu::test {

// The real game, headless, in its main scene.
struct SceneTest : ::testing::Test {
    GameHarness h;

    Pro& pro() { return *h.main().pro; }
    std::shared_ptr<MainScene> scene() { return std::dynamic_pointer_cast<MainScene>(h.scenes().targetScene); }

    // From the title into the main scene, settled; `prepare` runs on the game state first.
    std::shared_ptr<MainScene> enter(const std::function<void(Pro&)>& prepare = nullptr) {
        EXPECT_TRUE(h.settle());
        if (prepare) prepare(pro());
        EXPECT_TRUE(h.tap("start_btn"));
        EXPECT_TRUE(h.settle());
        auto s = scene();
        EXPECT_TRUE(s);
        return s;
    }

    // A game past the tutorial.
    static void pastTutorial(Pro& p) {
        p.tutoStat = 5;
        p.badgeTutoStat = 1;
    }
};

}  // namespace mofu::test
