#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/PageCardWebView.h"
#include "platform/desktop/CurlHttpClient.h"
#include "platform/headless/RecordingHttpClient.h"
#include "support/HostileReplies.h"
#include "support/LateLookup.h"
#include "support/LoopbackServer.h"

// The longest frame (one poll of the HTTP client) while a reply is hostile, beside a frame with no
// request in flight: the goal is under 50 ms for every case.
namespace {

using Clock = std::chrono::steady_clock;
using mofu::test::LoopbackReply;
using mofu::test::LoopbackServer;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// Frames of at most 16 ms waiting on the network, each ending with a poll, until the reply has come.
void longestFrame(benchmark::State& state, const LoopbackReply& reply, std::size_t cap) {
    LoopbackServer server;
    server.answer("/r", reply);
    plat::CurlHttpClient client;
    double longest = 0;
    int frames = 0;
    std::string outcome;
    for (auto _ : state) {
        std::optional<plat::HttpResult> result;
        plat::HttpRequest r = plat::HttpRequest::get(server.url("/r"));
        r.maxReplyBytes = cap;
        plat::HttpCall call = client.send(std::move(r), [&](const plat::HttpResult& got) {
            outcome = got.ok() ? "complete" : got.description();
            result.emplace();
        });
        while (!result) {
            client.waitForActivity(std::chrono::milliseconds(16));
            const auto t = Clock::now();
            client.poll();
            longest = std::max(longest, msSince(t));
            ++frames;
        }
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["frames"] = frames;
    state.SetLabel(outcome);
}

// The baseline: the same frames with nothing in flight.
void BM_Frame_NoRequest(benchmark::State& state) {
    plat::CurlHttpClient client;
    double longest = 0;
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i) {
            client.waitForActivity(std::chrono::milliseconds(1));
            const auto t = Clock::now();
            client.poll();
            longest = std::max(longest, msSince(t));
        }
    }
    state.counters["longest_frame_ms"] = longest;
}

void BM_Frame_Reply60MiB_ServiceCap(benchmark::State& state) { longestFrame(state, mofu::test::hugeReply(60u << 20), 64u << 10); }
void BM_Frame_Reply60MiB_ClientCap(benchmark::State& state) { longestFrame(state, mofu::test::hugeReply(60u << 20), 0); }
// 1 GiB of zeros in each coding a server may send, against a page card's cap.
void BM_Frame_PackedBomb1GiB_CardCap(benchmark::State& state, const char* coding) {
    longestFrame(state, mofu::test::packedBomb(coding, 1u << 30), 2u << 20);
}
void BM_Frame_GzipBomb1GiB_ClientCap(benchmark::State& state) { longestFrame(state, mofu::test::packedBomb("gzip", 1u << 30), 0); }

// Requests whose host takes 8 s to look up: slow, aborted, replaced, timed out and closed (figures of the
// late-look-up probe, which runs with the late resolver preloaded), beside its frames with no request.
void BM_Frame_SlowLookUp(benchmark::State& state) {
    mofu::test::LateLookupRun run;
    for (auto _ : state) run = mofu::test::runLateLookupProbe("frames", 8000);
    if (run.exitStatus != 0) state.SkipWithError("the probe failed");
    for (const char* f : {"idle", "slow", "aborted", "replaced", "timedout", "close"}) state.counters[std::string(f) + "_ms"] = run.ms(f);
    state.counters["process_ms"] = run.wallMs;
}

// One 2 MB hostile page loaded into a card: the poll that delivers it scans it.
void BM_Frame_HostilePage2MB(benchmark::State& state) {
    const auto& shape = mofu::test::hostilePages().at(static_cast<std::size_t>(state.range(0)));
    const std::string body = shape.make(2u << 20);
    auto http = std::make_shared<plat::RecordingHttpClient>();
    plat::PageCardWebViews views(http);
    auto card = std::static_pointer_cast<plat::PageCard>(views.create({0, 0, 480, 400}));
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        card->load("https://127.0.0.1/prof/index_ver3.php");
        http->answer(plat::HttpResult::reply(200, body));
        state.ResumeTiming();
        const auto t = Clock::now();
        http->poll();
        longest = std::max(longest, msSince(t));
    }
    state.SetLabel(shape.name);
    state.counters["longest_frame_ms"] = longest;
}

BENCHMARK(BM_Frame_NoRequest)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_Reply60MiB_ServiceCap)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_Reply60MiB_ClientCap)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame_PackedBomb1GiB_CardCap, gzip, "gzip")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame_PackedBomb1GiB_CardCap, deflate, "deflate")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame_PackedBomb1GiB_CardCap, zstd, "zstd")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame_PackedBomb1GiB_CardCap, br, "br")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_GzipBomb1GiB_ClientCap)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_SlowLookUp)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_HostilePage2MB)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace
