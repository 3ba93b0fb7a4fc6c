#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/PngEncoder.h"
#include "platform/desktop/SdlFontEngine.h"
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/Fonts.h"
#include "runtime/Runtime.h"
#include "runtime/Sprite.h"
#include "runtime/TextField.h"
#include "runtime/render/DisplayRenderer.h"
#include "runtime/render/SurfacePng.h"

namespace rt {
namespace {

class DisplayRendererTest : public ::testing::Test {
protected:
    void SetUp() override { setFontEngine(std::make_shared<plat::SdlFontEngine>()); }
    void TearDown() override { setFontEngine(nullptr); }

    Surface render() {
        Surface s(640, 1120);
        renderer.renderStage(runtime.stage(), s);
        return s;
    }
    static bool reddish(Rgba c) { return c.r > 200 && c.g < 60 && c.b < 60 && c.a == 255; }

    Runtime runtime;
    DisplayRenderer renderer;
};

std::shared_ptr<Shape> box(double x, double y, double w, double h, std::uint32_t rgb) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(rgb);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->setPosition(x, y);
    return s;
}

TEST_F(DisplayRendererTest, ShapesLandThroughNestedTransforms) {
    auto group = std::make_shared<Sprite>();
    group->setPosition(100, 200);
    group->setScale(2);
    group->addChild(box(10, 10, 20, 20, 0xFF0000));
    runtime.stage().addChild(group);

    const Surface s = render();
    EXPECT_TRUE(reddish(s.pixel(125, 225)));   // 100 + 2*10 .. 100 + 2*30
    EXPECT_TRUE(reddish(s.pixel(155, 255)));
    EXPECT_FALSE(reddish(s.pixel(165, 265)));
    EXPECT_EQ(s.pixel(5, 5), (Rgba{0, 0, 0, 255}));  // stage colour
}

TEST_F(DisplayRendererTest, TextIsDrawnInsideItsFieldWithTheRealFont) {
    auto field = std::make_shared<TextField>();
    field->setSize(400, 60);
    field->setPosition(50, 300);
    field->setHtmlText("<font size=\"32\" color=\"#FFFFFF\">モフランド</font>");
    runtime.stage().addChild(field);

    const Surface s = render();
    // Five full-width glyphs at 32 px from the 2-px gutter: ink lies within x 52..212, none beyond.
    int inkLeft = 640, inkRight = -1, inkTop = 1120, inkBottom = -1;
    for (int y = 290; y < 380; ++y)
        for (int x = 0; x < 640; ++x)
            if (s.pixel(x, y).r > 128) {
                inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
                inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y);
            }
    EXPECT_GE(inkLeft, 52);
    EXPECT_LE(inkLeft, 60);
    EXPECT_GE(inkRight, 190);
    EXPECT_LE(inkRight, 212);
    EXPECT_GE(inkTop, 302);
    EXPECT_LE(inkBottom, 334);
}

// What reaches below the baseline is drawn whole in a one-line field as tall as its text: the underscore
// shows as a bar (the font's full hinting drew it with no ink at most sizes), and no descender is cut by
// the field's box.
TEST_F(DisplayRendererTest, GlyphsBelowTheBaselineAreDrawnWhole) {
    plat::FontEngine& font = fontEngine();
    for (int size : {14, 16, 18, 20, 22, 24, 26, 28, 32})
        for (bool bold : {false, true})
            for (const char* text : {"_", "g", "y", "ー", "。", "app_cm"}) {
                SCOPED_TRACE(std::to_string(size) + (bold ? " bold " : " ") + text);
                runtime.stage().removeChildren();
                auto field = std::make_shared<TextField>();
                TextFormat format;
                format.size = size;
                format.bold = bold;
                format.color = 0xFFFFFF;
                field->setDefaultTextFormat(format);
                field->setMultiline(false);
                field->setSize(300, font.lineHeight(size) + 4);
                field->setPosition(20, 100);
                field->setText(text);
                runtime.stage().addChild(field);
                const Surface s = render();

                // The ink the engine gives, and what of it reaches the screen.
                const plat::GlyphMask mask = font.render(text, size, bold);
                long given = 0, shown = 0;
                for (std::uint8_t a : mask.alpha) given += a > 64;
                for (int y = 0; y < 300; ++y)
                    for (int x = 0; x < 400; ++x) shown += s.pixel(x, y).r > 64;
                EXPECT_GT(given, 0);
                EXPECT_EQ(shown, given) << "nothing is cut by the field";
                if (text[0] == '_') {
                    // A bar across most of the advance, its lowest row on or below the baseline.
                    int widest = 0, row = -1;
                    for (int y = 0; y < mask.height; ++y) {
                        int n = 0;
                        for (int x = 0; x < mask.width; ++x) n += mask.alpha[std::size_t(y * mask.width + x)] > 64;
                        if (n > 0 && n >= widest) widest = n, row = y;
                    }
                    EXPECT_GE(widest * 4, font.measure("_", size, bold) * 3);
                    EXPECT_GE(row, font.ascent(size));
                }
            }
}

TEST_F(DisplayRendererTest, MaskColourTransformAndAlpha) {
    auto red = box(0, 0, 200, 200, 0xFF0000);
    auto window = box(50, 50, 20, 20, 0xFFFFFF);  // the mask: only this square shows
    runtime.stage().addChild(red);
    runtime.stage().addChild(window);
    red->setMask(window);

    auto tinted = box(300, 0, 50, 50, 0x000000);
    tinted->setColorTransform(ColorTransform(1, 1, 1, 1, 0, 255, 0, 0));  // black shifted to green
    runtime.stage().addChild(tinted);
    auto faint = box(400, 0, 50, 50, 0xFFFFFF);
    faint->setAlpha(0.5);
    runtime.stage().addChild(faint);

    const Surface s = render();
    EXPECT_TRUE(reddish(s.pixel(60, 60)));
    EXPECT_EQ(s.pixel(20, 20), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(s.pixel(60, 60 + 30).r, 0);  // the mask itself is not drawn
    EXPECT_EQ(s.pixel(310, 10).g, 255);
    EXPECT_NEAR(s.pixel(410, 10).r, 128, 2);
}

TEST_F(DisplayRendererTest, BitmapDataDrawAndOffscreenPng) {
    DisplayRenderer::installDrawHook();
    auto source = std::make_shared<Sprite>();
    source->addChild(box(0, 0, 10, 10, 0x0000FF));
    auto picture = std::make_shared<BitmapData>(40, 40, true, 0);
    Matrix m;
    m.translate(20, 20);
    ASSERT_TRUE(picture->draw(*source, m));
    EXPECT_EQ(picture->getPixel32(25, 25), 0xFF0000FFu);
    EXPECT_EQ(picture->getPixel32(5, 5), 0u);
    setDrawHook(nullptr);

    auto shown = std::make_shared<Bitmap>(picture);
    shown->setPosition(100, 100);
    runtime.stage().addChild(shown);
    const Surface s = render();
    const auto path = std::filesystem::temp_directory_path() / ("mofu-render-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(writePng(s, path.string()));
    const auto decoded = plat::PngEncoder::readFile(path.string());
    std::filesystem::remove(path);
    ASSERT_TRUE(decoded.has_value());
    ASSERT_EQ(decoded->width, 640);
    ASSERT_GT(decoded->height, 125);
    const auto* px = decoded->rgba.data() + (125 * 640 + 125) * 4;
    EXPECT_EQ(px[2], 255);  // blue, from the bitmap
}

// A painted picture wholly outside what is drawn is never painted, nor copied; one that shows is drawn,
// a large one lets its pixels go once copied, and small ones keep theirs only within a budget.
TEST(DisplayRendererPictures, PicturesOutsideTheClipAreNotPaintedAndPaintedPixelsStayBounded) {
    int paints = 0;
    auto picture = [&](int w, int h) {
        return BitmapData::painted(w, h, [&paints, w, h](std::uint8_t* px) {
            ++paints;
            for (int i = 0; i < w * h; ++i) px[i * 4] = 255, px[i * 4 + 3] = 255;
        });
    };
    Runtime runtime;
    auto far = std::make_shared<Bitmap>(picture(300, 300));
    far->setPosition(0, 2000);
    auto edge = std::make_shared<Bitmap>(picture(300, 300));
    edge->setPosition(-299.5, 100);  // half a pixel shows
    runtime.stage().addChild(far);
    runtime.stage().addChild(edge);
    DisplayRenderer r;
    Surface s(640, 1120);
    r.renderStage(runtime.stage(), s);
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(far->bitmapData()->heldBytes(), 0u);
    EXPECT_EQ(edge->bitmapData()->heldBytes(), 0u) << "drawn from the renderer's copy";
    EXPECT_GT(s.pixel(0, 200).r, 64);

    // Small pictures keep their pixels, within a budget: past it, those painted first let theirs go.
    runtime.stage().removeChildren();
    std::vector<std::shared_ptr<BitmapData>> smalls;
    for (int i = 0; i < 80; ++i) {
        smalls.push_back(picture(256, 256));
        auto shown = std::make_shared<Bitmap>(smalls.back());
        shown->setPosition((i % 2) * 300, 0);
        runtime.stage().addChild(shown);
    }
    r.renderStage(runtime.stage(), s);
    EXPECT_EQ(smalls.front()->heldBytes(), 0u);
    EXPECT_EQ(smalls.back()->heldBytes(), smalls.back()->byteSize());
}

}  // namespace
}  // namespace rt
