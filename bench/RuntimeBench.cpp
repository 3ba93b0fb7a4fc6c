// Frame, hit-test and text-layout costs of the display-list runtime.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "runtime/rt.h"

namespace {

// Wing and shadow have keys and spark comes and goes, so a playing clip has both changing and
// still children.
constexpr const char* kBenchSymbols = R"({
  "BenchClip": { "frames": 30, "children": [
    { "name": "body", "shape": { "rect": [0, 0, 40, 40], "radius": 8, "fill": "#FFCC00", "line": "#000000" } },
    { "name": "eye_l", "shape": { "circle": [12, 14, 4], "fill": "#000000" } },
    { "name": "eye_r", "shape": { "circle": [28, 14, 4], "fill": "#000000" } },
    { "name": "beak", "shape": { "poly": [16, 22, 24, 22, 20, 28], "fill": "#FF6600" } },
    { "name": "wing", "shape": { "ellipse": [30, 18, 16, 10], "fill": "#FFE082" },
      "keys": { "1": { "rotation": 0 }, "15": { "rotation": 30 }, "30": { "rotation": 0 } } },
    { "name": "shadow", "shape": { "ellipse": [0, 40, 40, 8], "fill": "#000000", "fillAlpha": 0.3 },
      "keys": { "1": { "alpha": 0.3, "x": 0 }, "30": { "alpha": 0.6, "x": 4 } } },
    { "name": "hp_text", "text": { "w": 40, "h": 16, "size": 12, "value": "100" }, "y": -16 },
    { "name": "spark", "shape": { "circle": [20, -4, 6], "fill": "#FFFFFF" }, "frames": [10, 20] } ] } })";

// 2,000 display objects: 20 groups, each with 10 playing clips of 8 children (one of them present on
// frames 10-20 only) and 9 loose shapes.
struct BenchTree {
    rt::Runtime runtime;
    // Holds the owners of the frame listeners for as long as the tree lives.
    std::vector<std::shared_ptr<int>> owners;

    BenchTree() {
        runtime.setDiagnosticSink([](rt::Severity, std::string_view, std::string_view) {});
        // The symbols must be loaded before the loop below creates clips from them.
        runtime.library().loadText(kBenchSymbols, "bench.json");
        int count = 0;
        for (int g = 0; g < 20; ++g) {
            auto group = std::make_shared<rt::Sprite>();
            // Four columns by five rows: group 19 lands at (480, 880).
            group->setPosition((g % 4) * 160, (g / 4) * 220);
            runtime.stage().addChild(group);
            ++count;
            for (int s = 0; s < 9; ++s) {
                auto shape = std::make_shared<rt::Shape>();
                shape->graphics().beginFill(0x8BC34A);
                // The loose shapes lie below the clips and end at y = 214 in their group, so the
                // last row ends at 1094, above the miss point's 1100 in the hit test.
                shape->graphics().drawRect(s * 16, 200, 14, 14);
                group->addChild(shape);
                ++count;
            }
            for (int c = 0; c < 10; ++c) {
                auto clip = runtime.library().create("BenchClip");
                clip->setPosition((c % 3) * 50, (c / 3) * 50);
                // Start frames are spread over 1 to 30, so the clips don't all reach the same key
                // or gain and lose their spark in one tick. Group 2's last clip starts at 1 + 29 =
                // 30 and group 3's first is back at 1.
                clip->gotoAndPlay(1 + (g * 10 + c) % 30);
                group->addChild(clip);
                // A clip counts as 1 + 8, with spark included even on frames where it is absent. A
                // group is then 1 + 9 + 10 * 9 = 100 objects, and 20 groups make 2,000.
                count += 1 + static_cast<int>(clip->symbol()->children.size());
            }
        }
        // The owners' polls of a busy scene.
        for (int i = 0; i < 10; ++i) {
            owners.push_back(std::make_shared<int>(i));
            // The callbacks are empty, so only the cost of dispatching them is measured.
            runtime.enterFrame().add(owners.back(), [] {});
        }
        // Scripts still pending from the set-up run here and not in the first timed tick.
        runtime.flushScripts();
        objects = count;
    }
    // This initialiser runs before the constructor's body, so the count stored there stands.
    int objects = 0;
};

void BM_TickOf2000ObjectsWith200PlayingClips(benchmark::State& state) {
    BenchTree tree;
    // The tree is not rebuilt between iterations: each tick goes on from the state the last one
    // left.
    for (auto _ : state) tree.runtime.tick();
    state.counters["objects"] = tree.objects;
}
BENCHMARK(BM_TickOf2000ObjectsWith200PlayingClips)->Unit(benchmark::kMicrosecond);

void BM_HitTestThroughTheTree(benchmark::State& state) {
    BenchTree tree;
    // A point where nothing lies visits every object; a point on a clip stops at it.
    rt::Point miss{630, 1100};
    // Inside the body of group 0's first clip, which covers 0 to 40 both ways.
    rt::Point onClip{20, 20};
    // Argument 0 times the miss and 1 the hit. The tree is never ticked here, so the clips stay on
    // their start frames.
    bool which = state.range(0) != 0;
    for (auto _ : state) benchmark::DoNotOptimize(rt::hit::findTarget(tree.runtime.stage(), which ? onClip : miss));
}
BENCHMARK(BM_HitTestThroughTheTree)->Arg(0)->Arg(1)->ArgNames({"hit"})->Unit(benchmark::kMicrosecond);

std::string japaneseHtml400() {
    const std::string sentence = "ニワトリたちは自分たちが食べられるために育てられていると知り、農場を脱走して人間の町を次々にせいあつしていく。";
    std::string html;
    int chars = 0;
    int n = 0;
    while (chars < 400) {
        if (n % 3 == 1)
            html += "<font color=\"#DD553E\">" + sentence + "</font>";
        else
            html += sentence;
        if (n % 2 == 1) html += "<br>";
        // Each sentence adds a fixed 54 and tags add nothing, so the loop stops after eight
        // sentences, at 432. Those with n = 1, 4 and 7 are coloured, and a break follows each odd
        // n.
        chars += 54;
        ++n;
    }
    return html;
}

void BM_Layout400JapaneseCharactersOfHtml(benchmark::State& state) {
    rt::Runtime runtime;
    rt::TextField field;
    field.setSize(600, 800);
    field.setWordWrap(true);
    field.setMultiline(true);
    field.setDefaultTextFormat(rt::TextFormat("_ゴシック", 24, 0x000000));
    std::string html = japaneseHtml400();
    for (auto _ : state) {
        field.setHtmlText(html);
        // Reading the line count inside the loop makes the laid-out result part of the timed work.
        benchmark::DoNotOptimize(field.numLines());
    }
    // The field's own length, not the estimate that the text was built with.
    state.counters["chars"] = field.length();
    state.counters["lines"] = field.numLines();
}
BENCHMARK(BM_Layout400JapaneseCharactersOfHtml)->Unit(benchmark::kMicrosecond);

}  // namespace
