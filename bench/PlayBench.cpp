// The real game played headless from a new game as the steady player does, one minute of play per
// iteration, beside the same frames on a bare runtime. Both report play seconds per wall second.
#include <benchmark/benchmark.h>

#include "runtime/rt.h"
#include "shell/Main.h"
#include "state/Pro.h"
#include "support/GameHarness.h"
#include "support/HeadlessPlayer.h"

using namespace mofu;

namespace {
constexpr int FRAMES_PER_MINUTE = 24 * 60;
}

static void BM_HeadlessPlayMinute(benchmark::State& state) {
    // The save goes to memory-backed files given to this harness alone: the process's environment, and with
    // it every later benchmark's temporary folder, stays as it was.
    test::GameHarness::Options options;
    options.tempParent = test::HeadlessPlayer::memoryFolder();
    test::GameHarness h(options);
    h.settle();
    test::HeadlessPlayer player(h, test::PlayStrategy{});
    double playS = 0;
    for (auto _ : state) {
        const double until = player.playHours() + 1.0 / 60;
        player.playUntil([&](const Pro&) { return player.playHours() >= until; });
        playS += 60;
    }
    state.counters["x_real_time"] = benchmark::Counter(playS, benchmark::Counter::kIsRate);
    state.counters["town"] = h.main().pro->selectFieldKey;
    state.counters["area"] = h.main().pro->selectAreaKey;
}
// Forty minutes from the title: the tutorial, town 1's first areas and a break. The whole first run is
// build/headless_player's figure (tools/headless_player.md).
BENCHMARK(BM_HeadlessPlayMinute)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: a minute of frames on a runtime with an empty stage.
static void BM_HeadlessPlayMinuteRawBaseline(benchmark::State& state) {
    rt::Runtime runtime;
    runtime.stage().setFrameRate(24);
    double playS = 0;
    for (auto _ : state) {
        for (int f = 0; f < FRAMES_PER_MINUTE; ++f) runtime.tick();
        playS += 60;
    }
    state.counters["x_real_time"] = benchmark::Counter(playS, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessPlayMinuteRawBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
