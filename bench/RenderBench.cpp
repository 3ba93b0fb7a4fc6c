/*
 * Times the drawing of a 640 by 1120 frame into an rt::Surface, with and without a masked layer,
 * and the making of one text mask. The two frame benchmarks build a Scene before the timed loop,
 * so random numbers, text rendering and the shared picture cost nothing in the figures. Each
 * iteration then replays that scene through one Canvas, which must come back to its starting state
 * for the next round. The text benchmark uses the font engine alone, with no canvas.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "platform/desktop/SdlFontEngine.h"
#include "runtime/render/Canvas.h"

namespace {

struct Scene {
    struct Shape {
        int kind;
        float x, y, w, h, rot;
        rt::Rgba color;
    };
    std::vector<Shape> shapes;
    std::vector<plat::GlyphMask> texts;
    std::vector<std::pair<float, float>> textAt;
    rt::Surface picture{96, 96};

    Scene() {
        // A fixed seed gives the same scene in each run with the same standard library, so timings
        // can be compared.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> ux(0, 640), uy(0, 1120), us(20, 160), ur(0, 6.28f);
        std::uniform_int_distribution<int> uc(0, 255);
        for (int i = 0; i < 200; ++i) {
            // The remainders decide which features meet: rotation (i % 4 == 0) falls on kinds 0, 2
            // and 4 only, and alpha 160 (i % 3 == 0) on kinds 0 and 3 only. Shape 12, for example,
            // is a rotated, translucent rectangle.
            shapes.push_back({i % 6, ux(rng), uy(rng), us(rng), us(rng), i % 4 == 0 ? ur(rng) : 0.0f,
                              rt::Rgba{std::uint8_t(uc(rng)), std::uint8_t(uc(rng)), std::uint8_t(uc(rng)),
                                       std::uint8_t(i % 3 == 0 ? 160 : 255)}});
        }
        plat::SdlFontEngine font;
        const char* lines[] = {"モフランド 123.45B", "強化する", "レベル 12", "ボス戦に挑戦！", "所持金 9,999,999"};
        for (int i = 0; i < 50; ++i) {
            // Five lines against two sizes give ten different masks, each rendered five times.
            texts.push_back(font.render(lines[i % 5], i % 2 ? 24 : 32));
            textAt.push_back({ux(rng) * 0.6f, uy(rng)});
        }
        rt::Canvas c(picture);
        c.fillRoundRect(0, 0, 96, 96, 16, 16, rt::Rgba{250, 220, 120, 255});
        c.fillCircle(48, 48, 30, rt::Rgba{200, 80, 60, 255});
    }

    void draw(rt::Canvas& c) const {
        // The opaque clear removes the last iteration's pixels, which the translucent shapes would
        // otherwise blend with.
        c.clear(rt::Rgba{255, 246, 224, 255});
        rt::StrokeStyle line{6, rt::LineCap::Round, rt::LineJoin::Round, 3};
        for (const Shape& s : shapes) {
            c.save();
            // Shapes are laid out around the origin, so moving first and rotating second turns
            // each about its own position.
            c.translate(s.x, s.y);
            if (s.rot != 0) c.rotate(s.rot);
            switch (s.kind) {
            case 0: c.fillRect(-s.w / 2, -s.h / 2, s.w, s.h, s.color); break;
            case 1: c.fillRoundRect(-s.w / 2, -s.h / 2, s.w, s.h, 12, 12, s.color); break;
            case 2: c.fillCircle(0, 0, s.w / 3, s.color); break;
            case 3: {
                rt::Path p;
                p.roundRect(-s.w / 2, -s.h / 2, s.w, s.h, 10, 10);
                c.strokePath(p, line, s.color);
                break;
            }
            case 4: c.drawImage(picture, rt::Affine::translation(-48, -48), true); break;
            default: {
                rt::Path p;
                // The curve passes half way to its control point: with h = 100 the top lies at y =
                // -50.
                p.moveTo(-s.w / 2, 0).quadTo(0, -s.h, s.w / 2, 0).close();
                c.fillPath(p, s.color);
                break;
            }
            }
            c.restore();
        }
        for (std::size_t i = 0; i < texts.size(); ++i)
            c.drawGlyphMask(texts[i], textAt[i].first, textAt[i].second, rt::Rgba{60, 40, 20, 255});
    }
};

// One full 640 x 1120 frame: background, 200 shapes (fills, outlines, pictures, curves, a quarter
// rotated, a third translucent) and 50 text runs.
void BM_RenderFrame(benchmark::State& state) {
    Scene scene;
    rt::Surface frame(640, 1120);
    rt::Canvas canvas(frame);
    for (auto _ : state) {
        scene.draw(canvas);
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

// The same frame with one masked layer (a rotated half mask over a large group), as a popup uses.
void BM_RenderFrameMasked(benchmark::State& state) {
    Scene scene;
    rt::Surface frame(640, 1120);
    rt::Canvas canvas(frame);
    for (auto _ : state) {
        scene.draw(canvas);
        canvas.pushLayer(0.8f);
        canvas.fillRoundRect(40, 220, 560, 560, 24, 24, rt::Rgba{255, 246, 224, 255});
        canvas.fillCircle(320, 500, 200, rt::Rgba{90, 160, 220, 255});
        // What is drawn from here to popLayer is the mask, not content. The rectangle's long edge
        // runs through the circle's centre (320, 500) and it reaches 300 out, beyond the radius of
        // 200, so it covers half of the circle.
        canvas.pushMask();
        canvas.save();
        canvas.translate(320, 500);
        canvas.rotate(0.7f);
        canvas.fillRect(0, -300, 300, 600, rt::Rgba{255, 255, 255, 255});
        // Without this restore the move and rotation would carry over into the next iteration's
        // scene.
        canvas.restore();
        canvas.popLayer();
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_RenderFrameMasked)->Unit(benchmark::kMillisecond);

// Rendering a text run through the font engine (a text field does it when its text changes).
void BM_RenderTextRun(benchmark::State& state) {
    plat::SdlFontEngine font;
    for (auto _ : state) {
        plat::GlyphMask m = font.render("モフランド 123.45B 強化する", 24);
        benchmark::DoNotOptimize(m.alpha.data());
    }
}
BENCHMARK(BM_RenderTextRun)->Unit(benchmark::kMicrosecond);

}  // namespace
