/*
 * Each test places library symbols on the harness stage, brings them to a known frame and draws
 * that stage into a 640 x 1120 surface. The surface is written to a PNG file and decoded again
 * before anything is checked, so a fault in writing or reading shows up as well as one in drawing.
 * Flat areas are probed at one pixel, while text is checked by counting pixels near its colour in
 * a box, which doesn't depend on exact glyph shapes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "platform/desktop/SdlFontEngine.h"
#include "runtime/Fonts.h"
#include "runtime/MovieClip.h"
#include "runtime/Sprite.h"
#include "runtime/render/DisplayRenderer.h"
#include "runtime/render/SurfacePng.h"
#include "support/Harness.h"

namespace rt {
namespace {

using mofu::test::Harness;

// Screens of the library drawn offscreen with the real font, through a PNG file as a player's screenshot
// would be.
class LibraryRenderTest : public ::testing::Test {
protected:
    // gtest constructs the fixture before calling this, so the harness already exists when the
    // font engine is installed.
    void SetUp() override { setFontEngine(std::make_shared<plat::SdlFontEngine>()); }
    void TearDown() override { setFontEngine(nullptr); }

    static Harness::Options withLibrary() {
        Harness::Options o;
        o.loadLibrary = true;
        return o;
    }

    Surface screenshot(const std::string& name) {
        Surface s(640, 1120);
        renderer.renderStage(h.stage(), s);
        // The process id keeps test processes that run at the same time from overwriting each
        // other's file.
        const auto path = std::filesystem::temp_directory_path() / ("mofu-" + name + "-" + std::to_string(::getpid()) + ".png");
        EXPECT_TRUE(writePng(s, path.string()));
        std::ifstream in(path, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::filesystem::remove(path);
        auto decoded = decodePng(bytes);
        EXPECT_TRUE(decoded.has_value());
        return decoded ? *decoded : Surface();
    }
    // The tolerance is inclusive and alpha is ignored: with the default 6, a channel expected at
    // 128 passes from 122 to 134.
    static bool near(Rgba c, int r, int g, int b, int tolerance = 6) {
        return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
    }
    // Pixels of roughly this colour in the box.
    static int count(const Surface& s, int x0, int y0, int x1, int y1, int r, int g, int b) {
        // The box excludes x1 and y1. The wide tolerance of 40 lets part of the anti-aliased glyph
        // edges count too: for white, each channel must be at least 215.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += near(s.pixel(x, y), r, g, b, 40);
        return n;
    }

    Harness h{withLibrary()};
    DisplayRenderer renderer;
};

TEST_F(LibraryRenderTest, APopupMadeFromTheTemplateShowsOnlyOnceOpened) {
    // The white backing makes the dim measurable: black at about half strength over 255 gives the
    // 128 expected below.
    auto white = std::make_shared<Shape>();
    white->graphics().beginFill(0xFFFFFF);
    white->graphics().drawRect(0, 0, 640, 1120);
    white->graphics().endFill();
    h.stage().addChild(white);
    auto pop = h.addSymbol("SampleNoticePop");
    ASSERT_TRUE(pop);
    h.step();
    Surface waiting = screenshot("pop-waiting");
    EXPECT_TRUE(near(waiting.pixel(100, 700), 255, 255, 255));  // frame 2 waits unseen

    pop->gotoAndPlay("open");
    h.step(6);
    // The samples below belong to frame 8, so the test stops here if the timeline is elsewhere.
    ASSERT_EQ(pop->currentFrame(), 8);
    Surface open = screenshot("pop-open");
    EXPECT_TRUE(near(open.pixel(20, 100), 128, 128, 128)) << "the dim of the template";
    EXPECT_TRUE(near(open.pixel(100, 700), 0xFF, 0xF6, 0xE0)) << "the panel of the popup's _mc";
    EXPECT_TRUE(near(open.pixel(200, 760), 0xFF, 0x98, 0x00)) << "the OK button";
    EXPECT_GT(count(open, 240, 280, 400, 322, 0x8A, 0x5A, 0x2B), 100) << "the title set by the instance";
    EXPECT_GT(count(open, 290, 736, 350, 784, 0xFF, 0xFF, 0xFF), 50) << "the button's caption";
}

TEST_F(LibraryRenderTest, TheTitleScreenComesFromItsSymbol) {
    auto title = h.addSymbol("TitleScene");
    ASSERT_TRUE(title);
    // The title as it stands once its animation has ended.
    auto anime = std::dynamic_pointer_cast<rt::MovieClip>(title->part("anime_title"));
    ASSERT_TRUE(anime);
    anime->gotoAndStop(anime->totalFrames());
    h.runtime().flushScripts();
    Surface s = screenshot("title");
    EXPECT_TRUE(near(s.pixel(20, 20), 0xBF, 0xE8, 0xF7));
    EXPECT_TRUE(near(s.pixel(200, 790), 0xF0, 0x8A, 0x24)) << "the start button";
    EXPECT_GT(count(s, 240, 795, 400, 850, 0xFF, 0xFF, 0xFF), 100) << "スタート";
    EXPECT_GT(count(s, 120, 170, 520, 250, 0x7A, 0x4A, 0x1E), 500) << "モフランド";
}

TEST_F(LibraryRenderTest, TheCurtainAndTheTransferPopupComeFromTheirSymbols) {
    auto curtain = h.addSymbol("Loading");
    ASSERT_TRUE(curtain);
    // This is the stage's centre, 640 / 2 and 1120 / 2; the probes at y 100 and y 1000 check that
    // the curtain reaches both ends.
    curtain->setPosition(320, 560);
    curtain->gotoAndStop(10);  // closed
    h.runtime().flushScripts();
    Surface closed = screenshot("curtain");
    EXPECT_TRUE(near(closed.pixel(20, 100), 0xF6, 0xC7, 0x5A));
    EXPECT_TRUE(near(closed.pixel(20, 1000), 0xF6, 0xC7, 0x5A));
    EXPECT_GT(count(closed, 80, 540, 560, 600, 0x8A, 0x5A, 0x2B), 100) << "よみこみ中…";
    // Both symbols share one stage, so the curtain leaves before the popup is drawn.
    curtain->removeFromParent();

    auto transfer = h.addSymbol("DataIkouPopMc");
    ASSERT_TRUE(transfer);
    // These parts are hidden so that they can't lie over the pixels sampled below.
    for (const char* hidden : {"sousin_in", "sousin2_in", "jusin_in", "jusin2_in", "tushinchu", "embeddedFonts"})
        transfer->part(hidden)->setVisible(false);
    Surface top = screenshot("transfer");
    EXPECT_TRUE(near(top.pixel(100, 200), 0xFF, 0xF6, 0xE0)) << "the panel";
    EXPECT_TRUE(near(top.pixel(130, 310), 0xFF, 0x98, 0x00)) << "the send button";
    EXPECT_GT(count(top, 120, 320, 440, 370, 0xFF, 0xFF, 0xFF), 100) << "データを送る, set by the instance";
}

}  // namespace
}  // namespace rt
