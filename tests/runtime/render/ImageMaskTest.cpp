#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/FontEngine.h"
#include "runtime/render/Canvas.h"

using namespace rt;

namespace {

const Rgba kRed{255, 0, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kWhite{255, 255, 255, 255};
const Rgba kBlack{0, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};

double coveredArea(const Surface& s) {
    double sum = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) sum += s.pixel(x, y).a / 255.0;
    return sum;
}

// Four quadrants of distinct colours.
Surface quadrants(int w, int h) {
    Surface img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, x < w / 2 ? (y < h / 2 ? kRed : kGreen) : (y < h / 2 ? kBlue : kWhite));
    return img;
}

}  // namespace

TEST(Image, WholePixelPlacementCopiesExactly) {
    Surface img = quadrants(4, 4);
    Surface s(20, 20);
    Canvas c(s);
    c.translate(5, 7);
    c.drawImage(img);
    EXPECT_EQ(s.pixel(5, 7), kRed);
    EXPECT_EQ(s.pixel(8, 7), kBlue);
    EXPECT_EQ(s.pixel(5, 10), kGreen);
    EXPECT_EQ(s.pixel(8, 10), kWhite);
    EXPECT_EQ(s.pixel(4, 7).a, 0);
    EXPECT_EQ(s.pixel(9, 7).a, 0);
    // Part of the picture: its blue quadrant only, placed at the origin of the source rectangle.
    Surface t(20, 20);
    Canvas ct(t);
    ct.drawImageRect(img, {2, 0, 4, 2}, Affine::translation(-2, 0), false);
    EXPECT_EQ(t.pixel(0, 0), kBlue);
    EXPECT_EQ(t.pixel(1, 1), kBlue);
    EXPECT_NEAR(coveredArea(t), 4, 1e-9);
}

TEST(Image, QuarterTurnMapsPixels) {
    Surface img = quadrants(10, 10);
    Surface s(40, 40);
    Canvas c(s);
    // Rotate a quarter turn clockwise (y down) about the picture's centre, placed at (20, 20).
    c.translate(20, 20);
    c.rotate(float(std::numbers::pi / 2));
    c.drawImage(img, Affine::translation(-5, -5), false);
    // The top left (red) quadrant ends top right; the top right (blue) ends bottom right.
    EXPECT_EQ(s.pixel(22, 17), kRed);
    EXPECT_EQ(s.pixel(22, 22), kBlue);
    EXPECT_EQ(s.pixel(17, 17), kGreen);
    EXPECT_EQ(s.pixel(17, 22), kWhite);
    EXPECT_NEAR(coveredArea(s), 100, 0.01);
}

TEST(Image, RotatedWithSmoothing) {
    Surface img(20, 20, kRed);
    Surface s(60, 60, kBlack);
    Canvas c(s);
    c.translate(30, 30);
    c.rotate(float(std::numbers::pi / 6));
    c.drawImage(img, Affine::translation(-10, -10), true);
    // Inside: pure red (edge pixels clamp, so no dark fringe bleeds in).
    EXPECT_EQ(s.pixel(30, 30), kRed);
    EXPECT_EQ(s.pixel(30, 21), kRed);
    // Outside the rotated square: untouched.
    EXPECT_EQ(s.pixel(30 + 14, 30 + 14), kBlack);
    // Red accumulates as the square's area.
    double red = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) red += s.pixel(x, y).r / 255.0;
    EXPECT_NEAR(red, 400, 0.5);
}

