#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "runtime/render/Canvas.h"

using namespace rt;

namespace {

const Rgba kBlack{0, 0, 0, 255};

int alphaAt(const Surface& s, int x, int y) { return s.pixel(x, y).a; }

double coveredArea(const Surface& s) {
    double sum = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) sum += s.pixel(x, y).a / 255.0;
    return sum;
}

// First and last columns of row y with any coverage.
std::pair<int, int> rowExtent(const Surface& s, int y) {
    int lo = -1, hi = -1;
    for (int x = 0; x < s.width(); ++x) {
        if (alphaAt(s, x, y) > 0) {
            if (lo < 0) lo = x;
            hi = x;
        }
    }
    return {lo, hi};
}

}  // namespace

TEST(Stroke, CapsSetTheLineEnds) {
    struct Case {
        LineCap cap;
        int first, last;
        double area;
    };
    // A 10-wide line from x=20 to x=80 along y=50.
    for (Case k : {Case{LineCap::None, 20, 79, 600}, Case{LineCap::Square, 15, 84, 700},
                   Case{LineCap::Round, 15, 84, 600 + std::numbers::pi * 25}}) {
        Surface s(100, 100);
        Canvas c(s);
        Path p;
        p.moveTo(20, 50).lineTo(80, 50);
        c.strokePath(p, StrokeStyle{10, k.cap, LineJoin::Miter, 3}, kBlack);
        auto [lo, hi] = rowExtent(s, 50);
        EXPECT_EQ(lo, k.first) << int(k.cap);
        EXPECT_EQ(hi, k.last) << int(k.cap);
        EXPECT_NEAR(coveredArea(s), k.area, 1.5) << int(k.cap);
        // Thickness: rows 45..54 covered in the middle, 44 and 55 not.
        EXPECT_EQ(alphaAt(s, 50, 45), 255);
        EXPECT_EQ(alphaAt(s, 50, 54), 255);
        EXPECT_EQ(alphaAt(s, 50, 44), 0);
        EXPECT_EQ(alphaAt(s, 50, 55), 0);
        if (k.cap == LineCap::Round) {
            EXPECT_EQ(alphaAt(s, 15, 45), 0);  // the round end leaves the corner empty
        } else if (k.cap == LineCap::Square) {
            EXPECT_EQ(alphaAt(s, 15, 45), 255);
        }
    }
}

TEST(Stroke, JoinsFillTheOuterCorner) {
    struct Case {
        LineJoin join;
        int outerCorner;  // coverage of the pixel at the miter tip
        double area;
    };
    // An L: (20,80) up to (20,20), right to (80,20); width 10. The outer corner square is
    // [15,20) x [15,20): a miter fills all of it, a bevel half of it, a round join a quarter disc.
    const double arms = 60 * 10 + 60 * 10 - 25;  // both arms overlap on the inner 5x5 square
    for (Case k : {Case{LineJoin::Miter, 255, arms + 25}, Case{LineJoin::Bevel, 0, arms + 12.5},
                   Case{LineJoin::Round, 0, arms + std::numbers::pi * 25 / 4}}) {
        Surface s(100, 100);
        Canvas c(s);
        Path p;
        p.moveTo(20, 80).lineTo(20, 20).lineTo(80, 20);
        c.strokePath(p, StrokeStyle{10, LineCap::None, k.join, 3}, kBlack);
        EXPECT_EQ(alphaAt(s, 15, 15), k.outerCorner) << int(k.join);
        EXPECT_EQ(alphaAt(s, 19, 19), 255) << int(k.join);
        EXPECT_NEAR(coveredArea(s), k.area, 1.0) << int(k.join);
    }
}

TEST(Stroke, MiterLimitCutsSharpCorners) {
    // A 20-degree spike: its miter is 1/sin(10 deg) = 5.76 half-widths long.
    auto spikeHeight = [](float limit) {
        Surface s(200, 200);
        Canvas c(s);
        Path p;
        float a = float(10 * std::numbers::pi / 180);
        p.moveTo(100 - 100 * std::tan(a), 150).lineTo(100, 50).lineTo(100 + 100 * std::tan(a), 150);
        c.strokePath(p, StrokeStyle{10, LineCap::None, LineJoin::Miter, limit}, kBlack);
        for (int y = 0; y < 200; ++y)
            if (rowExtent(s, y).first >= 0) return 50 - y;  // rows above the corner point
        return -1;
    };
    EXPECT_NEAR(spikeHeight(10), 5 * 5.76, 1.5);  // under the limit: the full miter
    EXPECT_NEAR(spikeHeight(3), 15, 1.5);          // cut at 3 half-widths
}

TEST(Stroke, ClosedOutlineAndHairline) {
    Surface s(100, 100);
    Canvas c(s);
    Path p;
    p.rect(20, 20, 60, 40);
    c.strokePath(p, StrokeStyle{4, LineCap::None, LineJoin::Miter, 3}, kBlack);
    // A ring 4 wide around the rectangle, corners mitred square.
    EXPECT_NEAR(coveredArea(s), 64 * 44 - 56 * 36, 1.0);
    EXPECT_EQ(alphaAt(s, 18, 18), 255);
    EXPECT_EQ(alphaAt(s, 50, 40), 0);

    Surface h(50, 50);
    Canvas ch(h);
    ch.scale(4, 4);
    Path line;
    line.moveTo(1, 5.125f).lineTo(10, 5.125f);
    ch.strokePath(line, StrokeStyle{0, LineCap::None, LineJoin::Miter, 3}, kBlack);
    // One device pixel tall whatever the scale: y = 20.5 +- 0.5.
    EXPECT_EQ(alphaAt(h, 20, 20), 255);
    EXPECT_EQ(alphaAt(h, 20, 19), 0);
    EXPECT_EQ(alphaAt(h, 20, 21), 0);
}

TEST(Stroke, ScaledWidthAndCurves) {
    Surface s(200, 200);
    Canvas c(s);
    c.scale(2, 2);
    Path p;
    p.moveTo(10, 50).quadTo(50, 0, 90, 50);
    c.strokePath(p, StrokeStyle{4, LineCap::Round, LineJoin::Round, 3}, kBlack);
    // The curve's top at local (50, 25) is device (100, 50); the stroke is 8 device pixels tall.
    EXPECT_EQ(alphaAt(s, 100, 50), 255);
    EXPECT_EQ(alphaAt(s, 100, 47), 255);
    EXPECT_EQ(alphaAt(s, 100, 52), 255);
    EXPECT_EQ(alphaAt(s, 100, 44), 0);
    EXPECT_EQ(alphaAt(s, 100, 56), 0);
    // A dot for a zero-length line with round caps.
    Surface d(40, 40);
    Canvas cd(d);
    Path dotPath;
    dotPath.moveTo(20, 20).lineTo(20, 20);
    cd.strokePath(dotPath, StrokeStyle{10, LineCap::Round, LineJoin::Round, 3}, kBlack);
    EXPECT_NEAR(coveredArea(d), std::numbers::pi * 25, 1.0);
}
