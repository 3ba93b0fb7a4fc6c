#include <gtest/gtest.h>

#include <optional>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "platform/TurnedDraw.h"
#include "platform/desktop/SdlFontEngine.h"
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/Fonts.h"
#include "runtime/Runtime.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "runtime/render/DisplayRenderer.h"
#include "runtime/render/RetainedRenderer.h"
#include "runtime/render/SurfacePng.h"
#include "shell/Main.h"
#include "state/Pro.h"
#include "support/GameHarness.h"

namespace rt {
namespace {

// How far two pictures of the same scene are apart: the share of pixels off by more than a small step
// in some channel (edges placed half a pixel differently), and the largest difference anywhere.
struct Difference {
    double offShare = 0;
    int worst = 0;
};

Difference compare(const Surface& a, const Surface& b) {
    Difference d;
    long off = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Rgba p = a.pixel(x, y), q = b.pixel(x, y);
            const int diff = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
            d.worst = std::max(d.worst, diff);
            if (diff > 24) ++off;
        }
    d.offShare = double(off) / (double(a.width()) * double(a.height()));
    return d;
}

// Pixels off by more than a small step where the reference is flat: a raster drawn turned may place the
// anti-aliasing of an edge differently, by up to one pixel, but must match everywhere else. A pixel counts
// as at an edge when some pixel next to it in the reference differs from it by more than that step.
long offEdges(const Surface& want, const Surface& got) {
    constexpr int kStep = 8;
    auto apart = [](Rgba p, Rgba q) {
        return std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
    };
    long off = 0;
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x) {
            const Rgba w = want.pixel(x, y);
            if (apart(w, got.pixel(x, y)) <= kStep) continue;
            bool edge = false;
            for (int dy = -1; dy <= 1 && !edge; ++dy)
                for (int dx = -1; dx <= 1 && !edge; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < want.width() && ny < want.height())
                        edge = apart(w, want.pixel(nx, ny)) > kStep;
                }
            if (!edge) ++off;
        }
    return off;
}

Surface reference(const Stage& stage) {
    Surface s(int(stage.stageWidth()), int(stage.stageHeight()));
    DisplayRenderer().renderStage(stage, s);
    return s;
}

Surface composed(RetainedRenderer& r, const Stage& stage) {
    r.update(stage, Affine{});
    Surface s(int(stage.stageWidth()), int(stage.stageHeight()));
    SurfaceCompositor out(s);
    r.compose(out);
    return s;
}

// Keeps both pictures of a failed comparison for a look.
void keepOnFailure(const Surface& want, const Surface& got, const std::string& name) {
    if (!::testing::Test::HasFailure()) return;
    writePng(want, ::testing::TempDir() + name + "-reference.png");
    writePng(got, ::testing::TempDir() + name + "-retained.png");
}

// What the partial frames left in `shown` is what one whole redraw of the renderer's list draws.
void expectShownIsAWholeRedraw(RetainedRenderer& r, const Surface& shown, const std::string& name) {
    Surface whole(shown.width(), shown.height());
    SurfaceCompositor all(whole);
    r.compose(all);
    EXPECT_EQ(compare(whole, shown).worst, 0);
    keepOnFailure(whole, shown, name);
}

std::shared_ptr<Shape> box(double x, double y, double w, double h, std::uint32_t rgb) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(rgb);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->setPosition(x, y);
    return s;
}

// A round shape: baked into a raster (upright solid rectangles become plain fills).
std::shared_ptr<Shape> blob(double x, double y, double r, std::uint32_t rgb) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(rgb);
    s->graphics().drawCircle(r, r, r);
    s->graphics().endFill();
    s->setPosition(x, y);
    return s;
}

// A green disc with a rim and `dots` round spots along it, alternately red and green: the title's earth.
std::shared_ptr<Shape> earth(double radius, int dots, double dotRadius) {
    auto s = std::make_shared<Shape>();
    s->graphics().lineStyle(8, 0x4E8A32);
    s->graphics().beginFill(0x8CCB5E);
    s->graphics().drawCircle(0, 0, radius);
    s->graphics().endFill();
    for (int i = 0; i < dots; ++i) {
        const double a = i * 2 * 3.14159265 / dots;
        s->graphics().beginFill(i % 2 ? 0x4E8A32 : 0xD9534F);
        s->graphics().drawCircle((radius - 20) * std::cos(a), (radius - 20) * std::sin(a), dotRadius);
        s->graphics().endFill();
    }
    return s;
}

class RetainedRendererTest : public ::testing::Test {
protected:
    void SetUp() override { setFontEngine(std::make_shared<plat::SdlFontEngine>()); }
    void TearDown() override { setFontEngine(nullptr); }

    Stage& stage() { return runtime.stage(); }

