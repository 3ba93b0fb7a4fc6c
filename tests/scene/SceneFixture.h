#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Scene/MainScene.h"
#include "Scene/NavigationRoutes.h"
#include "Scene/RewardRoutes.h"
#include "Scene/SkillRoutes.h"
#include "Scene/StoryRoutes.h"
#include "Scene/UpgradeRoutes.h"
#include "field/BattleField.h"
#include "shell/Main.h"
#include "shell/SceneController.h"
#include "state/Pro.h"
#include "support/GameHarness.h"
#include "support/SceneSpy.h"
#include "support/VideoSim.h"

namespace mofu::test {

// One shared list of what the fakes saw, in order.
using Trace = std::vector<std::string>;

// A battle field that records its steps and what the scene looked like at each.
class RecordingField : public BattleField {
public:
    explicit RecordingField(std::shared_ptr<Trace> trace) : trace_(std::move(trace)) {}
    void play_loop() override {
        trace_->push_back("field.play_loop");
        if (onStep) onStep();
    }
    void niwatoriCreate() override { trace_->push_back("field.niwatoriCreate"); }
    void skillHiyokoCreate() override { trace_->push_back("field.skillHiyokoCreate"); }
    double buildingX(int) const override { return 0; }
    int buildingGazouNo(int) const override { return 0; }
    std::function<void()> onStep;
    int steps() const { return static_cast<int>(std::count(trace_->begin(), trace_->end(), "field.play_loop")); }

private:
    std::shared_ptr<Trace> trace_;
};

// The real game, headless, in its main scene.
struct SceneTest : ::testing::Test {
    GameHarness h;
    std::shared_ptr<Trace> trace = std::make_shared<Trace>();

    Pro& pro() { return *h.main().pro; }
    // The scene the controller shows (the harness registers it as a SceneSpy).
    std::shared_ptr<SceneSpy<MainScene>> scene() {
        return std::dynamic_pointer_cast<SceneSpy<MainScene>>(h.scenes().targetScene);
    }

    // From the title into the main scene, settled; `prepare` runs on the game state first.
    std::shared_ptr<SceneSpy<MainScene>> enter(const std::function<void(Pro&)>& prepare = nullptr) {
        EXPECT_TRUE(h.settle());
        if (prepare) prepare(pro());
        EXPECT_TRUE(h.tapTitleStart());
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

    // A second main scene over a recording field, on the stage and started, for tests that watch the
    // order of one frame. The scene the controller shows is left in the title.
    std::shared_ptr<MainScene> watchedScene(std::shared_ptr<RecordingField>* fieldOut = nullptr) {
        EXPECT_TRUE(h.settle());
        pastTutorial(pro());
        auto field = std::make_shared<RecordingField>(trace);
        auto s = std::make_shared<MainScene>(h.main().context, field);
        h.main().addChild(s);
        s->_start();
        if (fieldOut) *fieldOut = field;
        return s;
    }
};

}  // namespace mofu::test
