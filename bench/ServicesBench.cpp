/*
 * Measures what the game's network and analytics work adds to its frames, as three benchmarks that
 * each have a baseline. The first steps a GameHarness while a loopback server holds its replies
 * back, the second joins a queue of events into one text, and the third drains such a queue after
 * a restart. The last two take their events from the same generator, so their queues hold the same
 * 1,000 names.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <string>

#include "common/BaseSharedObject.h"
#include "services/MyAnalytics.h"
#include "shell/Main.h"
#include "shell/MainShori.h"
#include "support/GameHarness.h"
#include "support/LoopbackServer.h"

namespace {

using Clock = std::chrono::steady_clock;
using mofu::test::GameHarness;
using mofu::test::LoopbackReply;
using mofu::test::LoopbackServer;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// 240 frames with the game's own requests pending against a server that answers after 30 s: the
// longest HTTP poll and the longest frame. The baseline steps the same frames over the recording client.
void framesWithRequestsPending(benchmark::State& state, bool realNetwork) {
    // Declared before the harness so that it is destroyed after it, while requests may still be
    // open.
    LoopbackServer server(LoopbackServer::Scheme::Https);
    // The delay outlasts the 240 frames as long as they average under 125 ms, so the requests stay
    // pending throughout.
    server.answerOthers(LoopbackReply::text("late").after(std::chrono::seconds(30)));
    GameHarness::Options o;
    if (realNetwork) o.realHttp = GameHarness::Options::RealHttp{server.host(), server.caFile().string()};
    GameHarness h(o);
    // Timing starts only once a request has reached the server. The baseline's harness is not
    // given this server, so it doesn't wait.
    if (realNetwork) server.waitForRequests(1);
    double longestPoll = 0, longestFrame = 0;
    int longestFrameAt = -1;
    for (auto _ : state) {
        for (int i = 0; i < 240; ++i) {
            auto t = Clock::now();
            // Polling apart from the step gives the poll a time of its own.
            if (h.curl()) h.curl()->poll();
            else h.http().poll();
            longestPoll = std::max(longestPoll, msSince(t));
            t = Clock::now();
            h.step();
            const double frame = msSince(t);
            // Must come before the maximum is updated, or the test could never be true. On a tie
            // the earlier frame is kept.
            if (frame > longestFrame) longestFrameAt = i;
            longestFrame = std::max(longestFrame, frame);
        }
    }
    state.counters["longest_poll_ms"] = longestPoll;
    state.counters["longest_frame_ms"] = longestFrame;
    state.counters["longest_frame_at"] = longestFrameAt;
    // Read after the last frame, to show how many requests were still unanswered.
    state.counters["pending"] = static_cast<double>(h.app().platform().http->pendingCount());
}

void BM_FramesWithSlowServerPending(benchmark::State& state) { framesWithRequestsPending(state, true); }
void BM_FramesWithSlowServerPending_Baseline(benchmark::State& state) { framesWithRequestsPending(state, false); }
BENCHMARK(BM_FramesWithSlowServerPending)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FramesWithSlowServerPending_Baseline)->Iterations(1)->Unit(benchmark::kMillisecond);

std::deque<mofu::MyAnalyticsEvent> thousandEvents() {
    std::deque<mofu::MyAnalyticsEvent> q;
    // The index at the end makes each name unique: i = 10 gives banchi-2-10.
    for (int i = 0; i < 1000; ++i) q.emplace_back("banchi-" + std::to_string(i % 9 + 1) + "-" + std::to_string(i), false);
    return q;
}

// The rewrite of a stored queue of 1,000 events, against a raw join of the same texts.
void BM_QueueRewrite1000(benchmark::State& state) {
    const auto q = thousandEvents();
    for (auto _ : state) benchmark::DoNotOptimize(mofu::MyAnalytics::joinQueue(q));
}
void BM_QueueRewrite1000_Baseline(benchmark::State& state) {
    std::vector<std::string> texts;
    for (const auto& e : thousandEvents()) texts.push_back(e.eventName);
    for (auto _ : state) {
        std::string out;
        for (const auto& t : texts) {
            // No text is empty, so an empty result means the first item, which takes no comma.
            if (!out.empty()) out += ',';
            out += t;
        }
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_QueueRewrite1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QueueRewrite1000_Baseline)->Unit(benchmark::kMicrosecond);

// A restored queue of 1,000 events drained on the desktop, one per frame, each delivery rewriting the
// stored queue (and flushing it); the baseline steps as many frames with nothing queued.
void drain(benchmark::State& state, bool queued) {
    for (auto _ : state) {
        state.PauseTiming();
        GameHarness h;
        if (queued) {
            std::string stored;
            // The stored form is the events' toString texts joined by commas.
            for (const auto& e : thousandEvents()) stored += (stored.empty() ? "" : ",") + e.toString();
            h.main().so->data.set(mofu::MyAnalytics::KEY_WAITING, stored);
            // The queue must be written out before the restart, which is where the game picks it
            // up again.
            h.main().so->flush();
        }
        h.restart();
        state.ResumeTiming();
        // One event per frame empties the queue in exactly 1,000 steps; a slower drain is reported
        // as an error below.
        h.step(1000);
        state.PauseTiming();
        if (queued && !h.main().mainShori->analytics->waiting().empty()) state.SkipWithError("queue not drained");
        state.ResumeTiming();
    }
}
void BM_DrainStoredQueue1000(benchmark::State& state) { drain(state, true); }
void BM_DrainStoredQueue1000_Baseline(benchmark::State& state) { drain(state, false); }
// An iteration is 1,000 frames, so its milliseconds read roughly as microseconds per frame: 250 ms
// is about 250 us each.
BENCHMARK(BM_DrainStoredQueue1000)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrainStoredQueue1000_Baseline)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
