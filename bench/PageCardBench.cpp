#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/PageCardWebView.h"
#include "platform/headless/RecordingHttpClient.h"

namespace {

// A promotion page padded to the card's 2 MB cap: markup, text and a link every few hundred bytes.
std::string twoMegabytePage() {
    std::string page = "<html><head><title>ブライトキルンのアプリ &amp; ゲーム</title><style>p{color:#333}</style></head><body>";
    const std::string block =
        "<div class=\"app\"><p>新しい仲間と遊ぼう。&nbsp;毎日のボーナスも。</p><a href=\"/app/1?ref=wall\">入手</a>"
        "<!-- a note --><span data-x='1'>★★★★☆</span></div>\n";
    while (page.size() + block.size() + 20 < (2u << 20)) page += block;
    return page + "</body></html>";
}

// One load of the page into a card: the reply arrives, the card scans it and raises its events.
void BM_PageCardLoad2MB(benchmark::State& state) {
    const std::string body = twoMegabytePage();
    auto http = std::make_shared<plat::RecordingHttpClient>();
    plat::PageCardWebViews views(http);
    auto card = std::static_pointer_cast<plat::PageCard>(views.create({0, 0, 480, 400}));
    int completes = 0;
    card->subscribe(plat::WebViewEventKind::Complete, [&](plat::WebViewEvent&) { ++completes; });
    for (auto _ : state) {
        state.PauseTiming();
        card->load("https://127.0.0.1/prof/index_ver3.php");
        http->answer(plat::HttpResult::reply(200, body));
        state.ResumeTiming();
        http->poll();
    }
    if (card->title().empty() || completes != static_cast<int>(state.iterations())) state.SkipWithError("the page did not load");
    state.counters["bytes"] = static_cast<double>(body.size());
    state.counters["links"] = static_cast<double>(card->links().size());
}

// The baseline: a plain pass over the same bytes, counting the tag openers.
void BM_PageCardLoad2MB_Baseline(benchmark::State& state) {
    const std::string body = twoMegabytePage();
    for (auto _ : state) {
        std::size_t n = std::count(body.begin(), body.end(), '<');
        benchmark::DoNotOptimize(n);
    }
    state.counters["bytes"] = static_cast<double>(body.size());
}

BENCHMARK(BM_PageCardLoad2MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageCardLoad2MB_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace
