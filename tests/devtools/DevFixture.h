/*
 * Boots the game with debug settings and gives the devtools tests short access to its live
 * objects. SetUp() waits until the game has settled, and a fatal failure there keeps the test body
 * from running.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Scene/TitleScene.h"
#include "devtools/BalanceDebugger.h"
#include "devtools/Debug.h"
#include "common/BaseSharedObject.h"
#include "shell/Main.h"
#include "shell/SceneController.h"
#include "state/Pro.h"
#include "support/GameHarness.h"

namespace mofu::test {

// The real game in a debug build, settled on its title screen.
struct DevTest : ::testing::Test {
    static GameHarness::Options debugBuild() {
        GameHarness::Options o;
        o.settings.debug = true;
        return o;
    }

    GameHarness h{debugBuild()};

    void SetUp() override { ASSERT_TRUE(h.settle()); }
    // Looked up afresh on each call, because a reset or restart can replace the object behind it;
    // a reference kept across one may be stale.
    Pro& pro() { return *h.main().pro; }
    SaveMap& data() { return h.main().so->data; }
    BalanceDebugger& debugger() { return *Debug::debugger(); }
    // Null when the target scene is not the title screen, so check it after a scene change.
    std::shared_ptr<TitleScene> title() { return std::dynamic_pointer_cast<TitleScene>(h.scenes().targetScene); }
    // Columns of a play-log row.
    static std::vector<std::string> columns(const std::string& row) {
        std::vector<std::string> out;
        std::size_t from = 0;
        while (true) {
            const std::size_t tab = row.find('\t', from);
            // The text after the last tab is kept even when empty: a row ending in a tab yields
            // one more, empty column, and column counts rely on that.
            out.push_back(row.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
            if (tab == std::string::npos) return out;
            from = tab + 1;
        }
    }
};

}  // namespace mofu::test