    // Shapes, strokes, text, a bitmap, tints and colour offsets, alpha, rotation and scale, an upright
    // and a round mask: what the game's screens are made of.
    void buildMixedScene() {
        stage().color = 0xD0EFA8;
        auto panel = std::make_shared<Sprite>();
        panel->graphics().lineStyle(6, 0x7A4A21);
        panel->graphics().beginFill(0xFFF6E0);
        panel->graphics().drawRoundRect(0, 0, 500, 420, 48);
        panel->setPosition(70, 120);
        stage().addChild(panel);
        auto title = std::make_shared<TextField>();
        title->setSize(460, 60);
        title->setHtmlText("<font size=\"40\" color=\"#7A4A21\">モフランド 123</font>");
        title->setPosition(20, 20);
        panel->addChild(title);
        auto tilted = box(0, 0, 120, 60, 0xE53935);
        tilted->setPosition(200, 200);
        tilted->setRotation(30);
        tilted->setScaleX(1.5);
        panel->addChild(tilted);
        auto faded = box(300, 200, 120, 120, 0x1E88E5);
        faded->setAlpha(0.5);
        panel->addChild(faded);
        auto shifted = box(40, 300, 100, 80, 0x000000);
        shifted->setColorTransform(ColorTransform(1, 1, 1, 1, 0, 200, 40, 0));
        panel->addChild(shifted);

        auto picture = std::make_shared<BitmapData>(64, 64, true, 0x80FF8800);
        picture->fillRect({16, 16, 32, 32}, 0xFF3E2723);
        auto shown = std::make_shared<Bitmap>(picture);
        shown->setPosition(100, 600);
        shown->setScale(1.5);
        stage().addChild(shown);

        // A list clipped by an upright rectangle, and a face behind a round mask.
        auto list = std::make_shared<Sprite>();
        for (int i = 0; i < 6; ++i) list->addChild(box(0, i * 50, 300, 44, i % 2 ? 0xFFB74D : 0xFFE0B2));
        list->setPosition(300, 580);
        stage().addChild(list);
        auto window = box(300, 600, 300, 180, 0xFFFFFF);
        stage().addChild(window);
        list->setMask(window);

        auto face = box(80, 800, 200, 200, 0x8D6E63);
        stage().addChild(face);
        auto round = std::make_shared<Shape>();
        round->graphics().beginFill(0xFFFFFF);
        round->graphics().drawCircle(180, 900, 80);
        stage().addChild(round);
        face->setMask(round);
    }

    Runtime runtime;
};

TEST_F(RetainedRendererTest, ComposesTheSamePictureAsTheImmediateRenderer) {
    buildMixedScene();
    RetainedRenderer retained;
    const Surface want = reference(stage());
    const Surface got = composed(retained, stage());
    const Difference d = compare(want, got);
    EXPECT_LT(d.offShare, 0.002) << "largest difference " << d.worst;
    // A tint and an offset, a mask and text are all where they should be.
    EXPECT_EQ(got.pixel(150, 460).g, 200);  // the black box shifted to green
    EXPECT_EQ(got.pixel(150, 650), want.pixel(150, 650));
    EXPECT_EQ(got.pixel(350, 590), want.pixel(350, 590));  // above the list's window: the stage
    EXPECT_EQ(got.pixel(85, 805), want.pixel(85, 805));    // outside the round mask
    keepOnFailure(want, got, "mixed");
}

TEST_F(RetainedRendererTest, AnUnchangedFrameNeedsNoDrawingAndMovingBakesNothing) {
    buildMixedScene();
    auto walker = blob(10, 1000, 20, 0x3949AB);
    stage().addChild(walker);
    RetainedRenderer r;
    EXPECT_TRUE(r.update(stage(), Affine{}));
    const auto baked = r.bakes();
    EXPECT_FALSE(r.update(stage(), Affine{}));
    EXPECT_EQ(r.bakes(), baked);

    walker->setX(60);  // moved by whole pixels: the same raster elsewhere
    EXPECT_TRUE(r.update(stage(), Affine{}));
    EXPECT_EQ(r.bakes(), baked);
    walker->setAlpha(0.4);  // a tint
    EXPECT_TRUE(r.update(stage(), Affine{}));
    EXPECT_EQ(r.bakes(), baked);
    walker->graphics().beginFill(0xFFFFFF);  // new content
    walker->graphics().drawRect(0, 0, 10, 10);
    EXPECT_TRUE(r.update(stage(), Affine{}));
    EXPECT_EQ(r.bakes(), baked + 1);
    walker->setVisible(false);
    EXPECT_TRUE(r.update(stage(), Affine{}));
    EXPECT_FALSE(r.update(stage(), Affine{}));
    // A counter given the same text every frame is no change; a new text is.
    auto counter = std::make_shared<TextField>();
    counter->setText("0.00A");
    stage().addChild(counter);
    EXPECT_TRUE(r.update(stage(), Affine{}));
    const auto withText = r.bakes();
    counter->setText("0.00A");
    EXPECT_FALSE(r.update(stage(), Affine{}));
    counter->setText("0.01A");
    EXPECT_TRUE(r.update(stage(), Affine{}));
    EXPECT_EQ(r.bakes(), withText + 1);
    stage().color = 0x123456;
    EXPECT_TRUE(r.update(stage(), Affine{}));
    EXPECT_TRUE(r.update(stage(), Affine{0.5f, 0, 0, 0.5f, 0, 0}));  // the window was resized
}

// A target that keeps the last frame and is given only the changed areas shows what a whole redraw does.
TEST_F(RetainedRendererTest, PartialFramesShowWhatAWholeRedrawShows) {
    buildMixedScene();
    auto walker = blob(10, 1000, 20, 0x3949AB);
    stage().addChild(walker);
    auto ghost = blob(400, 300, 30, 0x43A047);
    ghost->setAlpha(0.5);
    stage().addChild(ghost);
    RetainedRenderer r;
    Surface shown(int(stage().stageWidth()), int(stage().stageHeight()));
    SurfaceCompositor out(shown);
    struct Step {
        const char* what;
        std::function<void()> change;
        long maxArea;  // the largest changed area allowed, in pixels; 0: a whole frame
    };
    const std::vector<Step> steps = {
        {"walker moves", [&] { walker->setX(60); }, 2 * 90 * 41},
        {"walker moves under a half-clear shape", [&] { walker->setPosition(410, 310); }, 2 * 100 * 60},
        {"walker goes below the shape", [&] { stage().setChildIndex(walker, stage().getChildIndex(ghost)); }, 64 * 64},
        {"ghost fades", [&] { ghost->setAlpha(0.2); }, 64 * 64},
        {"a tilted box turns", [&] { stage().getChildAt(0)->asContainer()->getChildAt(1)->setRotation(41); }, 300 * 300},
        {"and turns on", [&] { stage().getChildAt(0)->asContainer()->getChildAt(1)->setRotation(55); }, 300 * 300},
        {"a row of the clipped list goes", [&] {
             auto list = stage().getChildAt(2)->asContainer();
             list->removeChildAt(1);
         }, 300 * 180},
        {"walker hides", [&] { walker->setVisible(false); }, 48 * 48},
        {"the stage colour changes", [&] { stage().color = 0x223344; }, 0},
        {"two far apart", [&] { walker->setVisible(true); walker->setPosition(20, 20); ghost->setY(1000); }, 0x7fffffff},
    };
    ASSERT_TRUE(r.update(stage(), Affine{}));
    r.composeChanges(out);
    for (const auto& st : steps) {
        SCOPED_TRACE(st.what);
        st.change();
        ASSERT_TRUE(r.update(stage(), Affine{}));
        long area = 0;
        for (const auto& a : r.damage()) area += long(a.x1 - a.x0) * long(a.y1 - a.y0);
        if (st.maxArea == 0) EXPECT_TRUE(r.wholeFrame());
        else EXPECT_LE(area, st.maxArea);
        r.composeChanges(out);
        expectShownIsAWholeRedraw(r, shown, std::string("partial-") + st.what);
    }
}

// The title's earth turns under buttons and text: only the blocks where its samples may change (its rim and
// its dots) are drawn again, and what shows is what a whole redraw shows.
TEST_F(RetainedRendererTest, ATurningGlobeIsDrawnAgainOnlyWhereItMayChange) {
    stage().color = 0xC8E6F5;
    auto globe = earth(500, 8, 20);
    globe->setPosition(320.4, 1420.7);
    stage().addChild(globe);
    auto label = blob(200, 1000, 40, 0xFFFFFF);
    stage().addChild(label);
    RetainedRenderer r;
    Surface shown(int(stage().stageWidth()), int(stage().stageHeight()));
    SurfaceCompositor out(shown);
    r.update(stage(), Affine{});
    r.composeChanges(out);
    long most = 0;
    for (int n = 1; n <= 24; ++n) {
        SCOPED_TRACE("frame " + std::to_string(n));
        globe->setRotation(n * 7.5);
        label->setX(200 + n);
        ASSERT_TRUE(r.update(stage(), Affine{}));
        ASSERT_FALSE(r.wholeFrame());
        long area = 0;
        for (const auto& a : r.damage()) area += long(a.x1 - a.x0) * long(a.y1 - a.y0);
        if (n > 1) most = std::max(most, area);
        r.composeChanges(out);
        expectShownIsAWholeRedraw(r, shown, "globe-" + std::to_string(n));
    }
    // The globe shows 640 x 200 pixels of itself; its rim and dots are a part of them.
    EXPECT_LT(most, 640 * 200 * 3 / 4);
}

// An overlay that only pulses (the alert border over the field) is blended over a kept copy of what
// lies under it; what shows is what a whole redraw shows, whether the scene under it changes or not.
TEST_F(RetainedRendererTest, APulsingOverlayOverAKeptBackdropShowsWhatAWholeRedrawShows) {
    for (bool rasterOverlay : {false, true}) {
        SCOPED_TRACE(rasterOverlay ? "a baked overlay" : "a plain fill");
        while (stage().numChildren() > 0) stage().removeChildAt(0);
        buildMixedScene();
        auto walker = blob(100, 400, 20, 0x3949AB);
        stage().addChild(walker);
        auto overlay = rasterOverlay ? std::static_pointer_cast<DisplayObject>(blob(20, 100, 300, 0xFF0000))
                                     : std::static_pointer_cast<DisplayObject>(box(0, 100, 640, 800, 0xFF0000));
        overlay->setAlpha(0.06);
        stage().addChild(overlay);
        auto badge = blob(300, 300, 25, 0xFDD835);
        stage().addChild(badge);
        RetainedRenderer r;
        Surface shown(int(stage().stageWidth()), int(stage().stageHeight()));
        SurfaceCompositor out(shown);
        struct Step {
            const char* what;
            std::function<void()> change;
            bool overBackdrop;
        };
        double alpha = 0.06;
        auto pulse = [&] { overlay->setAlpha(alpha += 0.05); };
        const std::vector<Step> steps = {
            {"first pulse", pulse, false},
            {"a pulse over an unchanged scene", pulse, true},
            {"a pulse while something under it moves", [&] { pulse(); walker->setX(160); }, true},
            {"it holds while something under it moves", [&] { walker->setY(460); }, false},
            {"a pulse while something over it moves", [&] { pulse(); badge->setX(340); }, true},
            {"a pulse while something under it leaves the band", [&] { pulse(); walker->setY(1100); }, true},
            {"a pulse while something under it comes back", [&] { pulse(); walker->setY(300); }, true},
            {"a tint", [&] { overlay->setColorTransform(ColorTransform(0.5, 1, 1, alpha, 0, 0, 0, 0)); }, true},
            {"what lay under it goes over it", [&] { pulse(); stage().setChildIndex(walker, stage().numChildren() - 1); }, false},
            {"a pulse after that", pulse, true},
            {"it moves", [&] { pulse(); overlay->setY(overlay->y() + 10); }, false},
        };
        ASSERT_TRUE(r.update(stage(), Affine{}));
        r.composeChanges(out);
        for (const auto& st : steps) {
            SCOPED_TRACE(st.what);
            st.change();
            ASSERT_TRUE(r.update(stage(), Affine{}));
            r.composeChanges(out);
            EXPECT_EQ(r.drewOverBackdrop(), st.overBackdrop);
            expectShownIsAWholeRedraw(r, shown, std::string("pulse-") + st.what);
        }
    }
}

// The alert border hidden for a frame (a popup's frame without it) while what lies under it moves on: when
// it pulses again, what lay under it then is gone from the backdrop, which is drawn afresh.
TEST_F(RetainedRendererTest, AnOverlayHiddenForAFrameKeepsNoStaleBackdrop) {
    buildMixedScene();
    auto walker = blob(100, 400, 20, 0x3949AB);
    stage().addChild(walker);
    auto overlay = box(0, 100, 640, 800, 0xFF0000);
    stage().addChild(overlay);
    RetainedRenderer r;
    Surface shown(int(stage().stageWidth()), int(stage().stageHeight()));
    SurfaceCompositor out(shown);
    double alpha = 0.1;
    auto pulse = [&] { overlay->setAlpha(alpha += 0.1); };
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"first pulse", pulse},
        {"a pulse over the kept backdrop", pulse},
        {"it hides while something under it moves", [&] { overlay->setVisible(false); walker->setX(300); }},
        {"it shows again", [&] { overlay->setVisible(true); }},
        {"it pulses again", pulse},
    };
    for (const auto& [what, change] : steps) {
        SCOPED_TRACE(what);
        change();
        ASSERT_TRUE(r.update(stage(), Affine{}));
        r.composeChanges(out);
        expectShownIsAWholeRedraw(r, shown, std::string("hidden-overlay-") + what);
    }
}

// The target grows taller under a pulsing overlay, keeping its width and its pixels: the backdrop kept for
// the shorter one is not put back, and the band is drawn whole over what lies under it.
TEST_F(RetainedRendererTest, ABackdropKeptForAShorterTargetIsNotPutBack) {
    buildMixedScene();
    auto walker = blob(100, 400, 20, 0x3949AB);
    stage().addChild(walker);
    auto overlay = box(0, 100, 640, 800, 0xFF0000);
    stage().addChild(overlay);
    RetainedRenderer r;
    const int w = int(stage().stageWidth()), h = int(stage().stageHeight());
    Surface shown(w, h);
    SurfaceCompositor out(shown);
    for (double alpha : {0.1, 0.2, 0.3}) {
        overlay->setAlpha(alpha);
        ASSERT_TRUE(r.update(stage(), Affine{}));
        r.composeChanges(out);
    }
    ASSERT_TRUE(r.drewOverBackdrop());
    Surface taller(w, h + 64, Rgba{0, 0, 0, 255});
    for (int y = 0; y < h; ++y) std::copy(shown.row(y), shown.row(y) + w, taller.row(y));
    shown = std::move(taller);
    overlay->setAlpha(0.4);
    walker->setX(300);
    ASSERT_TRUE(r.update(stage(), Affine{}));
    r.composeChanges(out);
    EXPECT_FALSE(r.drewOverBackdrop());
    expectShownIsAWholeRedraw(r, shown, "taller-target");
}

// A compositor made anew, even where the one before it lay, keeps nothing of the frames before (a new
// window renderer): drawn from the changes alone it would show them on black, so it is drawn whole.
TEST_F(RetainedRendererTest, ANewCompositorIsDrawnWholeThoughItLiesWhereTheOldOneDid) {
    buildMixedScene();
    auto walker = blob(100, 400, 20, 0x3949AB);
    stage().addChild(walker);
    RetainedRenderer r;
    Surface shown(int(stage().stageWidth()), int(stage().stageHeight()));
    std::optional<SurfaceCompositor> out(std::in_place, shown);
    ASSERT_TRUE(r.update(stage(), Affine{}));
    r.composeChanges(*out);
    const void* was = &*out;
    out.emplace(shown);
    ASSERT_EQ(&*out, was);
    shown.fill(Rgba{0, 0, 0, 255});
    walker->setX(300);
    ASSERT_TRUE(r.update(stage(), Affine{}));
    r.composeChanges(*out);
    expectShownIsAWholeRedraw(r, shown, "new-compositor");
}

// A notice over a popup: a second shade over the first, of the same box, fades in once the first has.
// Their quads differ only in colour, but the backdrop kept under the first is not what lies under the
// second (the first shade and the popup lie there too).
TEST_F(RetainedRendererTest, ASecondShadeOverTheFirstIsNotTakenForIt) {
    buildMixedScene();
    auto walker = blob(100, 900, 20, 0x3949AB);
    stage().addChild(walker);
    const double w = stage().stageWidth(), h = stage().stageHeight();
    auto popupShade = box(0, 0, w, h, 0x000000);
    stage().addChild(popupShade);
    stage().addChild(box(100, 200, 440, 300, 0xFFF6E0));
    auto noticeShade = box(0, 0, w, h, 0x000000);
    auto notice = box(160, 400, 320, 160, 0xFFFFFF);
    RetainedRenderer r;
    Surface shown{int(w), int(h)};
    SurfaceCompositor out(shown);
    for (int frame = 0; frame < 16; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        walker->setX(100 + 9 * frame);  // something under both moves on, as the title's earth turns
        popupShade->setAlpha(std::min(0.5, 0.1 * (frame + 1)));
        if (frame == 5) {
            stage().addChild(noticeShade);
            stage().addChild(notice);
        }
        noticeShade->setAlpha(0.08 * (frame - 4));
        ASSERT_TRUE(r.update(stage(), Affine{}));
        r.composeChanges(out);
        expectShownIsAWholeRedraw(r, shown, "second-shade-" + std::to_string(frame));
    }
}

// A picture that only turns or scales (the title's earth) is baked once and drawn turned; what shows is
// what baking it for each look would show, but for the anti-aliasing of its edges.
TEST_F(RetainedRendererTest, TurningPicturesAreBakedOnceAndDrawnTurned) {
    stage().color = 0x87CEEB;
    auto globe = earth(300, 12, 16);
    globe->setPosition(320.3, 900.6);
    stage().addChild(globe);
    auto picture = std::make_shared<BitmapData>(120, 80, true, 0xFF3949AB);
    picture->fillRect({10, 10, 50, 30}, 0xFFFFEB3B);
    picture->fillRect({70, 40, 40, 30}, 0x80E53935);
    auto card = std::make_shared<Bitmap>(picture, true);
    card->setPosition(200, 200);
    card->setAlpha(0.8);
    stage().addChild(card);

    RetainedRenderer r;
    composed(r, stage());
    const auto baked = r.bakes();
    for (int n = 1; n < 48; ++n) {
        SCOPED_TRACE("frame " + std::to_string(n));
        globe->setRotation(n * 7.5);
        card->setRotation(-n * 5);
        card->setScale(1 - n / 100.0);
        const Surface got = composed(r, stage());
        EXPECT_EQ(r.bakes(), baked);
        // The map of tiles of one colour only spares reading pixels: without it every pixel is the same.
        for (const auto& q : r.quads()) {
            if (!q.mapped) continue;
            plat::Raster plain = *q.raster;
            plain.tiles.flat = nullptr;
            plat::Quad unmapped = q;
            unmapped.raster = &plain;
            Surface withMap(got.width(), got.height(), Rgba{10, 20, 30, 255}), without = withMap;
            plat::drawTurned(q, withMap.row(0), std::size_t(got.width()), q.clip, false);
            plat::drawTurned(unmapped, without.row(0), std::size_t(got.width()), q.clip, false);
            EXPECT_EQ(compare(withMap, without).worst, 0);
        }
        if (n % 8 != 5) continue;  // a few looks are enough to compare
        // Four samples at a time or one at a time, the same pixels: a box that ends 1-3 pixels into a block
        // of 32 columns draws that block's first columns one at a time.
        for (const auto& q : r.quads()) {
            if (!q.mapped) continue;
            for (const bool swap : {false, true}) {
                const std::uint32_t under = 0xFF102030;
                const std::uint32_t* fill = swap ? &under : nullptr;
                Surface whole(got.width(), got.height(), Rgba{10, 20, 30, 255});
                plat::drawTurned(q, whole.row(0), std::size_t(got.width()), q.clip, swap, fill);
                for (int x1 = q.clip.x0 + 1; x1 < q.clip.x1; x1 += (x1 - q.clip.x0) % 32 == 3 ? 30 : 1) {
                    Surface part(got.width(), got.height(), Rgba{10, 20, 30, 255});
                    plat::PixelBox box = q.clip;
                    box.x1 = x1;
                    plat::drawTurned(q, part.row(0), std::size_t(got.width()), box, swap, fill);
                    for (int y = box.y0; y < box.y1; ++y)
                        ASSERT_TRUE(std::equal(part.row(y) + box.x0, part.row(y) + x1, whole.row(y) + box.x0))
                            << "row " << y << " of a box ending at " << x1 << (swap ? ", swapped over a colour" : "");
                }
            }
        }
        const Surface want = reference(stage());
        EXPECT_EQ(offEdges(want, got), 0);
        EXPECT_LT(compare(want, got).offShare, 0.002);
        keepOnFailure(want, got, "turned-" + std::to_string(n));
    }
    // Held still, each is baked for the look it stays at; grown, it is baked again rather than blurred.
    for (int n = 0; n < 12; ++n) composed(r, stage());
    EXPECT_EQ(r.bakes(), baked + 2);
    for (const auto& q : r.quads()) EXPECT_FALSE(q.mapped);
    globe->setScale(1.5);
    composed(r, stage());
    EXPECT_EQ(r.bakes(), baked + 3);
}

TEST_F(RetainedRendererTest, UprightSolidRectanglesAreFillsWithoutRasters) {
    auto back = box(0, 0, 640, 1120, 0x336699);
    auto bar = box(100, 100, 200, 20, 0xFFFFFF);
    bar->setColorTransform(ColorTransform(1, 0, 0, 0.5));  // red, half transparent
    stage().addChild(back);
    stage().addChild(bar);
    RetainedRenderer r;
    const Surface got = composed(r, stage());
    EXPECT_EQ(r.bakes(), 0u);
    ASSERT_EQ(r.quads().size(), 2u);
    EXPECT_EQ(r.quads()[0].raster, nullptr);
    EXPECT_EQ(got.pixel(5, 5), Rgba::fromRgb(0x336699));
    const Surface want = reference(stage());
    EXPECT_EQ(got.pixel(150, 110), want.pixel(150, 110));
    EXPECT_EQ(got.pixel(150, 95), want.pixel(150, 95));
}

TEST_F(RetainedRendererTest, LoopingLooksAndStillLayersStopBaking) {
    // Ten clips that swing through the same angles, over a still layer of tiles.
    auto ground = std::make_shared<Sprite>();
    for (int i = 0; i < 40; ++i) ground->addChild(box((i % 8) * 80, (i / 8) * 80, 78, 78, i % 2 ? 0x9CCC65 : 0x8BC34A));
    stage().addChild(ground);
    std::vector<std::shared_ptr<Shape>> swingers;
    for (int i = 0; i < 10; ++i) {
        swingers.push_back(box(60 * i, 600, 30, 10, 0xE53935));
        stage().addChild(swingers.back());
    }
    RetainedRenderer r;
    auto frame = [&](int n) {
        for (auto& s : swingers) s->setRotation((n % 8) * 10);
        r.update(stage(), Affine{});
    };
    for (int n = 0; n < 24; ++n) frame(n);
    const auto baked = r.bakes();
    const auto quads = r.quads().size();
    for (int n = 24; n < 48; ++n) frame(n);
    EXPECT_EQ(r.bakes(), baked);
    EXPECT_EQ(quads, 11u);  // the ground is one raster now

    // The layer comes apart when something in it changes, and shows the change.
    ground->getChildAt(0)->setVisible(false);
    EXPECT_TRUE(r.update(stage(), Affine{}));
    Surface s(640, 1120);
    SurfaceCompositor out(s);
    r.compose(out);
    EXPECT_EQ(s.pixel(20, 20), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(s.pixel(100, 20), Rgba::fromRgb(0x9CCC65));
}

// The title's start button pulses through the same scales over and over, and its two small buttons blink
// between two looks: from their second round on, each look is a raster of its own, drawn as it is.
TEST_F(RetainedRendererTest, APulseAndABlinkAreBakedOnceForEachLook) {
    stage().color = 0xC8E6F5;
    auto button = std::make_shared<Shape>();
    button->graphics().lineStyle(6, 0x7A4A21);
    button->graphics().beginFill(0xF28C28);
    button->graphics().drawRoundRect(-160, -50, 320, 100, 30);
    button->setPosition(320, 820);
    stage().addChild(button);
    auto blinker = std::make_shared<Sprite>();
    for (int i = 0; i < 3; ++i) blinker->addChild(blob(i * 70, 0, 30, 0xE53935));
    stage().addChild(blinker);
    RetainedRenderer r;
    auto frame = [&](int n) {
        const int k = n % 24;
        button->setScale(1 + 0.005 * (k < 12 ? k : 24 - k));
        blinker->setPosition(100, (n / 16) % 2 ? 300 : 304);
        return composed(r, stage());
    };
    bool turned = false;
    for (int n = 0; n < 24; ++n) {
        frame(n);
        for (const auto& q : r.quads()) turned = turned || q.mapped;
    }
    EXPECT_TRUE(turned) << "the first round draws the pulse turned from one raster";
    for (int n = 24; n < 72; ++n) frame(n);
    const auto baked = r.bakes();
    for (int n = 72; n < 96; ++n) {
        SCOPED_TRACE("frame " + std::to_string(n));
        const Surface got = frame(n);
        for (const auto& q : r.quads()) EXPECT_FALSE(q.mapped);
        if (n % 6 != 1) continue;
        const Surface want = reference(stage());
        EXPECT_EQ(offEdges(want, got), 0);
        keepOnFailure(want, got, "pulse-" + std::to_string(n));
    }
    EXPECT_EQ(r.bakes(), baked);
}

TEST_F(RetainedRendererTest, AChangeDeepInsideStillLayersIsDrawn) {
    // Three still containers, one inside the other, each with enough tiles to be drawn as one raster.
    std::vector<std::shared_ptr<Sprite>> layers;
    for (int depth = 0; depth < 3; ++depth) {
        auto layer = std::make_shared<Sprite>();
        layer->setPosition(20, 40);
        for (int i = 0; i < 4; ++i) layer->addChild(box(i * 60, depth * 300, 50, 50, 0x8BC34A + depth * 0x101010));
        if (layers.empty()) stage().addChild(layer);
        else layers.back()->addChild(layer);
        layers.push_back(layer);
    }
    auto label = std::make_shared<TextField>();
    label->setSize(300, 50);
    label->setHtmlText("<font size=\"32\" color=\"#7A4A21\">36.90B</font>");
    label->setPosition(0, 700);
    layers.back()->addChild(label);
    auto lit = box(0, 800, 80, 80, 0x1E88E5);
    layers.back()->addChild(lit);
    auto pose = blob(120, 800, 40, 0xE53935);
    layers.back()->addChild(pose);

    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"text", [&] { label->setHtmlText("<font size=\"32\" color=\"#7A4A21\">563.00B</font>"); }},
        {"pose", [&] { pose->setVisible(false); }},
        {"colour", [&] { lit->setColorTransform(ColorTransform(1, 1, 1, 1, 200, 0, 0, 0)); }},
    };
    RetainedRenderer r;
    for (int n = 0; n < 30; ++n) r.update(stage(), Affine{});
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        change.apply();
        for (int n = 0; n < 2; ++n) {  // the frame of the change, and one after it
            const Surface got = composed(r, stage());
            RetainedRenderer fresh;
            const Surface want = composed(fresh, stage());
            const Difference d = compare(want, got);
            EXPECT_EQ(d.worst, 0);
            keepOnFailure(want, got, std::string("deep-") + change.name);
        }
        for (int n = 0; n < 30; ++n) r.update(stage(), Affine{});  // still again
    }
}

TEST_F(RetainedRendererTest, WhatLiesOutsideTheStageIsNotBakedAndHugeShapesOnlyWhereTheyShow) {
    stage().addChild(blob(-500, 200, 50, 0xFF0000));
    stage().addChild(blob(200, 1500, 50, 0xFF0000));
    stage().addChild(box(-500, 500, 100, 100, 0xFF0000));
    // Places no frame can show: nothing drawn, nothing overflows.
    auto lost = blob(std::nan(""), 10, 10, 0xFF0000);
    stage().addChild(lost);
    auto far = blob(1e30, -1e30, 10, 0xFF0000);
    stage().addChild(far);
    auto vast = box(0, 0, 10, 10, 0xFF0000);
    vast->setScale(1e12);
    stage().addChild(vast);
    RetainedRenderer r;
    r.update(stage(), Affine{});
    EXPECT_EQ(r.bakes(), 0u);
    EXPECT_TRUE(r.quads().empty());

    auto huge = blob(0, 0, 50, 0x00FF00);
    huge->setScale(200);  // 20000 x 20000 pixels
    huge->setPosition(-10000, -10000);
    stage().addChild(huge);
    r.update(stage(), Affine{});
    ASSERT_EQ(r.quads().size(), 1u);
    const auto& q = r.quads().front();
    EXPECT_LE(q.raster->pixels.width * q.raster->pixels.height, 642 * 1122);
}

TEST_F(RetainedRendererTest, ObjectsThatGoAreLetGo) {
    RetainedRenderer r;
    {
        auto gone = blob(10, 10, 25, 0xFF0000);
        stage().addChild(gone);
        r.update(stage(), Affine{});
        stage().removeChild(gone);
    }
    // A new object may reuse the freed address: it must get its own raster.
    auto fresh = blob(10, 10, 25, 0x0000FF);
    stage().addChild(fresh);
    r.update(stage(), Affine{});
    Surface s(640, 1120);
    SurfaceCompositor out(s);
    r.compose(out);
    EXPECT_EQ(s.pixel(35, 35), (Rgba{0, 0, 255, 255}));
}

// A field scrolled past its pictures lets their rasters go while they stay in the tree: a large one at
// once, small ones after a while out of sight; scrolled back, they show as a fresh draw does.
TEST_F(RetainedRendererTest, ObjectsScrolledOutOfSightLetTheirRastersGo) {
    auto field = std::make_shared<Sprite>();
    field->addChild(blob(40, 100, 200, 0x3E7D3E));  // 400 x 400: a large raster
    field->addChild(blob(500, 600, 25, 0xFF0000));
    stage().addChild(field);
    RetainedRenderer r;
    r.update(stage(), Affine{});
    const std::size_t shown = r.heldBytes();
    ASSERT_GT(shown, std::size_t(400 * 400 * 4));
    field->setY(-2000);
    r.update(stage(), Affine{});
    EXPECT_LT(r.heldBytes(), std::size_t(100 * 100 * 4)) << "the large raster goes at once";
    EXPECT_GT(r.heldBytes(), 0u) << "a small one stays a while";
    for (int i = 0; i < 60; ++i) r.update(stage(), Affine{});
    EXPECT_EQ(r.heldBytes(), 0u);
    field->setY(0);
    const Surface got = composed(r, stage()), want = reference(stage());
    EXPECT_EQ(compare(want, got).worst, 0);
    keepOnFailure(want, got, "scrolled-back");
}

// A crowd of bitmaps showing one picture at one scale and sub-pixel offset shares a raster; another
// offset, another scale or another picture is baked apart, and a new picture is never taken for an old
// one whatever its address.
TEST_F(RetainedRendererTest, BitmapsOfOnePictureShareTheirRaster) {
    auto picture = std::make_shared<BitmapData>(40, 40, true, 0xFF3366CC);
    std::vector<std::shared_ptr<Bitmap>> crowd;
    for (int i = 0; i < 6; ++i) {
        auto b = std::make_shared<Bitmap>(picture);
        b->setScale(0.6);
        b->setPosition(20 + 60 * i, 100.25);
        stage().addChild(b);
        crowd.push_back(b);
    }
    RetainedRenderer r;
    r.update(stage(), Affine{});
    EXPECT_EQ(r.bakes(), 1u);
    ASSERT_FALSE(r.quads().empty());
    EXPECT_EQ(r.quads().front().rasterId, r.quads().back().rasterId);
    crowd[1]->setY(300.5);  // another offset, once it stands there
    crowd[2]->setScale(0.7);
    r.update(stage(), Affine{});
    r.update(stage(), Affine{});
    EXPECT_EQ(r.bakes(), 3u);
    const Surface shared = composed(r, stage());
    const Surface want = reference(stage());
    EXPECT_EQ(compare(want, shared).worst, 0);
    // The same place and look with another picture: its own raster.
    for (auto& b : crowd) b->setBitmapData(nullptr);
    picture.reset();
    r.update(stage(), Affine{});
    auto other = std::make_shared<BitmapData>(40, 40, true, 0xFFCC6633);
    crowd[0]->setBitmapData(other);
    const Surface after = composed(r, stage());
    EXPECT_EQ(after.pixel(30, 110), Rgba::fromRgb(0xCC6633));
}

