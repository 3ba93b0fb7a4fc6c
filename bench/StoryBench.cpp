#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "runtime/HtmlText.h"
#include "runtime/TextField.h"
#include "runtime/TextFormat.h"
#include "runtime/Utf8.h"
#include "story/TextWrite.h"

namespace {

// The longest body of the shipped scenario, its first "@" as the player's line break.
std::string longestBody() {
    std::ifstream in(std::string(MOFU_SOURCE_DIR) + "/textfile/scenarioData.txt");
    std::string line, best;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::stringstream cells(line);
        std::string cell;
        for (int c = 0; c <= 5 && std::getline(cells, cell, '\t'); ++c)
            if (c == 5 && cell.size() > best.size()) best = cell;
    }
    if (auto at = best.find('@'); at != std::string::npos) best.replace(at, 1, "\n");
    return best;
}

// The dialogue box's body field.
std::shared_ptr<rt::TextField> bodyField() {
    auto t = std::make_shared<rt::TextField>();
    t->setSize(564, 92);
    t->setMultiline(true);
    t->setDefaultTextFormat(rt::TextFormat("_ゴシック", 28, 0x4E342E));
    return t;
}

// One character a step, as a typewriter at speed 1; the figure is the time of one step.
void BM_TextWriteOneCharacterPerStep(benchmark::State& state) {
    const std::string body = longestBody();
    auto field = bodyField();
    mofu::TextWrite w(field);
    w.setColor("ニワトリ", "#1986d8");
    int steps = 0;
    for (auto _ : state) {
        w.clearText();
        w.addText(body);
        w.writeStart();
        while (w.writeLoop() == mofu::TextWrite::PROCESS_OUTPUTTING) ++steps;
    }
    state.counters["per_step"] =
        benchmark::Counter(steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TextWriteOneCharacterPerStep)->Unit(benchmark::kMillisecond);

// The whole body at once, as the player writes every row.
void BM_TextAllWrite(benchmark::State& state) {
    const std::string body = longestBody();
    auto field = bodyField();
    mofu::TextWrite w(field);
    w.setColor("ニワトリ", "#1986d8");
    for (auto _ : state) {
        w.clearText();
        w.addText(body);
        w.writeStart();
        w.textAllWrite();
    }
}
BENCHMARK(BM_TextAllWrite)->Unit(benchmark::kMillisecond);

// The raw work beside it: per character, the shown text rewritten into the field and one line measured
// in a twin, with none of the writer's bookkeeping.
void BM_RawRewriteAndMeasurePerCharacter(benchmark::State& state) {
    const auto chars = rt::utf8::decode(longestBody());
    auto field = bodyField(), twin = field->cloneSettings();
    int steps = 0;
    for (auto _ : state) {
        std::string shown;
        for (char32_t c : chars) {
            shown += c == U'\n' ? std::string("<br>") : rt::escapeHtml(rt::utf8::encode(c));
            twin->setHtmlText(shown);
            benchmark::DoNotOptimize(twin->textWidth());
            field->setHtmlText(shown);
            ++steps;
        }
    }
    state.counters["per_step"] =
        benchmark::Counter(steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RawRewriteAndMeasurePerCharacter)->Unit(benchmark::kMillisecond);

}  // namespace
