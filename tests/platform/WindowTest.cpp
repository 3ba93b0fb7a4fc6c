#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/FramePacer.h"
#include "platform/StageInputMapper.h"
#include "platform/desktop/SdlWindow.h"
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/Runtime.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "runtime/render/Canvas.h"
#include "runtime/render/RetainedRenderer.h"

using plat::InputEvent;
using plat::InputKind;

namespace {

std::vector<InputKind> kinds(const std::vector<InputEvent>& events) {
    std::vector<InputKind> out;
    for (const auto& e : events) out.push_back(e.kind);
    return out;
}

}  // namespace

TEST(Letterbox, FitsWholeAndCentres) {
    struct Case {
        int w, h;
        plat::Viewport v;
    };
    for (Case k : {Case{640, 1120, {0, 0, 640, 1120}}, Case{320, 560, {0, 0, 320, 560}},
                   Case{1000, 1120, {180, 0, 640, 1120}}, Case{640, 1500, {0, 190, 640, 1120}},
                   Case{1920, 1080, {651, 0, 617, 1080}}, Case{0, 100, {0, 0, 0, 0}}}) {
        plat::Viewport v = plat::letterbox(k.w, k.h, 640, 1120);
        EXPECT_EQ(v.x, k.v.x) << k.w << "x" << k.h;
        EXPECT_EQ(v.y, k.v.y) << k.w << "x" << k.h;
        EXPECT_EQ(v.width, k.v.width) << k.w << "x" << k.h;
        EXPECT_EQ(v.height, k.v.height) << k.w << "x" << k.h;
    }
    plat::Viewport wide = plat::letterbox(1000, 1120, 640, 1120);
    EXPECT_FALSE(plat::windowToStage(wide, 640, 1120, 179.9f, 500));
    EXPECT_FALSE(plat::windowToStage(wide, 640, 1120, 820, 500));
    auto p = plat::windowToStage(wide, 640, 1120, 180, 0);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, 0);
    plat::Viewport half = plat::letterbox(320, 560, 640, 1120);
    auto q = plat::windowToStage(half, 640, 1120, 160, 280);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->x, 320);
    EXPECT_EQ(q->y, 560);
}

TEST(StageInputMapper, PointerInsideAndOutsideTheStage) {
    plat::StageInputMapper m(640, 1120);
    m.setWindowSize(1000, 1120);  // bars of 180 on each side
    m.mouseMoved(500, 300);
    m.mouseButton(true, 500, 300);
    m.mouseMoved(100, 300);   // into the bar: the pointer left
    m.mouseMoved(90, 300);    // still out: nothing more
    m.mouseButton(false, 90, 300);  // released off the stage: not delivered
    m.mouseMoved(200, 10);
    m.mouseButton(false, 200, 10);
    m.mouseLeftWindow();
    m.mouseLeftWindow();
    auto ev = m.take();
    ASSERT_EQ(kinds(ev), (std::vector<InputKind>{InputKind::PointerMove, InputKind::PointerDown,
                                                 InputKind::PointerLeave, InputKind::PointerMove,
                                                 InputKind::PointerUp, InputKind::PointerLeave}));
    EXPECT_EQ(ev[0].x, 320);
    EXPECT_EQ(ev[0].y, 300);
    EXPECT_EQ(ev[3].x, 20);
    EXPECT_EQ(ev[3].y, 10);
    EXPECT_TRUE(m.take().empty());
}

TEST(StageInputMapper, ActivationAndExit) {
    plat::StageInputMapper m(640, 1120);
    m.focus(false);
    m.minimised(true);   // already inactive: no second notice
    m.minimised(false);  // shown and in front again
    m.focus(true);
    m.focus(false);
    m.key(true, 65, true, false, false, false);
    m.text("あ");
    m.text("");
    m.closeRequested();
    m.closeRequested();
    m.focus(true);       // after exiting nothing re-activates
    auto ev = m.take();
    ASSERT_EQ(kinds(ev), (std::vector<InputKind>{InputKind::Deactivate, InputKind::Activate, InputKind::Deactivate,
                                                 InputKind::KeyDown, InputKind::TextInput, InputKind::Exiting}));
    EXPECT_EQ(ev[3].keyCode, 65);
    EXPECT_TRUE(ev[3].shift);
    EXPECT_EQ(ev[4].text, "あ");
}

TEST(SdlWindow, KeyCodes) {
    EXPECT_EQ(plat::keyCodeForSdl(SDLK_a), 65);
    EXPECT_EQ(plat::keyCodeForSdl(SDLK_z), 90);
    EXPECT_EQ(plat::keyCodeForSdl(SDLK_0), 48);
    EXPECT_EQ(plat::keyCodeForSdl(SDLK_RETURN), 13);
    EXPECT_EQ(plat::keyCodeForSdl(SDLK_BACKSPACE), 8);
    EXPECT_EQ(plat::keyCodeForSdl(SDLK_LEFT), 37);
    EXPECT_EQ(plat::keyCodeForSdl(SDLK_DOWN), 40);
    EXPECT_EQ(plat::keyCodeForSdl(SDLK_F1), 112);
    EXPECT_EQ(plat::keyCodeForSdl(SDLK_CAPSLOCK), 0);
}

TEST(SdlWindow, PresentsLetterboxedAndMapsEvents) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    plat::WindowOptions opt;
    opt.windowWidth = 400;
    opt.windowHeight = 560;  // bars of 40 either side of a 320 x 560 stage
    plat::SdlWindow w(opt);
    if (!w.ok()) GTEST_SKIP() << "no video: " << w.error();
    EXPECT_EQ(w.viewport().x, 40);
    EXPECT_EQ(w.viewport().width, 320);

    // The stage's halves as two baked rasters, composed into the window's viewport.
    const auto& v = w.viewport();
    rt::Surface red(v.width / 2, v.height, rt::Rgba{255, 0, 0, 255});
    rt::Surface blue(v.width / 2, v.height, rt::Rgba{0, 0, 255, 128});
    const plat::Raster redRaster{1, red.view(), true, {}}, blueRaster{2, blue.view(), false, {}};
    plat::Compositor& out = w.compositor();
    out.begin({v.x, v.y, v.x + v.width, v.y + v.height}, 0xFFFFFF);
    out.draw({&redRaster, 1, v.x, v.y, 1, 1, 1, 1, {v.x, v.y, v.x + v.width / 2, v.y + v.height}, false, {}});
    const int mid = v.x + v.width / 2;
    out.draw({&blueRaster, 2, mid, v.y, 1, 1, 1, 1, {mid, v.y, mid + v.width / 2, v.y + v.height}, false, {}});
    out.end();
    int rw = 0, rh = 0;
    std::vector<std::uint8_t> shown = w.readPixels(rw, rh);
    ASSERT_FALSE(shown.empty());
    {
        auto at = [&](int x, int y) { return &shown[(std::size_t(y) * std::size_t(rw) + std::size_t(x)) * 4]; };
        EXPECT_EQ(at(100, 280)[0], 255);  // left half red
        // Right half: half-transparent blue (premultiplied) over the white stage.
        EXPECT_NEAR(at(300, 280)[0], 127, 2);
        EXPECT_NEAR(at(300, 280)[2], 255, 3);
        EXPECT_EQ(at(10, 280)[0], 0);     // the bar is black
        EXPECT_EQ(at(10, 280)[2], 0);
    }

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 200;
    motion.motion.y = 280;
    SDL_PushEvent(&motion);
    SDL_Event editing{};
    editing.type = SDL_TEXTEDITING;
    SDL_strlcpy(editing.edit.text, "かな", sizeof(editing.edit.text));
    editing.edit.start = 1;
    SDL_PushEvent(&editing);
    SDL_Event close{};
    close.type = SDL_QUIT;
    SDL_PushEvent(&close);
    auto ev = w.poll();
    ASSERT_GE(ev.size(), 2u);
    auto move = std::find_if(ev.begin(), ev.end(), [](const InputEvent& e) { return e.kind == InputKind::PointerMove; });
    ASSERT_NE(move, ev.end());
    EXPECT_EQ(move->x, 320);
    EXPECT_EQ(move->y, 560);
    auto composed = std::find_if(ev.begin(), ev.end(), [](const InputEvent& e) { return e.kind == InputKind::TextEditing; });
    ASSERT_NE(composed, ev.end());
    EXPECT_EQ(composed->text, "かな");
    EXPECT_EQ(composed->cursor, 1);
    // A real display may add its own events (focus, the real pointer) around ours.
    EXPECT_EQ(std::count_if(ev.begin(), ev.end(), [](const InputEvent& e) { return e.kind == InputKind::Exiting; }), 1);
}

