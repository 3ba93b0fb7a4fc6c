// A busy battle field, frame by frame: the game's logic and drawing through the retained renderer into
// SDL's software renderer, beside plain SDL2 drawing the very same textures at the same places, and
// beside the immediate renderer that paints everything again each frame.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/desktop/SdlCompositor.h"
#include "platform/desktop/SdlFontEngine.h"
#include "runtime/rt.h"
#include "runtime/render/DisplayRenderer.h"
#include "runtime/render/RetainedRenderer.h"
#include "BusyField.h"
#include "support/GameHarness.h"
#include "support/VideoSim.h"
#include "ads/AdManager.h"
#include "ads/AdMediationAdapter.h"
#include "shell/Main.h"
#include "state/Pro.h"

namespace {

constexpr const char* kFieldSymbols = R"({
  "BenchChicken": { "frames": 24, "children": [
    { "name": "shadow", "shape": { "ellipse": [4, 44, 40, 8], "fill": "#000000", "fillAlpha": 0.25 } },
    { "name": "body", "shape": { "ellipse": [0, 6, 48, 40], "fill": "#FFF3B0", "line": "#7A4A21" },
      "keys": { "1": { "y": 0 }, "12": { "y": -4 }, "24": { "y": 0 } } },
    { "name": "comb", "shape": { "poly": [18, 8, 24, 0, 30, 8], "fill": "#E53935" } },
    { "name": "eye", "shape": { "circle": [34, 20, 3], "fill": "#3E2723" } },
    { "name": "beak", "shape": { "poly": [44, 22, 54, 26, 44, 30], "fill": "#FB8C00" } },
    { "name": "wing", "shape": { "ellipse": [10, 20, 22, 14], "fill": "#FFE082", "line": "#7A4A21" },
      "keys": { "1": { "rotation": 0 }, "12": { "rotation": -25 }, "24": { "rotation": 0 } } } ] },
  "BenchEnemy": { "frames": 1, "children": [
    { "name": "body", "shape": { "rect": [0, 0, 64, 72], "radius": 14, "fill": "#90A4AE", "line": "#37474F" } },
    { "name": "visor", "shape": { "rect": [10, 14, 44, 14], "radius": 6, "fill": "#263238" } },
    { "name": "hp_back", "shape": { "rect": [0, -12, 64, 6], "fill": "#424242" } },
    { "name": "hp", "shape": { "rect": [0, -12, 64, 6], "fill": "#66BB6A" } } ] } })";

constexpr int kTileCols = 10, kTileRows = 18, kChickens = 100, kEnemies = 30, kPopups = 20;

struct Field {
    rt::Runtime runtime;
    std::vector<std::shared_ptr<rt::MovieClip>> chickens;
    std::vector<std::shared_ptr<rt::MovieClip>> enemies;
    std::vector<std::shared_ptr<rt::TextField>> popups;
    std::shared_ptr<rt::TextField> coins;
    int frame = 0;

    explicit Field(int chickenCount = kChickens) {
        runtime.setDiagnosticSink([](rt::Severity, std::string_view, std::string_view) {});
        runtime.library().loadText(kFieldSymbols, "field.json");
        runtime.stage().color = 0x7CB342;
        auto ground = std::make_shared<rt::Sprite>();
        runtime.stage().addChild(ground);
        for (int r = 0; r < kTileRows; ++r)
            for (int c = 0; c < kTileCols; ++c) {
                auto tile = std::make_shared<rt::Shape>();
                tile->graphics().beginFill((r + c) % 2 ? 0x9CCC65 : 0x8BC34A);
                tile->graphics().drawRect(0, 0, 64, 64);
                tile->graphics().endFill();
                tile->graphics().lineStyle(1, 0x689F38, 0.5);
                tile->graphics().drawRect(0, 0, 64, 64);
                tile->setPosition(c * 64, 100 + r * 56);
                ground->addChild(tile);
            }
        auto units = std::make_shared<rt::Sprite>();
        runtime.stage().addChild(units);
        for (int i = 0; i < kEnemies; ++i) {
            auto e = runtime.library().create("BenchEnemy");
            e->setPosition(40 + (i % 6) * 96, 160 + (i / 6) * 90);
            units->addChild(e);
            enemies.push_back(e);
        }
        for (int i = 0; i < chickenCount; ++i) {
            auto c = runtime.library().create("BenchChicken");
            c->setPosition((i * 37) % 600, 620 + (i % 10) * 44);
            c->gotoAndPlay(1 + i % 24);
            units->addChild(c);
            chickens.push_back(c);
        }
        auto effects = std::make_shared<rt::Sprite>();
        runtime.stage().addChild(effects);
        for (int i = 0; i < kPopups; ++i) {
            auto t = std::make_shared<rt::TextField>();
            t->setSize(120, 36);
            t->setHtmlText("<font size=\"28\" color=\"#FFFFFF\">" + std::to_string(100 + i * 37) + "</font>");
            t->setPosition(40 + (i % 5) * 110, 200 + (i / 5) * 90);
            t->setAlpha(1 - 0.05 * i);
            effects->addChild(t);
            popups.push_back(t);
        }
        auto hud = std::make_shared<rt::Sprite>();
        hud->graphics().beginFill(0x5D4037);
        hud->graphics().drawRect(0, 0, 640, 96);
        runtime.stage().addChild(hud);
        const char* labels[] = {"ステージ 12", "ボス戦まで 3", "攻撃力 1.2M", "速度 x2"};
        for (int i = 0; i < 4; ++i) {
            auto t = std::make_shared<rt::TextField>();
            t->setSize(300, 32);
            t->setHtmlText(std::string("<font size=\"24\" color=\"#FFF8E1\">") + labels[i] + "</font>");
            t->setPosition(16 + (i % 2) * 320, 8 + (i / 2) * 40);
            hud->addChild(t);
        }
        coins = std::make_shared<rt::TextField>();
        coins->setSize(400, 40);
        coins->setPosition(16, 1060);
        runtime.stage().addChild(coins);
        runtime.flushScripts();
    }

    // One frame of play: timelines advance, chickens walk, an enemy is hit, popups rise and fade,
    // the coin counter counts.
    void step() {
        ++frame;
        runtime.tick();
        for (std::size_t i = 0; i < chickens.size(); ++i) {
            auto& c = chickens[i];
            double x = c->x() + 1 + double(i % 3);
            if (x > 620) x = -40;
            c->setX(x);
        }
        auto& hit = enemies[std::size_t(frame) % enemies.size()];
        if (auto hp = hit->getChildByName("hp")) hp->setScaleX(0.2 + 0.8 * double((frame * 7) % 10) / 10);
        for (std::size_t i = 0; i < popups.size(); ++i) {
            auto& p = popups[i];
            p->setY(p->y() - 2);
            p->setAlpha(p->alpha() - 0.05);
            if (p->alpha() <= 0) {
                p->setAlpha(1);
                p->setY(p->y() + 40);
                p->setHtmlText("<font size=\"28\" color=\"#FFFFFF\">" + std::to_string(frame * 13 % 9999) + "</font>");
            }
        }
        coins->setHtmlText("<font size=\"32\" color=\"#FFFFFF\">所持金 " + std::to_string(123456 + frame * 17) + "</font>");
    }
};

