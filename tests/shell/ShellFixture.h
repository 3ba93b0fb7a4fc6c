#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Scene/MainScene.h"
#include "Scene/TitleScene.h"
#include "shell/BaseLoading.h"
#include "shell/Main.h"
#include "shell/SceneController.h"
#include "support/GameHarness.h"
#include "support/SceneSpy.h"

namespace mofu::test {

// The lines one log name wrote, without the bracket.
inline std::vector<std::string> linesOf(const LogCapture& log, const std::string& name) {
    const std::string prefix = "[" + name + "] ";
    std::vector<std::string> out;
    for (const auto& l : log.lines())
        if (l.rfind(prefix, 0) == 0) out.push_back(l.substr(prefix.size()));
    return out;
}

template <class T>
std::vector<std::shared_ptr<T>> childrenOf(const rt::DisplayObjectContainer& parent) {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& c : parent.children())
        if (auto t = std::dynamic_pointer_cast<T>(c)) out.push_back(t);
    return out;
}

struct ShellTest : ::testing::Test {
    GameHarness h;
    ShellTest() = default;
    explicit ShellTest(GameHarness::Options options) : h(std::move(options)) {}

    using SpiedTitle = SceneSpy<TitleScene>;
    using SpiedMain = SceneSpy<MainScene>;
    std::shared_ptr<SpiedTitle> title() { return std::dynamic_pointer_cast<SpiedTitle>(h.scenes().targetScene); }
    std::shared_ptr<SpiedMain> mainScene() { return std::dynamic_pointer_cast<SpiedMain>(h.scenes().targetScene); }

    // From the title screen into the main scene, settled.
    std::shared_ptr<SpiedMain> enterMainScene() {
        EXPECT_TRUE(h.settle());
        EXPECT_TRUE(h.tapTitleStart());
        EXPECT_TRUE(h.settle());
        auto m = mainScene();
        EXPECT_TRUE(m);
        return m;
    }

    // Ticks until the change under way has started its scene; the number of ticks it took.
    int ticksToStart(int limit = 400) {
        for (int n = 1; n <= limit; ++n) {
            h.step();
            if (h.scenes().is_start) return n;
        }
        return -1;
    }
};

// The ad server names no interstitial, so an in-scene interstitial can only be the static overlay.
struct ShellWithoutInterstitialVideoTest : ShellTest {
    static GameHarness::Options options() {
        GameHarness::Options o;
        o.settings.adUnitIds = "max_re_and=sim-rewarded";
        return o;
    }
    ShellWithoutInterstitialVideoTest() : ShellTest(options()) {}
};

}  // namespace mofu::test
