#include <gtest/gtest.h>

#include "platform/desktop/SdlFontEngine.h"
#include "runtime/render/Canvas.h"

TEST(SdlFontEngine, FixedPitchMeasures) {
    plat::SdlFontEngine e;
    ASSERT_TRUE(e.ok()) << e.error();
    EXPECT_EQ(e.measure("モフランド 123.45B", 32), 288);
    EXPECT_EQ(e.lineHeight(32), 32);
    EXPECT_EQ(e.measure("あ", 24), 24);
    EXPECT_EQ(e.measure("a", 24), 12);
    EXPECT_EQ(e.measure("", 24), 0);
    EXPECT_EQ(e.measure("abc", 0), 0);
    EXPECT_GT(e.ascent(32), 20);
    EXPECT_LT(e.ascent(32), 32);
    EXPECT_GE(e.measure("あいう", 24, true), 72);
}

// More sizes than stay open: each draws and measures alike when its font is opened again, and only the
// most recently used stay open.
TEST(SdlFontEngine, SizesPastTheOpenFontsDrawAlikeWhenOpenedAgain) {
    plat::SdlFontEngine e;
    ASSERT_TRUE(e.ok()) << e.error();
    std::vector<std::pair<int, std::vector<std::uint8_t>>> first;
    for (int round = 0; round < 2; ++round)
        for (int size = 10; size < 40; ++size)
            for (bool bold : {false, true}) {
                const auto mask = e.render("モフ12", size, bold);
                const int width = e.measure("モフ12", size, bold) + e.ascent(size) + e.lineHeight(size);
                if (round == 0) first.push_back({width, mask.alpha});
                else EXPECT_EQ(first[std::size_t((size - 10) * 2 + bold)], (std::pair{width, mask.alpha})) << size;
                EXPECT_LE(e.openFonts(), plat::SdlFontEngine::kMaxOpenFonts);
            }
}

TEST(SdlFontEngine, MissingFontFailsCleanly) {
    plat::SdlFontEngine e("/nonexistent/font.ttf");
    EXPECT_FALSE(e.ok());
    EXPECT_NE(e.error().find("/nonexistent/font.ttf"), std::string::npos);
    EXPECT_EQ(e.measure("abc", 20), 0);
    EXPECT_EQ(e.render("abc", 20).width, 0);
}

TEST(SdlFontEngine, RenderedGlyphsLandWhereExpected) {
    plat::SdlFontEngine e;
    ASSERT_TRUE(e.ok()) << e.error();
    plat::GlyphMask m = e.render("■ i", 32);
    EXPECT_EQ(m.width, e.measure("■ i", 32));
    EXPECT_EQ(m.height, 32);
    ASSERT_EQ(m.alpha.size(), std::size_t(m.width * m.height));

    rt::Surface s(200, 60, rt::Rgba{255, 255, 255, 255});
    rt::Canvas c(s);
    c.drawGlyphMask(m, 20, 10, rt::Rgba{0, 0, 0, 255});
    // Ink only inside the text's box, and the full-width square is solid in its middle.
    auto dark = [&](int x, int y) { return s.pixel(x, y).r < 128; };
    EXPECT_TRUE(dark(20 + 16, 10 + e.ascent(32) - 12));
    int inkOutside = 0, inkSpace = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            bool inBox = x >= 20 && x < 20 + m.width && y >= 10 && y < 10 + m.height;
            if (!inBox && s.pixel(x, y).r < 250) ++inkOutside;
            if (x >= 20 + 33 && x < 20 + 47 && y >= 10 && y < 42 && dark(x, y)) ++inkSpace;  // the blank
        }
    EXPECT_EQ(inkOutside, 0);
    EXPECT_EQ(inkSpace, 0);

    // Through the canvas, scaled by half: the same ink, in a box half the size.
    rt::Surface t(200, 60, rt::Rgba{255, 255, 255, 255});
    rt::Canvas ct(t);
    ct.scale(0.5f, 0.5f);
    ct.drawText(e, "■ i", 32, 40, 20, rt::Rgba{0, 0, 0, 255});
    EXPECT_LT(t.pixel(20 + 8, 10 + 8).r, 128);
    EXPECT_GT(t.pixel(20 + 8, 10 + 20).r, 250);  // below the half-size box
    EXPECT_GT(t.pixel(20 + 40, 10 + 8).r, 250);  // right of it
}

// Bold grows strokes up as well as across, so a decimal point stays a dot and never reads as "_".
TEST(SdlFontEngine, ABoldPointIsADot) {
    plat::SdlFontEngine e;
    ASSERT_TRUE(e.ok()) << e.error();
    for (int size : {20, 34}) {
        SCOPED_TRACE(size);
        plat::GlyphMask m = e.render(".", size, true);
        int x0 = m.width, x1 = -1, y0 = m.height, y1 = -1;
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x)
                if (m.alpha[std::size_t(y * m.width + x)] >= 128) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
        ASSERT_GE(x1, x0);
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        EXPECT_GE(h * 4, w * 3) << w << " x " << h;
        EXPECT_EQ(m.width, e.measure(".", size, true));
    }
}
