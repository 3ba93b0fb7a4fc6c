#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "Pop/navigation/DeviceNoticePop.h"
#include "Pop/navigation/SharePop.h"
#include "Scene/TitleScene.h"
#include "platform/StageInputMapper.h"
#include "platform/desktop/SdlCompositor.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/render/RetainedRenderer.h"
#include "runtime/render/SurfacePng.h"
#include "shell/Main.h"
#include "shell/SceneController.h"
#include "support/GameHarness.h"
#include "window/FrameCheck.h"

namespace mofu::test {
namespace {

// The title and what its buttons open, drawn as the window draws them.
TEST(FrameTour, TheTitleItsPopupsAndNotices) {
    GameHarness h;
    FrameCheck check(h);
    check.at("title opening");
    ASSERT_TRUE(h.settle());
    auto t = std::dynamic_pointer_cast<TitleScene>(h.scenes().targetScene);
    ASSERT_TRUE(t);
    h.step(24);
    check.at("title");
    ASSERT_TRUE(h.tap("anime_title"));
    h.step(48);

    // A popup, then the notice its button gives on a desktop, over it.
    check.at("title share popup");
    ASSERT_TRUE(h.tap("anime_title/shareButton"));
    ASSERT_TRUE(t->sharePop);
    ASSERT_TRUE(h.tapWhenReady(*t->sharePop, "_mc/shareBtn"));
    check.at("title share notice");
    h.step(72);
    ASSERT_TRUE(t->noticePop);
    ASSERT_TRUE(h.tapWhenReady(*t->noticePop, "_mc/closeBtn"));
    check.at("title share popup closing");
    h.step(12);
    ASSERT_TRUE(h.tapWhenReady(*t->sharePop, "_mc/closeBtn"));
    h.step(24);
}

}  // namespace
}  // namespace mofu::test