// What a window under Xvfb gives SDL's software renderer: a 32-bit surface without alpha.
struct SoftwareTarget {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 1120, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~SoftwareTarget() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

struct Fonts {
    Fonts() { rt::setFontEngine(std::make_shared<plat::SdlFontEngine>()); }
    ~Fonts() { rt::setFontEngine(nullptr); }
};

void BM_FieldFrameRetained(benchmark::State& state) {
    Fonts fonts;
    Field field;
    SoftwareTarget target;
    plat::SdlCompositor out(target.renderer);
    rt::RetainedRenderer renderer;
    for (int i = 0; i < 48; ++i) {  // the chickens' first round of wing beats
        field.step();
        renderer.update(field.runtime.stage(), rt::Affine{});
        renderer.compose(out);
    }
    const auto bakesBefore = renderer.bakes();
    std::size_t quads = 0;
    for (auto _ : state) {
        field.step();
        renderer.update(field.runtime.stage(), rt::Affine{});
        renderer.compose(out);
        quads += renderer.quads().size();
    }
    state.counters["quads"] = double(quads) / double(state.iterations());
    state.counters["bakes"] = double(renderer.bakes() - bakesBefore) / double(state.iterations());
}
BENCHMARK(BM_FieldFrameRetained)->Unit(benchmark::kMillisecond);

// Drawing only where a frame changed beside drawing it whole, into a picture kept between frames, in one
// run: the busy field (arg 0) and a field where one chicken walks and the rest stand still (arg 1). The
// counter "partial_per_whole" is the ratio (goal for one walker: a small fraction of a whole frame).
void BM_FieldFramePartialAgainstWhole(benchmark::State& state) {
    Fonts fonts;
    Field field;
    const bool oneWalker = state.range(0) == 1;
    if (oneWalker) {
        for (std::size_t i = 1; i < field.chickens.size(); ++i) field.chickens[i]->stop();
        for (auto& p : field.popups) p->setVisible(false);
    }
    auto step = [&] {
        if (!oneWalker) return field.step();
        field.runtime.tick();
        auto& c = field.chickens[0];
        c->setX(c->x() > 620 ? -40 : c->x() + 2);
    };
    rt::Surface shown(640, 1120), whole(640, 1120);
    rt::SurfaceCompositor toShown(shown), toWhole(whole);
    rt::RetainedRenderer partialR, wholeR;
    for (int i = 0; i < 48; ++i) {
        step();
        if (partialR.update(field.runtime.stage(), rt::Affine{})) partialR.composeChanges(toShown);
        if (wholeR.update(field.runtime.stage(), rt::Affine{})) wholeR.compose(toWhole);
    }
    double partialNs = 0, wholeNs = 0, area = 0;
    for (auto _ : state) {
        step();
        auto t0 = std::chrono::steady_clock::now();
        if (partialR.update(field.runtime.stage(), rt::Affine{})) partialR.composeChanges(toShown);
        auto t1 = std::chrono::steady_clock::now();
        if (wholeR.update(field.runtime.stage(), rt::Affine{})) wholeR.compose(toWhole);
        auto t2 = std::chrono::steady_clock::now();
        partialNs += double(std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count());
        wholeNs += double(std::chrono::duration_cast<std::chrono::nanoseconds>(t2 - t1).count());
        double a = 0;
        for (const auto& d : partialR.damage()) a += double(d.x1 - d.x0) * double(d.y1 - d.y0);
        area += partialR.wholeFrame() ? 640.0 * 1120.0 : a;
    }
    const double n = double(state.iterations());
    state.counters["partial_ms"] = partialNs / n / 1e6;
    state.counters["whole_ms"] = wholeNs / n / 1e6;
    state.counters["partial_per_whole"] = wholeNs > 0 ? partialNs / wholeNs : 0;
    state.counters["drawn_share"] = area / n / (640.0 * 1120.0);
}
BENCHMARK(BM_FieldFramePartialAgainstWhole)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Only the logic of the same frames, to tell it from the drawing.
void BM_FieldFrameLogicOnly(benchmark::State& state) {
    Fonts fonts;
    Field field;
    for (auto _ : state) {
        field.step();
        benchmark::DoNotOptimize(field.coins->textWidth());
    }
}
BENCHMARK(BM_FieldFrameLogicOnly)->Unit(benchmark::kMillisecond);

// Plain SDL2 drawing frames recorded from the retained renderer: each frame a clear and one copy (or
// fill) per quad. Pictures first seen in a frame (a counter's new text) are made into textures again
// each time it is drawn, as a game drawing with SDL2 alone would have to; the others are made in advance.
class RawReplay {
public:
    explicit RawReplay(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~RawReplay() {
        for (auto& [id, p] : pictures_) SDL_DestroyTexture(p.texture);
    }
    // A frame seen before the recording starts: its pictures count as made in advance.
    // Its textures are made then, while the rasters still hold their pixels.
    void see(const std::vector<plat::Quad>& quads) {
        for (const auto& q : quads) {
            seen_[q.rasterId] = true;
            if (q.raster) picture(q);
        }
    }
    void record(const std::vector<plat::Quad>& quads) {
        auto byte = [](float v) { return Uint8(v * 255 + 0.5f); };
        std::vector<Copy> frame;
        for (const auto& q : quads) {
            const SDL_Rect clip{q.clip.x0, q.clip.y0, q.clip.x1 - q.clip.x0, q.clip.y1 - q.clip.y0};
            if (!q.raster) {  // a solid rectangle
                frame.push_back({0, {}, clip, byte(q.red), byte(q.green), byte(q.blue), byte(q.alpha), q.alpha < 1, false, false, {}, 0});
                continue;
            }
            const bool fresh = !seen_[q.rasterId];
            seen_[q.rasterId] = true;
            picture(q);
            const SDL_Rect src{q.clip.x0 - q.x, q.clip.y0 - q.y, clip.w, clip.h};
            frame.push_back({q.rasterId, src, clip, byte(q.red), byte(q.green), byte(q.blue), byte(q.alpha),
                             !(q.raster->opaque && q.alpha == 1), fresh, false, {}, 0});
            if (q.mapped) {
                // Turned and scaled about its centre, as SDL draws a texture rotated.
                const auto& m = q.map;
                const float w = float(q.raster->pixels.width) * std::hypot(m.a, m.b);
                const float h = float(q.raster->pixels.height) * std::hypot(m.c, m.d);
                const float cx = m.a * q.raster->pixels.width / 2.0f + m.c * q.raster->pixels.height / 2.0f + m.tx;
                const float cy = m.b * q.raster->pixels.width / 2.0f + m.d * q.raster->pixels.height / 2.0f + m.ty;
                Copy& c = frame.back();
                c.blend = true;
                c.turned = true;
                c.to = {cx - w / 2, cy - h / 2, w, h};
                c.angle = std::atan2(m.b, m.a) * 180 / 3.14159265358979;
            }
        }
        frames_.push_back(std::move(frame));
    }
    void drawNext(std::uint32_t stageRgb) {
        SDL_SetRenderDrawColor(renderer_, Uint8(stageRgb >> 16), Uint8(stageRgb >> 8), Uint8(stageRgb), 255);
        SDL_RenderClear(renderer_);
        for (const Copy& c : frames_[next_++ % frames_.size()]) {
            if (!c.picture) {
                SDL_SetRenderDrawBlendMode(renderer_, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
                SDL_RenderFillRect(renderer_, &c.dst);
                continue;
            }
            Picture& pic = pictures_[c.picture];
            if (c.fresh) {
                SDL_DestroyTexture(pic.texture);
                pic.texture = makeTexture(pic);
            }
            SDL_SetTextureBlendMode(pic.texture, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_SetTextureColorMod(pic.texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(pic.texture, c.a);
            if (c.turned) {
                SDL_RenderSetClipRect(renderer_, &c.dst);
                SDL_RenderCopyExF(renderer_, pic.texture, nullptr, &c.to, c.angle, nullptr, SDL_FLIP_NONE);
                SDL_RenderSetClipRect(renderer_, nullptr);
                continue;
            }
            SDL_RenderCopy(renderer_, pic.texture, &c.src, &c.dst);
        }
        SDL_RenderPresent(renderer_);
    }

private:
    struct Picture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::vector<Uint32> straight;
    };
    struct Copy {
        std::uint64_t picture;  // 0 for a fill
        SDL_Rect src, dst;
        Uint8 r, g, b, a;
        bool blend;
        bool fresh;  // first seen in this frame
        bool turned = false;  // drawn turned into `to`, by `angle` degrees about its centre
        SDL_FRect to{};
        double angle = 0;
    };
    // Straight pixels and a texture for the quad's raster, once.
    void picture(const plat::Quad& q) {
        Picture& pic = pictures_[q.rasterId];
        const auto& p = q.raster->pixels;
        if (pic.texture || !p.pixels) return;
        pic.w = p.width, pic.h = p.height;
        pic.straight.resize(std::size_t(p.width * p.height));
        const auto* src = static_cast<const Uint32*>(p.pixels);
        for (std::size_t k = 0; k < pic.straight.size(); ++k) {
            const Uint32 w = src[k], a = w >> 24;
            auto un = [&](Uint32 c) { return a ? std::min<Uint32>(255, (c * 255 + a / 2) / a) : 0; };
            pic.straight[k] = (a << 24) | (un(w & 0xFF) << 16) | (un((w >> 8) & 0xFF) << 8) | un((w >> 16) & 0xFF);
        }
        pic.texture = makeTexture(pic);
    }
    SDL_Texture* makeTexture(const Picture& pic) {
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, pic.w, pic.h);
        SDL_UpdateTexture(t, nullptr, pic.straight.data(), pic.w * 4);
        return t;
    }

    SDL_Renderer* renderer_;
    std::unordered_map<std::uint64_t, Picture> pictures_;  // by raster id
    std::unordered_map<std::uint64_t, bool> seen_;
    std::vector<std::vector<Copy>> frames_;
    std::size_t next_ = 0;
};

void BM_FieldFrameRawSdl(benchmark::State& state) {
    Fonts fonts;
    Field field;
    SoftwareTarget target;
    RawReplay raw(target.renderer);
    rt::RetainedRenderer renderer;
    for (int i = 0; i < 96; ++i) {
        field.step();
        renderer.update(field.runtime.stage(), rt::Affine{});
        if (i >= 48) raw.record(renderer.quads());
        else raw.see(renderer.quads());
    }
    for (auto _ : state) raw.drawNext(field.runtime.stage().color);
}
BENCHMARK(BM_FieldFrameRawSdl)->Unit(benchmark::kMillisecond);

// The immediate renderer: every shape and text painted again into the frame, each frame.
void BM_FieldFrameImmediate(benchmark::State& state) {
    Fonts fonts;
    Field field;
    rt::DisplayRenderer renderer;
    rt::Surface frame(640, 1120);
    for (auto _ : state) {
        field.step();
        renderer.renderStage(field.runtime.stage(), frame);
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_FieldFrameImmediate)->Unit(benchmark::kMillisecond);

// Both of the above alternated frame by frame in one loop, so that the machine's load weighs on each
// alike, at 10, 50, 100 and 200 chickens: the figure to read is the ratio of the drawing (the logic is
// timed apart). The compositor is made as the window makes it on a software renderer, drawing into its
// surface. Beside them, the same frames drawn only where they changed (partial_ms, into a picture kept
// between frames), and the rasters baked per frame.
void BM_FieldFrameRetainedAgainstRawSdl(benchmark::State& state) {
    Fonts fonts;
    const int chickens = int(state.range(0));
    Field field(chickens), replayed(chickens), partial(chickens);
    SoftwareTarget target, rawTarget;
    plat::SdlCompositor out(target.renderer, nullptr, target.surface);
    rt::RetainedRenderer renderer, recorder, partialR;
    rt::Surface shown(640, 1120);
    rt::SurfaceCompositor toShown(shown);
    RawReplay raw(rawTarget.renderer);
    for (int i = 0; i < 96; ++i) {
        replayed.step();
        recorder.update(replayed.runtime.stage(), rt::Affine{});
        if (i >= 48) raw.record(recorder.quads());
        else raw.see(recorder.quads());
        field.step();
        renderer.update(field.runtime.stage(), rt::Affine{});
        renderer.compose(out);
        partial.step();
        if (partialR.update(partial.runtime.stage(), rt::Affine{})) partialR.composeChanges(toShown);
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration logic{}, ours{}, plain{}, changes{};
    const auto bakesBefore = renderer.bakes();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        field.step();
        const auto t1 = Clock::now();
        renderer.update(field.runtime.stage(), rt::Affine{});
        renderer.compose(out);
        const auto t2 = Clock::now();
        raw.drawNext(replayed.runtime.stage().color);
        const auto t3 = Clock::now();
        partial.step();
        const auto t4 = Clock::now();
        if (partialR.update(partial.runtime.stage(), rt::Affine{})) partialR.composeChanges(toShown);
        changes += Clock::now() - t4;
        plain += t3 - t2;
        ours += t2 - t1;
        logic += t1 - t0;
    }
    const double n = double(state.iterations());
    state.counters["logic_ms"] = std::chrono::duration<double, std::milli>(logic).count() / n;
    state.counters["retained_ms"] = std::chrono::duration<double, std::milli>(ours).count() / n;
    state.counters["partial_ms"] = std::chrono::duration<double, std::milli>(changes).count() / n;
    state.counters["raw_ms"] = std::chrono::duration<double, std::milli>(plain).count() / n;
    state.counters["ratio"] = double(ours.count()) / double(plain.count());
    state.counters["bakes"] = double(renderer.bakes() - bakesBefore) / n;
}
BENCHMARK(BM_FieldFrameRetainedAgainstRawSdl)->Arg(10)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// The game's own field at its busiest (a full wave, every enemy slot, 10 / 50 / 100 chickens) as the
// window runs it: logic, the runtime's tick and drawing through the software renderer, beside plain SDL2
// drawing the same quads; at the stage's own scale and at the window's under an 800 x 1200 display (the
// second argument, in thousandths: 0.885). Counters: the whole frame (goal: at most 4 ms at 100 chickens),
// the rasters baked per frame (goal: next to none once the fight has run a second), and the ratio to
// plain SDL2.
void BM_BusyGameFieldDrawn(benchmark::State& state) {
    Fonts fonts;
    mofu::bench::BusyField f(int(state.range(0)));
    const float scale = float(state.range(1)) / 1000.0f;
    const rt::Affine stageToTarget{scale, 0, 0, scale, 0, 0};
    SoftwareTarget target, rawTarget;
    // As the window's software renderer: the compositor may draw into its surface itself.
    plat::SdlCompositor out(target.renderer, nullptr, target.surface);
    rt::RetainedRenderer renderer;
    RawReplay raw(rawTarget.renderer);
    auto frame = [&] {
        f.field->play_loop();
        f.runtime.tick();
    };
    for (int i = 0; i < 96; ++i) {  // the fight's first seconds, then frames for plain SDL2 to replay
        frame();
        renderer.update(f.runtime.stage(), stageToTarget);
        if (i >= 48) raw.record(renderer.quads());
        else raw.see(renderer.quads());
        renderer.compose(out);
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration logic{}, ours{}, plain{};
    const auto bakesBefore = renderer.bakes();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        frame();
        const auto t1 = Clock::now();
        renderer.update(f.runtime.stage(), stageToTarget);
        renderer.compose(out);
        const auto t2 = Clock::now();
        raw.drawNext(f.runtime.stage().color);
        plain += Clock::now() - t2;
        ours += t2 - t1;
        logic += t1 - t0;
    }
    const double n = double(state.iterations());
    state.counters["frame_ms"] = std::chrono::duration<double, std::milli>(logic + ours).count() / n;
    state.counters["logic_ms"] = std::chrono::duration<double, std::milli>(logic).count() / n;
    state.counters["draw_ms"] = std::chrono::duration<double, std::milli>(ours).count() / n;
    state.counters["raw_ms"] = std::chrono::duration<double, std::milli>(plain).count() / n;
    state.counters["ratio"] = double(ours.count()) / double(plain.count());
    state.counters["bakes"] = double(renderer.bakes() - bakesBefore) / n;
    state.SetLabel("goals: frame_ms <= 4 at 100 chickens, bakes near 0");
}
BENCHMARK(BM_BusyGameFieldDrawn)
    ->Args({10, 1000})
    ->Args({50, 1000})
    ->Args({100, 1000})
    ->Args({100, 885})
    ->Unit(benchmark::kMillisecond);

// The game's title screen, drawn again every frame (as a frame in which something moves would be),
// beside plain SDL2 drawing its textures.
void BM_TitleFrameRetained(benchmark::State& state) {
    Fonts fonts;
    mofu::test::GameHarness game;
    game.settle();
    SoftwareTarget target;
    plat::SdlCompositor out(target.renderer);
    rt::RetainedRenderer renderer;
    for (auto _ : state) {
        renderer.update(game.runtime().stage(), rt::Affine{});
        renderer.compose(out);
    }
    state.counters["quads"] = double(renderer.quads().size());
}
BENCHMARK(BM_TitleFrameRetained)->Unit(benchmark::kMicrosecond);

// The same title with the simulated banner shown on the ad layer: a still banner adds its few quads and
// asks for no redraw; "redraws" counts the frames whose quads changed.
void BM_TitleFrameWithBannerRetained(benchmark::State& state) {
    Fonts fonts;
    mofu::test::GameHarness game;
    game.settle();
    mofu::test::VideoSim(game).waitStarted();
    game.main().adManager->adapter()->showBanner();
    game.step();
    SoftwareTarget target;
    plat::SdlCompositor out(target.renderer);
    rt::RetainedRenderer renderer;
    renderer.update(game.runtime().stage(), rt::Affine{});
    double redraws = 0;
    for (auto _ : state) {
        if (renderer.update(game.runtime().stage(), rt::Affine{})) ++redraws;
        renderer.compose(out);
    }
    state.counters["quads"] = double(renderer.quads().size());
    state.counters["redraws"] = redraws;
}
BENCHMARK(BM_TitleFrameWithBannerRetained)->Unit(benchmark::kMicrosecond);

// The title as it shows for as long as it does: its closing part loops, the earth turning. Each frame is
// the game's tick and what the window draws of it (only where it changed, into a target that keeps the last
// frame, the turned earth from its one raster). Beside it, plain SDL2 drawing the same frames whole, the
// earth by SDL_RenderCopyEx (BM_TitleLoopRawSdl). Counters: rasters baked per frame (goal: none), the
// share of the stage drawn again per frame and the share of frames drawn whole.
void BM_TitleLoopRetained(benchmark::State& state) {
    Fonts fonts;
    mofu::test::GameHarness game;
    game.settle();
    game.step(5 * 24);  // into the loop
    SoftwareTarget target;
    plat::SdlCompositor out(target.renderer, nullptr, target.surface);
    rt::RetainedRenderer renderer;
    const rt::Stage& stage = game.runtime().stage();
    for (int i = 0; i < 48; ++i) {  // one turn of the earth
        game.step();
        if (renderer.update(stage, rt::Affine{})) renderer.composeChanges(out);
    }
    const auto baked = renderer.bakes();
    double frames = 0, drawn = 0, whole = 0;
    for (auto _ : state) {
        game.step();
        if (renderer.update(stage, rt::Affine{})) renderer.composeChanges(out);
        ++frames;
        if (renderer.wholeFrame()) drawn += 1, whole += 1;
        else
            for (const auto& a : renderer.damage()) drawn += double(a.x1 - a.x0) * double(a.y1 - a.y0) / (640.0 * 1120.0);
    }
    state.counters["bakes_per_frame"] = double(renderer.bakes() - baked) / std::max(frames, 1.0);
    state.counters["drawn_share"] = drawn / std::max(frames, 1.0);
    state.counters["whole_share"] = whole / std::max(frames, 1.0);
}
BENCHMARK(BM_TitleLoopRetained)->Unit(benchmark::kMicrosecond);

// The main scene past the tutorial as the window draws it, its field moving: town 1 area 2 (arg 2, the egg
// cage) and town 10 area 80 (arg 80, a last boss), both under the pulsing alert border. Counters as above,
// and the share of frames drawn whole.
void BM_MainSceneAreaRetained(benchmark::State& state) {
    Fonts fonts;
    mofu::test::GameHarness game;
    game.settle();
    mofu::Pro& pro = *game.main().pro;
    pro.tutoStat = 5;
    pro.badgeTutoStat = 1;
    pro.selectFieldKey = state.range(0) == 80 ? 10 : 1;
    pro.selectAreaKey = int(state.range(0));
    game.tapTitleStart();
    game.settle();
    game.step(3 * 24);
    SoftwareTarget target;
    plat::SdlCompositor out(target.renderer, nullptr, target.surface);
    rt::RetainedRenderer renderer;
    const rt::Stage& stage = game.runtime().stage();
    for (int i = 0; i < 48; ++i) {
        game.step();
        if (renderer.update(stage, rt::Affine{})) renderer.composeChanges(out);
    }
    double frames = 0, drawn = 0, whole = 0;
    for (auto _ : state) {
        game.step();
        const bool changed = renderer.update(stage, rt::Affine{});
        if (changed) renderer.composeChanges(out);
        ++frames;
        if (!changed) continue;
        if (renderer.wholeFrame()) ++whole, drawn += 1;
        else
            for (const auto& a : renderer.damage()) drawn += double(a.x1 - a.x0) * double(a.y1 - a.y0) / (640.0 * 1120.0);
    }
    state.counters["drawn_share"] = drawn / std::max(frames, 1.0);
    state.counters["whole_share"] = whole / std::max(frames, 1.0);
}
BENCHMARK(BM_MainSceneAreaRetained)->Arg(2)->Arg(80)->Unit(benchmark::kMicrosecond);

void BM_TitleLoopRawSdl(benchmark::State& state) {
    Fonts fonts;
    mofu::test::GameHarness game;
    game.settle();
    game.step(5 * 24);
    SoftwareTarget target;
    RawReplay raw(target.renderer);
    rt::RetainedRenderer renderer;
    renderer.update(game.runtime().stage(), rt::Affine{});
    raw.see(renderer.quads());
    for (int i = 0; i < 48; ++i) {
        game.step();
        renderer.update(game.runtime().stage(), rt::Affine{});
        raw.see(renderer.quads());
        raw.record(renderer.quads());
    }
    for (auto _ : state) {
        game.step();
        raw.drawNext(game.runtime().stage().color);
    }
}
BENCHMARK(BM_TitleLoopRawSdl)->Unit(benchmark::kMicrosecond);

void BM_TitleFrameRawSdl(benchmark::State& state) {
    Fonts fonts;
    mofu::test::GameHarness game;
    game.settle();
    SoftwareTarget target;
    RawReplay raw(target.renderer);
    rt::RetainedRenderer renderer;
    for (int i = 0; i < 24; ++i) renderer.update(game.runtime().stage(), rt::Affine{});  // as it settles
    raw.see(renderer.quads());
    raw.record(renderer.quads());
    for (auto _ : state) raw.drawNext(game.runtime().stage().color);
}
BENCHMARK(BM_TitleFrameRawSdl)->Unit(benchmark::kMicrosecond);

// The same title painted by the immediate renderer, as every frame was before.
void BM_TitleFrameImmediate(benchmark::State& state) {
    Fonts fonts;
    mofu::test::GameHarness game;
    game.settle();
    rt::DisplayRenderer renderer;
    rt::Surface frame(640, 1120);
    for (auto _ : state) {
        renderer.renderStage(game.runtime().stage(), frame);
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_TitleFrameImmediate)->Unit(benchmark::kMicrosecond);

}  // namespace