TEST(Image, BilinearVersusNearestScaling) {
    Surface img(2, 1);
    img.setPixel(0, 0, kBlack);
    img.setPixel(1, 0, kWhite);
    Surface smooth(20, 1), nearest(20, 1);
    {
        Canvas c(smooth);
        c.drawImage(img, Affine::scaling(10, 1), true);
    }
    {
        Canvas c(nearest);
        c.drawImage(img, Affine::scaling(10, 1), false);
    }
    EXPECT_EQ(smooth.pixel(0, 0), kBlack);
    EXPECT_EQ(smooth.pixel(19, 0), kWhite);
    int previous = -1;
    int between = 0;
    for (int x = 0; x < 20; ++x) {
        int v = smooth.pixel(x, 0).r;
        EXPECT_GE(v, previous);
        previous = v;
        if (v > 10 && v < 245) ++between;
        int n = nearest.pixel(x, 0).r;
        EXPECT_EQ(n, x < 10 ? 0 : 255);
    }
    EXPECT_GE(between, 6);
    EXPECT_NEAR(smooth.pixel(9, 0).r, 115, 12);  // 0.45 of the way at pixel centre 9.5
}

TEST(Image, ColourTransformAndRepeatFill) {
    Surface img(4, 4, Rgba{200, 100, 0, 255});
    Surface s(10, 10, kWhite);
    Canvas c(s);
    c.setColorXform(ColorXform::alpha(0.5f));
    c.drawImage(img, Affine::translation(0, 0));
    Rgba p = s.pixel(1, 1);
    EXPECT_NEAR(p.r, 228, 2);
    EXPECT_NEAR(p.g, 178, 2);
    EXPECT_NEAR(p.b, 128, 2);
    ColorXform tint;
    tint.rMul = tint.gMul = tint.bMul = 0;
    tint.gAdd = 255;
    c.setColorXform(tint);
    c.drawImage(img, Affine::translation(5.5f, 5.5f));  // off the pixel grid: sampled path
    EXPECT_EQ(s.pixel(7, 7), kGreen);

    Surface checker(2, 2);
    checker.setPixel(0, 0, kBlack);
    checker.setPixel(1, 1, kBlack);
    checker.setPixel(1, 0, kWhite);
    checker.setPixel(0, 1, kWhite);
    Surface t(12, 12);
    Canvas ct(t);
    Path area;
    area.rect(1, 1, 10, 10);
    ct.fillPathWithImage(area, checker, Affine::translation(1, 1), false);
    EXPECT_EQ(t.pixel(1, 1), kBlack);
    EXPECT_EQ(t.pixel(2, 1), kWhite);
    EXPECT_EQ(t.pixel(9, 9), kBlack);
    EXPECT_EQ(t.pixel(10, 9), kWhite);
    EXPECT_EQ(t.pixel(0, 0).a, 0);
    EXPECT_EQ(t.pixel(11, 11).a, 0);
}

TEST(Mask, ContentShowsOnlyInsideTheMask) {
    Surface s(100, 100, kWhite);
    Canvas c(s);
    c.pushLayer();
    c.fillRect(0, 0, 100, 100, kBlue);
    c.pushMask();
    c.fillCircle(50, 50, 30, Rgba{0, 0, 0, 10});  // shape masks ignore the mask's colour and alpha
    c.popLayer();
    EXPECT_EQ(c.layerDepth(), 0);
    EXPECT_EQ(s.pixel(50, 50), kBlue);
    EXPECT_EQ(s.pixel(50, 22), kBlue);
    EXPECT_EQ(s.pixel(5, 5), kWhite);
    EXPECT_EQ(s.pixel(50, 18), kWhite);
    // The mask's edge is anti-aliased: a ring of part-blue pixels along the circle.
    int partial = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) partial += s.pixel(x, y).r > 20 && s.pixel(x, y).r < 235;
    EXPECT_GT(partial, 60);
    EXPECT_LT(partial, 400);
}

TEST(Mask, RotatedHalfMaskSweep) {
    // The skill button's sweep: a half-plane rectangle rotated about the centre masks a disc.
    auto sweep = [](float degrees) {
        Surface s(100, 100, kBlack);
        Canvas c(s);
        c.pushLayer();
        c.fillCircle(50, 50, 40, kRed);
        c.pushMask();
        c.save();
        c.translate(50, 50);
        c.rotate(float(degrees * std::numbers::pi / 180));
        c.fillRect(0, -50, 50, 100, kWhite);  // the right half before rotation
        c.restore();
        c.popLayer();
        return s;
    };
    Surface a = sweep(0);
    EXPECT_EQ(a.pixel(70, 50), kRed);
    EXPECT_EQ(a.pixel(30, 50), kBlack);
    Surface b = sweep(90);  // now the bottom half
    EXPECT_EQ(b.pixel(50, 70), kRed);
    EXPECT_EQ(b.pixel(50, 30), kBlack);
    EXPECT_EQ(b.pixel(70, 45), kBlack);
}

TEST(Mask, AlphaMaskOpacityAndNesting) {
    Surface s(40, 40, kWhite);
    Canvas c(s);
    c.pushLayer(0.5f);
    c.fillRect(0, 0, 40, 40, kBlack);
    c.popLayer();
    EXPECT_NEAR(s.pixel(10, 10).r, 128, 2);

    Surface t(40, 40, kWhite);
    Canvas ct(t);
    ct.pushLayer();
    ct.fillRect(0, 0, 40, 40, kBlack);
    ct.pushMask(MaskMode::Alpha);
    ct.fillRect(0, 0, 20, 40, Rgba{0, 0, 0, 64});
    ct.fillRect(20, 0, 20, 40, kBlack);
    ct.popLayer();
    EXPECT_NEAR(t.pixel(5, 5).r, 191, 2);
    EXPECT_EQ(t.pixel(30, 5), kBlack);

    // A masked layer inside a masked layer: only the intersection shows.
    Surface u(40, 40, kWhite);
    Canvas cu(u);
    cu.pushLayer();
    cu.pushLayer();
    cu.fillRect(0, 0, 40, 40, kRed);
    cu.pushMask();
    cu.fillRect(0, 0, 30, 40, kWhite);
    cu.popLayer();
    cu.pushMask();
    cu.fillRect(10, 0, 30, 40, kWhite);
    cu.popLayer();
    EXPECT_EQ(u.pixel(5, 5), kWhite);
    EXPECT_EQ(u.pixel(15, 5), kRed);
    EXPECT_EQ(u.pixel(35, 5), kWhite);
    // Layers are recycled clean: a fresh layer after those shows nothing stale.
    cu.pushLayer();
    cu.popLayer();
    cu.popLayer();  // unbalanced: ignored
    EXPECT_EQ(u.pixel(5, 5), kWhite);
    EXPECT_EQ(u.pixel(15, 5), kRed);
}

TEST(Glyphs, MaskLandsSnappedAndTinted) {
    plat::GlyphMask m;
    m.width = 3;
    m.height = 2;
    m.alpha = {255, 128, 0, 0, 255, 255};
    Surface s(20, 20, kWhite);
    Canvas c(s);
    c.translate(10, 0);
    c.drawGlyphMask(m, 0.4f, 5.6f, kRed);  // snaps to (10, 6)
    EXPECT_EQ(s.pixel(10, 6), kRed);
    EXPECT_NEAR(s.pixel(11, 6).g, 127, 2);
    EXPECT_EQ(s.pixel(12, 6), kWhite);
    EXPECT_EQ(s.pixel(10, 7), kWhite);
    EXPECT_EQ(s.pixel(12, 7), kRed);
    EXPECT_EQ(s.pixel(10, 5), kWhite);

    // Scaled: a fully covered 2x2 mask becomes a 6x6 square.
    plat::GlyphMask full;
    full.width = full.height = 2;
    full.alpha.assign(4, 255);
    Surface t(20, 20);
    Canvas ct(t);
    ct.scale(3, 3);
    ct.drawGlyphMask(full, 1, 1, kBlue);
    EXPECT_EQ(t.pixel(3, 3), kBlue);
    EXPECT_EQ(t.pixel(8, 8), kBlue);
    EXPECT_NEAR(coveredArea(t), 36, 4);
    // A malformed mask (too few bytes) is ignored.
    plat::GlyphMask bad;
    bad.width = 10;
    bad.height = 10;
    bad.alpha.assign(5, 255);
    ct.drawGlyphMask(bad, 0, 0, kRed);
    EXPECT_EQ(t.pixel(0, 0).a, 0);
}
