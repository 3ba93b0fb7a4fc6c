/*
 * Checks the web view wrapper with recorded views that load nothing: how a rectangle in stage
 * units becomes device pixels, where a view is parked while it must not be seen, and how view
 * events reach the handlers. The conversion is called directly with made-up screens, while the
 * other tests build wrappers on a shared view service and read the viewport each view was last
 * given. A negative y means "parked" and bypasses the conversion. A wrapper owns its view but not
 * the service, which other wrappers go on using.
 */
#include <gtest/gtest.h>

#include "ads/NativeWebViewPackage.h"
#include "platform/headless/RecordingWebView.h"

namespace mofu::test {
namespace {

// Builds a screen whose measured stage equals its resolution, unless a measured height above 0 is
// passed. With 0 the height falls back to ry.
WebViewScreen screen(double rx, double ry, double dw, double dh, double dpi = 326, bool android = false,
                     double measuredHeight = 0) {
    WebViewScreen s;
    s.resolutionX = rx;
    s.resolutionY = ry;
    s.displayWidth = dw;
    s.displayHeight = dh;
    s.dpi = dpi;
    s.android = android;
    s.measuredStageWidth = rx;
    s.measuredStageHeight = measuredHeight > 0 ? measuredHeight : ry;
    return s;
}

struct ConversionCase {
    const char* what;
    WebViewScreen screen;
    NativeWebViewPackage::Rect stage;
    plat::WebViewport pixels;
};

TEST(NativeWebViewPackageTest, StageRectanglesBecomeDevicePixelsByThePlatformsRules) {
    // For "taller", k is 1.828125: the half bar is 105.140625, and 75 k = 137.11 rounds to 137,
    // while below 400 dpi 76 k = 138.94 rounds to 139. For "wider", 100 k = 182.86 rounds to 183.
    // For "Android taller", k is 1.6875, so the stage is 1120 k = 1890 high. The measured 2200
    // leaves (2200 - 1890) / 2 = 155 above it, and 100 k + 155 gives 323.75.
    const ConversionCase cases[] = {
        // One k for everything, no bars: the same on both platforms.
        {"stage shape", screen(1280, 2240, 640, 1120), {10, 20, 100, 50}, {20, 40, 200, 100}},
        {"stage shape, Android", screen(1280, 2240, 640, 1120, 326, true), {10, 20, 100, 50}, {20, 40, 200, 100}},
        // k = 1170 / 640; the half bar (2532 - 1270 k) / 2 and the rounded (1270 - 1120) / 2 k (+ k under 400 dpi).
        {"taller", screen(1170, 2532, 640, 1270, 460), {0, 0, 480, 400}, {0, 105.140625 + 137, 877.5, 731.25}},
        {"extra tall, low density", screen(1170, 2532, 640, 1270, 326), {0, 0, 480, 400}, {0, 105.140625 + 139, 877.5, 731.25}},
        // k = 2048 / 1120; only x carries the rounded offset (840 - 640) / 2 k.
        {"wider", screen(1536, 2048, 840, 1120), {10, 20, 100, 50},
         {10 * 2048.0 / 1120 + 183, 20 * 2048.0 / 1120, 100 * 2048.0 / 1120, 50 * 2048.0 / 1120}},
        // The measured stage height, not the capped display height, enters the Android formula.
        {"Android taller", screen(1080, 2400, 640, 1270, 420, true, 2200), {0, 100, 480, 400}, {0, 323.75, 810, 675}},
    };
    for (const auto& c : cases) {
        const auto v = NativeWebViewPackage::convert(c.stage, c.screen);
        EXPECT_NEAR(v.x, c.pixels.x, 1e-6) << c.what;
        EXPECT_NEAR(v.y, c.pixels.y, 1e-6) << c.what;
        EXPECT_NEAR(v.width, c.pixels.width, 1e-6) << c.what;
        EXPECT_NEAR(v.height, c.pixels.height, 1e-6) << c.what;
    }
}

TEST(NativeWebViewPackageTest, ANegativeTopParksUnconvertedAndHidesOnAndroid) {
    for (bool android : {false, true}) {
        auto views = std::make_shared<plat::RecordingWebViews>();
        NativeWebViewPackage w(views, screen(1280, 2240, 640, 1120, 326, android));
        auto* v = views->last();
        ASSERT_TRUE(v);
        ASSERT_FALSE(v->viewports().empty());
        // The first viewport is set while the wrapper is being built, before any viewPort() call,
        // so a new view starts outside the screen.
        EXPECT_EQ(v->viewports().front(), (plat::WebViewport{-2000, -2000, 600, 500}));
        EXPECT_EQ(v->visible(), !android) << "made hidden on Android only";

        // 1280 pixels over 640 units give k = 2, so the 10, 100 and 50 come out doubled. Zero is
        // the smallest y that still counts as a real position.
        w.viewPort({10, 0, 100, 50});
        EXPECT_EQ(v->viewport(), (plat::WebViewport{20, 0, 200, 100})) << "y = 0 is converted";
        EXPECT_TRUE(v->visible());
        w.viewPort({10, -1, 100, 50});
        EXPECT_EQ(v->viewport(), (plat::WebViewport{10, -1, 100, 50})) << "y = -1 passes as given";
        EXPECT_EQ(v->visible(), !android);
    }
}

TEST(NativeWebViewPackageTest, OnlyAnAdViewStepsAsideForAnotherPage) {
    auto views = std::make_shared<plat::RecordingWebViews>();
    // The callback stands for "another page is showing" and answers yes for both wrappers here.
    NativeWebViewPackage ad(views, screen(1280, 2240, 640, 1120), [] { return true; });
    ad.viewPort({10, 20, 100, 50});
    ASSERT_TRUE(views->last());
    // Only y is replaced: x, width and height are converted as usual with k = 2, and y becomes
    // -4000 where it would have been 40.
    EXPECT_EQ(views->last()->viewport(), (plat::WebViewport{20, -4000, 200, 100}));
    NativeWebViewPackage wall(views, screen(1280, 2240, 640, 1120), [] { return true; });
    // The type is set before the rectangle, because viewPort() places the view at once by the type
    // it finds.
    wall.setType(NativeWebViewPackage::TYPE_WALL);
    wall.viewPort({10, 20, 100, 50});
    EXPECT_EQ(views->last()->viewport(), (plat::WebViewport{20, 40, 200, 100}));
}

TEST(NativeWebViewPackageTest, EventsMapToTheViewsAndDisposingLeavesTheServiceUp) {
    auto views = std::make_shared<plat::RecordingWebViews>();
    auto first = std::make_unique<NativeWebViewPackage>(views, WebViewScreen{});
    NativeWebViewPackage second(views, WebViewScreen{});
    int completes = 0, changes = 0;
    first->addEventListener(NativeWebViewPackage::COMPLETE, [&](plat::WebViewEvent&) { ++completes; });
    first->addEventListener(NativeWebViewPackage::LOCATION_CHANGE, [&](plat::WebViewEvent&) { ++changes; });
    // An event name the wrapper doesn't know yields the id 0, and the handler is never called.
    EXPECT_EQ(first->addEventListener("scroll", [&](plat::WebViewEvent&) { ADD_FAILURE(); }), 0);
    // The id is kept so that this one handler can be taken off later; the same navigation then
    // goes through.
    const int changing = first->addEventListener(NativeWebViewPackage::LOCATION_CHANGING,
                                                 [](plat::WebViewEvent& e) { e.preventDefault(); });
    ASSERT_EQ(views->views().size(), 2u);
    auto* view = views->views()[0].get();
    first->loadURL("https://127.0.0.1/a");
    // One finished load raises both events, the completion and the change of location, once each.
    view->finishLoad("A");
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(first->title(), "A");
    EXPECT_EQ(first->location(), "https://127.0.0.1/a");
    EXPECT_FALSE(view->navigate("https://127.0.0.1/b")) << "cancelled by the handler";
    first->removeEventListener(changing);
    EXPECT_TRUE(view->navigate("https://127.0.0.1/b"));

    // Destroying the wrapper disposes its own view. The recording service still holds the view, so
    // the pointer can be read afterwards.
    first.reset();
    EXPECT_TRUE(view->disposed());
    EXPECT_EQ(views->shutdowns(), 0);
    EXPECT_FALSE(views->views()[1]->disposed()) << "the other page's view stays usable";
    EXPECT_NO_THROW(second.loadURL("https://127.0.0.1/c"));
}

}  // namespace
}  // namespace mofu::test