TEST_F(RetainedRendererTest, ScaledToAWindowItMatchesTheStageScaled) {
    buildMixedScene();
    RetainedRenderer r;
    const Affine toWindow{0.5f, 0, 0, 0.5f, 40, 0};  // a 400 x 560 window with bars of 40
    r.update(stage(), toWindow);
    Surface s(400, 560);
    SurfaceCompositor out(s);
    r.compose(out);
    EXPECT_EQ(s.pixel(20, 100), (Rgba{0, 0, 0, 255}));     // the bar
    EXPECT_EQ(s.pixel(45, 5), Rgba::fromRgb(0xD0EFA8));  // the stage
    const Rgba panel = s.pixel(40 + 200 / 2, 130 / 2 + 120 / 2);
    EXPECT_EQ(panel, Rgba::fromRgb(0xFFF6E0));
}

}  // namespace
}  // namespace rt

namespace mofu {
namespace {

// The game's own screens, composed from rasters, look as the immediate renderer paints them.
TEST(RetainedRendererScreens, TitleAndMainSceneLookAsTheyDid) {
    rt::setFontEngine(std::make_shared<plat::SdlFontEngine>());
    test::GameHarness h;
    rt::RetainedRenderer retained;
    // Drawn turned, edges may differ by the anti-aliasing of one pixel; everything else must not.
    auto check = [&](const std::string& name, double offShare = 0.002) {
        const rt::Stage& stage = h.runtime().stage();
        const rt::Surface want = rt::reference(stage);
        const rt::Surface got = rt::composed(retained, stage);
        const rt::Difference d = rt::compare(want, got);
        EXPECT_LT(d.offShare, offShare) << name << ": largest difference " << d.worst;
        EXPECT_EQ(rt::offEdges(want, got), 0) << name;
        rt::keepOnFailure(want, got, name);
    };
    ASSERT_TRUE(h.settle());
    check("title");
    // Into the loop the title plays as long as it shows, its earth turning: drawn turned from one raster.
    auto earth = [&] {
        const plat::Quad* largest = nullptr;
        for (const auto& q : retained.quads())
            if (q.mapped && (!largest || q.raster->pixels.width > largest->raster->pixels.width)) largest = &q;
        return largest ? largest->rasterId : 0;
    };
    for (int frame = 0; frame < 6 * 24; ++frame) {
        h.step(1);
        retained.update(h.runtime().stage(), rt::Affine{});
    }
    const auto turning = earth();
    EXPECT_NE(turning, 0u);
    for (int frame = 0; frame < 48; ++frame) {
        h.step(1);
        retained.update(h.runtime().stage(), rt::Affine{});
        EXPECT_EQ(earth(), turning);
    }
    check("title looping", 0.005);
    ASSERT_TRUE(h.tapTitleStart());
    ASSERT_TRUE(h.settle());
    h.step(24);
    check("main");
    rt::setFontEngine(nullptr);
}

// Minutes of real play past the tutorial, summoning as a player taps: every few seconds the picture kept
// from frame to frame is the picture a renderer with no history draws of the same tree. A layer drawn as one
// raster may place an edge half a pixel off the quads it stands for, and a raster drawn turned its edges'
// anti-aliasing; a stale picture differs where the picture is flat.
TEST(RetainedRendererScreens, PlayedFramesMatchAFreshDraw) {
    rt::setFontEngine(std::make_shared<plat::SdlFontEngine>());
    test::GameHarness h;
    ASSERT_TRUE(h.settle());
    Pro& pro = *h.main().pro;
    pro.tutoStat = 5;
    pro.badgeTutoStat = 1;
    ASSERT_TRUE(h.tapTitleStart());
    ASSERT_TRUE(h.settle());
    rt::RetainedRenderer kept;
    // Beside it, the window's way: only changed frames are drawn, and only where they changed. What it
    // shows must be exactly the whole drawing of the same frame. A half-size window keeps the test quick.
    const rt::Stage& stage = h.runtime().stage();
    rt::RetainedRenderer window;
    const rt::Affine toHalf{0.5f, 0, 0, 0.5f, 0, 0};
    rt::Surface shown(int(stage.stageWidth()) / 2, int(stage.stageHeight()) / 2);
    rt::SurfaceCompositor toWindow(shown);
    int differing = 0;
    for (int second = 0; second < 150; ++second) {
        for (int frame = 0; frame < 24; ++frame) {
            if (frame % 6 == 0 && h.find("MainScene/main_footer/summonButton")) h.tap("MainScene/main_footer/summonButton");
            h.step(1);
            kept.update(stage, rt::Affine{});
            if (window.update(stage, toHalf)) window.composeChanges(toWindow);
        }
        if (second % 3 != 2) continue;  // whole drawings are dear under the sanitizers
        rt::Surface whole(shown.width(), shown.height());
        rt::SurfaceCompositor toWhole(whole);
        window.compose(toWhole);
        const int partial = rt::compare(whole, shown).worst;
        const rt::Surface got = rt::composed(kept, stage);
        rt::RetainedRenderer fresh;
        const rt::Surface want = rt::composed(fresh, stage);
        const rt::Difference d = rt::compare(want, got);
        if (d.offShare > 0.002 || rt::offEdges(want, got) > 0 || partial != 0) {
            ADD_FAILURE() << "second " << second << ": largest difference " << d.worst << ", partial frames " << partial;
            rt::keepOnFailure(want, got, "played-" + std::to_string(second));
            rt::keepOnFailure(whole, shown, "partial-" + std::to_string(second));
            if (++differing == 3) break;
        }
    }
    rt::setFontEngine(nullptr);
}

}  // namespace
}  // namespace mofu