// The texture is the raster's one copy: the renderer lets its pixels go once the texture holds them,
// the texture stays while the renderer keeps the raster, and goes when the renderer lets the raster go.
// A new compositor starts with nothing, so the renderer bakes again for it.
TEST(SdlCompositor, HoldsTheOnlyCopyOfEachRasterUntilItsRendererLetsItGo) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 640, 1120, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    rt::Runtime runtime;
    auto addBlob = [&](double x, double y) {
        auto blob = std::make_shared<rt::Shape>();
        blob->graphics().beginFill(0xFF0000);
        blob->graphics().drawCircle(30, 30, 30);
        blob->graphics().endFill();
        blob->setPosition(x, y);
        runtime.stage().addChild(blob);
        return blob;
    };
    auto blob = addBlob(100, 100);
    const auto* px = static_cast<const Uint32*>(target->pixels);
    auto at = [&](int x, int y) { return px[y * 640 + x] & 0xFFFFFF; };
    rt::RetainedRenderer retained;
    {
        plat::SdlCompositor out(renderer);
        retained.update(runtime.stage(), rt::Affine{});
        retained.compose(out);
        EXPECT_EQ(at(130, 130), 0xFF0000u);
        ASSERT_EQ(retained.quads().size(), 1u);
        EXPECT_EQ(retained.quads()[0].raster->pixels.pixels, nullptr);
        EXPECT_EQ(retained.heldBytes(), 0u);
        EXPECT_EQ(out.textureCount(), 1u);
        blob->setPosition(300, 300);  // moving keeps the raster, and so the texture
        retained.update(runtime.stage(), rt::Affine{});
        retained.compose(out);
        EXPECT_EQ(at(330, 330), 0xFF0000u);
        EXPECT_EQ(retained.bakes(), 1u);
        runtime.stage().removeChild(blob);
        blob.reset();
        retained.update(runtime.stage(), rt::Affine{});
        retained.compose(out);
        EXPECT_EQ(out.textureCount(), 0u);
        EXPECT_EQ(at(330, 330), 0x000000u);
    }
    {
        plat::SdlCompositor out(renderer);
        blob = addBlob(300, 300);
        retained.dropRasters();
        retained.update(runtime.stage(), rt::Affine{});
        retained.compose(out);
        EXPECT_EQ(at(330, 330), 0xFF0000u);
        EXPECT_EQ(retained.bakes(), 2u);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

TEST(FramePacer, SteadyRateWithoutDrift) {
    double now = 0;
    double slept = 0;
    plat::FramePacer pacer(24, [&] { return now; }, [&](double ms) { slept += ms; now += ms; });
    for (int i = 0; i < 24; ++i) {
        now += 10;  // the frame's own work
        EXPECT_EQ(pacer.wait(), 0);
    }
    EXPECT_NEAR(now, 1010, 1e-6);  // 24 frames take exactly one second after the first call
    now += 500;                    // a long stall: 12 frames behind
    EXPECT_EQ(pacer.wait(), 11);
    double before = now;
    now += 5;
    pacer.wait();
    EXPECT_NEAR(now - before, 1000.0 / 24, 1e-6);  // paced again from the stall, not racing
    pacer.setFps(0);  // nonsense rates are clamped
    EXPECT_EQ(pacer.periodMs(), 1000);
}

// Drawn through SDL's software renderer, frame after frame and only where frames changed, the window shows
// what the test compositor shows: a picture turning (sampled into the target), an overlay pulsing (blended
// under its alpha over a kept copy of what lies under it), shapes moving under it. Blends of straight and premultiplied colour round apart by a few steps.
TEST(SdlCompositor, ASoftwareTargetShowsWhatTheTestCompositorShows) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 640, 1120, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    rt::Runtime runtime;
    rt::Stage& stage = runtime.stage();
    stage.color = 0x87CEEB;
    // Ground over part of the stage: an area wholly on it needs no stage colour first, one across its edge does.
    auto ground = std::make_shared<rt::Shape>();
    ground->graphics().beginFill(0xC8E6C9);
    ground->graphics().drawRect(0, 0, 640, 420);
    ground->graphics().endFill();
    stage.addChild(ground);
    // An opaque picture, copied as it is, across the ground's edge.
    auto signData = std::make_shared<rt::BitmapData>(72, 40, false, 0xFF6D4C41);
    signData->fillRect({8, 8, 56, 24}, 0xFFFFE082);
    auto sign = std::make_shared<rt::Bitmap>(signData);
    stage.addChild(sign);
    auto wheel = std::make_shared<rt::Shape>();
    wheel->graphics().lineStyle(6, 0x4E8A32);
    wheel->graphics().beginFill(0x8CCB5E);
    wheel->graphics().drawCircle(0, 0, 120);
    wheel->graphics().endFill();
    wheel->graphics().beginFill(0xD9534F);
    wheel->graphics().drawCircle(90, 0, 20);
    wheel->graphics().endFill();
    wheel->setPosition(320, 1000);
    stage.addChild(wheel);
    auto walker = std::make_shared<rt::Shape>();
    walker->graphics().beginFill(0x3949AB, 0.7);
    walker->graphics().drawCircle(20, 20, 20);
    walker->graphics().endFill();
    stage.addChild(walker);
    auto alert = std::make_shared<rt::Shape>();
    // A border with a clear middle: where the overlay is clear, what lies under it shows.
    alert->graphics().lineStyle(8, 0xE53935);
    alert->graphics().drawRect(4, 124, 632, 740);
    stage.addChild(alert);
    // Over the overlay, moving through its clear middle: where it was, what lies under the overlay shows again.
    auto coin = std::make_shared<rt::Shape>();
    coin->graphics().beginFill(0xFFC107);
    coin->graphics().drawCircle(12, 12, 12);
    coin->graphics().endFill();
    stage.addChild(coin);

    // Three renderers: the window's takes its rasters' pixels away once it holds their textures; the
    // second draws each frame whole through the same compositor, the third into the test compositor.
    rt::RetainedRenderer retained, whole, wholeWindow;
    plat::SdlCompositor window(renderer, nullptr, target);
    SDL_Surface* wholeTarget = SDL_CreateRGBSurfaceWithFormat(0, 640, 1120, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* wholeRenderer = SDL_CreateSoftwareRenderer(wholeTarget);
    ASSERT_NE(wholeRenderer, nullptr);
    std::optional<plat::SdlCompositor> wholeCompositor(std::in_place, wholeRenderer, nullptr, wholeTarget);
    rt::Surface expected(640, 1120);
    rt::SurfaceCompositor reference(expected);
    const auto* px = static_cast<const Uint32*>(target->pixels);
    for (int frame = 0; frame < 24; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        wheel->setRotation(frame * 7.5);
        walker->setPosition(40 + frame * 9, 300 + frame * 3);
        sign->setPosition(500 - frame * 11, 360 + frame * 2);
        coin->setPosition(100 + frame * 17, 600 - frame * 5);
        alert->setAlpha(0.3 + 0.7 * std::abs(std::sin(frame * 0.3)));
        if (!retained.update(stage, rt::Affine{})) continue;
        if (frame > 0) {
            EXPECT_FALSE(retained.wholeFrame()) << "an overlay's alpha costs its band, not the frame";
        }
        retained.composeChanges(window);
        if (frame > 1) {
            EXPECT_TRUE(retained.drewOverBackdrop()) << "the overlay is blended over what lies under it, kept";
        }
        whole.update(stage, rt::Affine{});
        whole.compose(reference);
        wholeWindow.update(stage, rt::Affine{});
        wholeWindow.compose(*wholeCompositor);
        EXPECT_EQ(std::memcmp(target->pixels, wholeTarget->pixels, std::size_t(target->pitch) * 1120), 0)
            << "only where frames changed, and over the kept backdrop, the window shows what a whole frame shows";
        int worst = 0;
        for (int y = 0; y < 1120; ++y)
            for (int x = 0; x < 640; ++x) {
                const Uint32 got = px[y * 640 + x];
                const rt::Rgba want = expected.pixel(x, y);
                worst = std::max({worst, std::abs(int((got >> 16) & 0xFF) - want.r),
                                  std::abs(int((got >> 8) & 0xFF) - want.g), std::abs(int(got & 0xFF) - want.b)});
            }
        EXPECT_LE(worst, 8);
    }
    wholeCompositor.reset();
    SDL_DestroyRenderer(wholeRenderer);
    SDL_FreeSurface(wholeTarget);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

// A faded opaque picture is blended, wherever it is drawn again: under a shape moving over it, the areas
// drawn from their changes show what a whole frame shows, with no trail of the picture at full strength.
TEST(SdlCompositor, AFadedOpaquePictureUnderAMovingShapeLeavesNoTrail) {
    struct SoftwareTarget {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 32, SDL_PIXELFORMAT_RGB888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        std::optional<plat::SdlCompositor> compositor{std::in_place, renderer, nullptr, surface};
        rt::RetainedRenderer retained;
        ~SoftwareTarget() {
            compositor.reset();
            SDL_DestroyRenderer(renderer);
            SDL_FreeSurface(surface);
        }
    };
    rt::Runtime runtime;
    rt::Stage& stage = runtime.stage();
    stage.color = 0xFFFFFF;
    auto pictureData = std::make_shared<rt::BitmapData>(200, 120, false, 0xFF1E88E5);
    pictureData->fillRect({20, 20, 60, 40}, 0xFFFDD835);
    auto picture = std::make_shared<rt::Bitmap>(pictureData);
    picture->setPosition(40, 40);
    picture->setAlpha(0.5);
    stage.addChild(picture);
    auto walker = std::make_shared<rt::Shape>();
    walker->graphics().beginFill(0xD9534F);
    walker->graphics().drawCircle(16, 16, 16);
    walker->graphics().endFill();
    stage.addChild(walker);
    SoftwareTarget partial, whole;
    ASSERT_NE(partial.renderer, nullptr);
    ASSERT_NE(whole.renderer, nullptr);
    for (int frame = 0; frame < 12; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        walker->setPosition(30 + frame * 17, 60 + frame * 5);
        ASSERT_TRUE(partial.retained.update(stage, rt::Affine{}));
        partial.retained.composeChanges(*partial.compositor);
        whole.retained.update(stage, rt::Affine{});
        whole.retained.compose(*whole.compositor);
        EXPECT_EQ(std::memcmp(partial.surface->pixels, whole.surface->pixels, std::size_t(partial.surface->pitch) * 240), 0);
    }
    // Half of its blue over the white stage, where the shape never went.
    const Uint32 shown = static_cast<const Uint32*>(partial.surface->pixels)[(40 + 110) * 320 + 40 + 190];
    const int want[3] = {(0x1E + 0xFF) / 2, (0x88 + 0xFF) / 2, (0xE5 + 0xFF) / 2};
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(int((shown >> (16 - 8 * c)) & 0xFF), want[c], 2) << "channel " << c;
}

// A window made taller keeps its width: the backdrop saved before is not put back into it (it would be
// read past its end), and the renderer draws the band afresh.
TEST(SdlCompositor, ABackdropIsPutBackOnlyIntoATargetOfItsSizeAndLayout) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("backdrop", 0, 0, 320, 200, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    ASSERT_NE(window, nullptr);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer, nullptr);
    {
        plat::SdlCompositor out(renderer, window);
        ASSERT_TRUE(out.keepsBackdrop());
        ASSERT_TRUE(out.beginPartial({0, 0, 320, 200}, 0xFFFFFF));
        out.area({0, 0, 320, 200});
        out.saveBackdrop({0, 0, 320, 200});
        out.end();
        ASSERT_TRUE(out.beginPartial({0, 0, 320, 200}, 0xFFFFFF));
        EXPECT_TRUE(out.restoreBackdrop({0, 0, 320, 200}));
        out.end();
        SDL_SetWindowSize(window, 320, 400);
        SDL_Surface* s = SDL_GetWindowSurface(window);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->h, 400);
        ASSERT_TRUE(out.beginPartial({0, 0, 320, 400}, 0xFFFFFF));
        EXPECT_FALSE(out.restoreBackdrop({0, 0, 320, 400})) << "saved from a shorter target";
        EXPECT_FALSE(out.restoreBackdrop({0, 0, 320, 200})) << "nor any part of it";
        out.end();
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The window blends four pixels at a time and the rest of a row one at a time; an area drawn from its
// changes starts wherever it starts, so a pixel blended one way in a whole frame is blended the other way
// in a part of one. Both ways give the very same bytes: a translucent, tinted and faded picture redrawn
// from each of the first few columns on leaves what the whole frame drew.
TEST(SdlCompositor, BlendingFourPixelsAtATimeGivesTheBytesOfOneAtATime) {
    constexpr int kW = 61, kH = 3;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 80, kH, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    // Premultiplied R, G, B, A: every alpha, runs of one colour (whose weights are reused), clear and solid.
    std::vector<std::uint32_t> pixels(std::size_t(kW) * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const std::uint32_t a = x < 8 ? 0 : x < 16 ? 255 : x < 28 ? 128 : std::uint32_t((x * 37 + y * 91) % 256);
            const std::uint32_t r = a * std::uint32_t(x % 5) / 4, g = a * std::uint32_t(y + 1) / 3, b = a / 2;
            pixels[std::size_t(y) * kW + std::size_t(x)] = r | (g << 8) | (b << 16) | (a << 24);
        }
    struct Look {
        const char* what;
        float red, green, blue, alpha;
    };
    for (const Look& look : {Look{"as it is", 1, 1, 1, 1}, Look{"faded", 1, 1, 1, 0.6f}, Look{"tinted and faded", 0.3f, 0.8f, 1, 0.45f}}) {
        SCOPED_TRACE(look.what);
        plat::SdlCompositor out(renderer, nullptr, target);
        const plat::Raster raster{7, {pixels.data(), kW, kH, kW * 4}, false, {}};
        plat::Quad q;
        q.raster = &raster;
        q.rasterId = raster.id;
        q.x = 9;
        q.red = look.red, q.green = look.green, q.blue = look.blue, q.alpha = look.alpha;
        q.clip = {9, 0, 9 + kW, kH};
        out.begin({0, 0, 80, kH}, 0x5A7D9A);
        out.draw(q);
        out.end();
        const std::vector<std::uint8_t> whole(static_cast<const std::uint8_t*>(target->pixels),
                                              static_cast<const std::uint8_t*>(target->pixels) + std::size_t(target->pitch) * kH);
        for (int from = 9; from < 17; ++from) {
            SCOPED_TRACE("from column " + std::to_string(from));
            ASSERT_TRUE(out.beginPartial({0, 0, 80, kH}, 0x5A7D9A));
            out.area({from, 0, 80, kH});
            out.draw(q);
            out.end();
            EXPECT_EQ(std::memcmp(whole.data(), target->pixels, whole.size()), 0);
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
