/*
 * Shapes are drawn through a Canvas onto small surfaces and compared with geometry worked out by
 * hand. Single pixels show where an edge falls, and the summed alpha shows whether the total
 * coverage is right, which a few probes could miss. Every test makes its own surfaces and
 * canvases, so none depends on another; within a test, fills accumulate, so an area has to be
 * measured before the next shape is added.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "runtime/render/Canvas.h"

using namespace rt;

namespace {

const Rgba kRed{255, 0, 0, 255};
const Rgba kWhite{255, 255, 255, 255};

// Sum of alpha over the surface in pixel units: the covered area.
double coveredArea(const Surface& s) {
    // The sum is an area only for an opaque colour on a surface that began transparent: a pixel
    // half covered has alpha 128 and adds about 0.5.
    double sum = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) sum += s.pixel(x, y).a / 255.0;
    return sum;
}

int alphaAt(const Surface& s, int x, int y) { return s.pixel(x, y).a; }

}  // namespace

// The far edges are exclusive: x 10 plus width 20 ends at pixel 29, and y 10 plus height 10 at
// pixel 19. The tight tolerance on the area leaves no room for partly covered pixels.
TEST(Raster, RectWithWholePixelEdgesIsExact) {
    Surface s(64, 64);
    Canvas c(s);
    c.fillRect(10, 10, 20, 10, kRed);
    EXPECT_EQ(s.pixel(10, 10), kRed);
    EXPECT_EQ(s.pixel(29, 19), kRed);
    EXPECT_EQ(alphaAt(s, 9, 10), 0);
    EXPECT_EQ(alphaAt(s, 30, 10), 0);
    EXPECT_EQ(alphaAt(s, 10, 9), 0);
    EXPECT_EQ(alphaAt(s, 10, 20), 0);
    EXPECT_NEAR(coveredArea(s), 200.0, 1e-6);
}

TEST(Raster, HalfPixelEdgesAreHalfCovered) {
    Surface s(32, 32);
    Canvas c(s);
    c.fillRect(4.5f, 4, 10, 8.25f, kRed);
    EXPECT_NEAR(alphaAt(s, 4, 6), 128, 1);
    EXPECT_NEAR(alphaAt(s, 14, 6), 128, 1);
    EXPECT_EQ(alphaAt(s, 5, 6), 255);
    EXPECT_NEAR(alphaAt(s, 8, 12), 64, 1);
    EXPECT_NEAR(coveredArea(s), 10 * 8.25, 0.05);
}

TEST(Raster, ShapesPartlyOutsideTheSurfaceAreClipped) {
    Surface s(20, 20);
    Canvas c(s);
    c.fillRect(-50, -50, 60, 60, kRed);  // covers [0,10) x [0,10)
    EXPECT_EQ(s.pixel(0, 0), kRed);
    EXPECT_EQ(s.pixel(9, 9), kRed);
    EXPECT_EQ(alphaAt(s, 10, 5), 0);
    EXPECT_NEAR(coveredArea(s), 100, 1e-6);
    Surface t(20, 20);
    Canvas c2(t);
    // Only x and y 15 to 20 lie on the surface, so 5 * 5 = 25 pixels remain.
    c2.fillRect(15, 15, 1000, 1000, kRed);
    EXPECT_NEAR(coveredArea(t), 25, 1e-6);
}

TEST(Raster, CircleAndEllipseAreas) {
    Surface s(200, 200);
    Canvas c(s);
    c.fillCircle(100, 100, 60, kRed);
    EXPECT_NEAR(coveredArea(s), std::numbers::pi * 60 * 60, 0.003 * std::numbers::pi * 3600);
    EXPECT_EQ(s.pixel(100, 100), kRed);
    EXPECT_EQ(alphaAt(s, 100, 100 - 62), 0);
    EXPECT_EQ(alphaAt(s, 100 + 62, 100), 0);
    // This pixel's far side is 59 from the centre, still within the radius of 60, so it is fully
    // covered. The diagonal probe below is 50 * 1.414 = 70.7 away, outside the circle though
    // inside its bounding box.
    EXPECT_EQ(alphaAt(s, 100 + 58, 100), 255);
    // Corner of the bounding box, well outside the circle.
    EXPECT_EQ(alphaAt(s, 100 + 50, 100 + 50), 0);

    Surface e(200, 200);
    Canvas ce(e);
    ce.fillEllipse(100, 100, 80, 30, kRed);
    EXPECT_NEAR(coveredArea(e), std::numbers::pi * 80 * 30, 0.003 * std::numbers::pi * 2400);
    EXPECT_EQ(alphaAt(e, 100 + 78, 100), 255);
    EXPECT_EQ(alphaAt(e, 100, 100 + 32), 0);
}

TEST(Raster, RoundedRectCornersAreCut) {
    Surface s(120, 120);
    Canvas c(s);
    c.fillRoundRect(10, 10, 100, 80, 20, 20, kRed);
    // Each corner loses its 20 x 20 square less a quarter disc; the four together lose (4 - pi) *
    // 400, about 343 of the 8000 pixels.
    double expected = 100 * 80 - (4 - std::numbers::pi) * 20 * 20;
    EXPECT_NEAR(coveredArea(s), expected, 0.003 * expected);
    EXPECT_EQ(alphaAt(s, 10, 10), 0);   // the corner pixel
    EXPECT_EQ(alphaAt(s, 60, 10), 255); // middle of the top edge
    EXPECT_EQ(alphaAt(s, 10, 50), 255); // middle of the left edge
    EXPECT_EQ(alphaAt(s, 16, 16), 255); // inside the corner arc
    // Radii larger than half a side are clamped each on its own: the 80 x 40 box becomes an ellipse.
    Surface p(100, 60);
    Canvas cp(p);
    cp.fillRoundRect(10, 10, 80, 40, 100, 100, kRed);
    EXPECT_NEAR(coveredArea(p), std::numbers::pi * 40 * 20, 0.003 * std::numbers::pi * 800);
}

TEST(Raster, FillRules) {
    struct Case {
        bool reverseInner;
        FillRule rule;
        bool centreFilled;
    };
    // At the centre the two outlines wind to 2 when they run the same way and to 0 when the inner
    // one is reversed, so NonZero tells them apart. EvenOdd counts two crossings either way and
    // leaves a hole.
    for (Case k : {Case{false, FillRule::NonZero, true}, Case{true, FillRule::NonZero, false},
                   Case{false, FillRule::EvenOdd, false}, Case{true, FillRule::EvenOdd, false}}) {
        Surface s(60, 60);
        Canvas c(s);
        Path p;
        p.rect(5, 5, 50, 50);
        if (k.reverseInner) {
            p.moveTo(20, 20).lineTo(20, 40).lineTo(40, 40).lineTo(40, 20).close();
        } else {
            p.rect(20, 20, 20, 20);
        }
        c.fillPath(p, kRed, k.rule);
        EXPECT_EQ(alphaAt(s, 30, 30), k.centreFilled ? 255 : 0) << int(k.rule) << k.reverseInner;
        // This point is inside the outer rectangle only, so it is filled in all four cases.
        EXPECT_EQ(alphaAt(s, 10, 10), 255);
    }
}

TEST(Raster, QuadraticCurveFollowsTheParabola) {
    Surface s(120, 120);
    Canvas c(s);
    Path p;
    // Peak of the curve at (50, 55): B(0.5) = (p0 + 2c + p1) / 4.
    p.moveTo(0, 100).quadTo(50, 10, 100, 100).close();
    c.fillPath(p, kRed);
    EXPECT_EQ(alphaAt(s, 50, 56), 255);
    EXPECT_EQ(alphaAt(s, 50, 54), 0);
    // A chord 0.1 px inside the curve would leave about 0.9 of this pixel covered, 255 * 0.9 =
    // 229, so 225 allows a little slack.
    EXPECT_GE(alphaAt(s, 50, 55), 225);  // chords stay within 0.1 px of the curve
    EXPECT_EQ(alphaAt(s, 30, 63), 255);  // y(30) = 55 + 45 * 0.16 = 62.2
    EXPECT_EQ(alphaAt(s, 30, 60), 0);
    // A parabolic segment holds 2/3 of its bounding box.
    EXPECT_NEAR(coveredArea(s), 2.0 / 3.0 * 100 * 45, 15.0);
}

// The colour read back must be the one drawn, not one scaled by its alpha: red stays near 200
// rather than 100. The tolerance of 2 allows for rounding.
TEST(Raster, TransparentTargetKeepsStraightColour) {
    Surface s(8, 8);
    Canvas c(s);
    c.fillRect(0, 0, 8, 8, Rgba{200, 100, 50, 128});
    Rgba p = s.pixel(3, 3);
    EXPECT_EQ(p.a, 128);
    EXPECT_NEAR(p.r, 200, 2);
    EXPECT_NEAR(p.g, 100, 2);
    EXPECT_NEAR(p.b, 50, 2);
    // Half red over opaque blue.
    Surface t(4, 4, Rgba{0, 0, 255, 255});
    Canvas ct(t);
    ct.fillRect(0, 0, 4, 4, Rgba{255, 0, 0, 128});
    Rgba q = t.pixel(1, 1);
    EXPECT_EQ(q.a, 255);
    EXPECT_NEAR(q.r, 128, 2);
    EXPECT_NEAR(q.b, 127, 2);
}

TEST(Raster, MatrixMovesScalesAndRotates) {
    Surface s(100, 100);
    Canvas c(s);
    c.translate(50, 50);
    c.rotate(float(std::numbers::pi / 4));
    c.fillRect(-10, -10, 20, 20, kRed);  // a diamond
    EXPECT_NEAR(coveredArea(s), 400, 0.5);
    // The half diagonal is 10 * 1.414 = 14.14. This pixel's farthest corner is 1 across and 13 up,
    // a sum of 14, so it is just fully covered.
    EXPECT_EQ(alphaAt(s, 50, 50 - 13), 255);  // the diamond reaches 14.1 up
    EXPECT_EQ(alphaAt(s, 50 + 9, 50 - 9), 0);   // the square's old corner is empty
    // setMatrix replaces the earlier translation and rotation instead of adding to them. The
    // rectangle then covers x 2 to 12 and y 3 to 18, which makes (11, 17) its last pixel.
    c.setMatrix(Affine::scaling(2, 3));
    c.fillRect(1, 1, 5, 5, kWhite);
    EXPECT_EQ(s.pixel(2, 3), kWhite);
    EXPECT_EQ(s.pixel(11, 17), kWhite);
    EXPECT_EQ(alphaAt(s, 12, 10), 0);
}

TEST(Raster, ColourTransformPerChannel) {
    Surface s(10, 10, kWhite);
    Canvas c(s);
    ColorXform x;
    x.rMul = 0.5f;
    x.gMul = 0;
    x.gAdd = 100;
    x.bMul = 0;
    c.setColorXform(x);
    c.fillRect(0, 0, 5, 10, Rgba{200, 50, 255, 255});
    // The transform acts on the fill colour: red 200 * 0.5 = 100, green 50 * 0 + 100 = 100, blue
    // 255 * 0 = 0.
    EXPECT_EQ(s.pixel(2, 2), (Rgba{100, 100, 0, 255}));
    // Lightness +0.5: multiplier 0.5 and offset 127.5 per colour channel.
    ColorXform light;
    light.rMul = light.gMul = light.bMul = 0.5f;
    light.rAdd = light.gAdd = light.bAdd = 127.5f;
    c.setColorXform(light);
    c.fillRect(5, 0, 5, 10, Rgba{0, 0, 0, 255});
    EXPECT_EQ(s.pixel(7, 2), (Rgba{128, 128, 128, 255}));
    // Parent then child transforms combine.
    ColorXform half = ColorXform::alpha(0.5f);
    // One transform changes only alpha and the other only colour, so both effects appear unmixed:
    // the same 100, 100, 0 as above, with alpha 255 * 0.5 rounded to 128.
    ColorXform both = concat(half, x);
    Rgba r = both.apply(Rgba{200, 50, 255, 255});
    EXPECT_EQ(r, (Rgba{100, 100, 0, 128}));
}

TEST(Raster, SaveRestoreAndClip) {
    Surface s(40, 40);
    Canvas c(s);
    c.save();
    c.translate(10, 0);
    // The clip is in device pixels and ignores the translation just made; taken in local
    // coordinates it would end at 30 instead of 20.
    c.clipDeviceRect({0, 0, 20, 40});
    c.fillRect(0, 0, 40, 40, kRed);  // device x 10..40, clipped at 20
    c.restore();
    EXPECT_EQ(alphaAt(s, 9, 5), 0);
    EXPECT_EQ(alphaAt(s, 10, 5), 255);
    EXPECT_EQ(alphaAt(s, 19, 5), 255);
    EXPECT_EQ(alphaAt(s, 20, 5), 0);
    EXPECT_EQ(c.matrix().tx, 0);
    EXPECT_EQ(c.clip(), s.bounds());
}

TEST(Raster, DegenerateInputDrawsNothing) {
    Surface s(20, 20);
    Canvas c(s);
    // This matrix collapses every point onto (5, 5), so the rectangle has no area left.
    c.setMatrix(Affine{0, 0, 0, 0, 5, 5});
    c.fillRect(0, 0, 10, 10, kRed);
    c.setMatrix(Affine{std::nanf(""), 0, 0, 1, 0, 0});
    c.fillRect(0, 0, 10, 10, kRed);
    c.setMatrix({});
    c.fillRect(0, 0, 1e30f, 1e30f, Rgba{0, 0, 0, 0});
    Path empty;
    c.fillPath(empty, kRed);
    c.strokePath(empty, StrokeStyle{}, kRed);
    EXPECT_EQ(coveredArea(s), 0);
    // A huge size is valid input: the same rectangle in an opaque colour is clipped to the surface
    // and fills all 20 * 20 pixels. It comes last because the check before it needs an empty
    // surface.
    c.fillRect(0, 0, 1e30f, 1e30f, kRed);
    EXPECT_NEAR(coveredArea(s), 400, 1e-6);
}

TEST(Raster, PathBoundsAndContains) {
    Path p;
    p.moveTo(0, 100).quadTo(50, 10, 100, 100).close();
    RectF b = pathBounds(p);
    EXPECT_NEAR(b.x0, 0, 1e-4);
    EXPECT_NEAR(b.x1, 100, 1e-4);
    EXPECT_NEAR(b.y0, 55, 0.05);  // the curve's top, not its control point
    EXPECT_NEAR(b.y1, 100, 1e-4);
    // The right-hand factor applies first: x 100 is doubled and then moved to 210. The other order
    // would give 220.
    RectF moved = pathBounds(p, Affine::translation(10, 0) * Affine::scaling(2, 1));
    EXPECT_NEAR(moved.x0, 10, 1e-3);
    EXPECT_NEAR(moved.x1, 210, 1e-3);
    EXPECT_TRUE(pathBounds(Path{}).empty());

    EXPECT_TRUE(pathContains(p, {50, 60}));
    EXPECT_FALSE(pathContains(p, {50, 50}));
    // At x 5 the curve is at y = 100 - 180 * 0.05 * 0.95, about 91.5, so y 60 is above the shape
    // although it is within its bounds.
    EXPECT_FALSE(pathContains(p, {5, 60}));
    Path ring;
    ring.rect(0, 0, 10, 10).rect(3, 3, 4, 4);
    EXPECT_TRUE(pathContains(ring, {5, 5}, FillRule::NonZero));
    EXPECT_FALSE(pathContains(ring, {5, 5}, FillRule::EvenOdd));
    EXPECT_TRUE(pathContains(ring, {1, 1}, FillRule::EvenOdd));
}

TEST(Raster, DrawingASurfaceIntoItself) {
    Surface s(20, 10);
    Canvas c(s);
    c.fillRect(0, 0, 10, 10, kRed);
    // The canvas reads from the surface it writes to: columns 0 to 9 land on 10 to 19, the rest
    // falls outside, and the left half must stay as it was.
    c.drawImage(s, Affine::translation(10, 0), false);
    EXPECT_EQ(s.pixel(15, 5), kRed);
    EXPECT_EQ(s.pixel(5, 5), kRed);
}
