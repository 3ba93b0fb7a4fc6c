// One frame of the battle field at its busiest: 100 chickens marching and hitting, 29 enemies, a town's
// tiles and clouds. Logic only, then the same frame with the runtime's tick, beside the same contact
// work on plain arrays.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BusyField.h"

using namespace mofu;
using mofu::bench::BusyField;

static void BM_FieldFrame100Chickens30Enemies(benchmark::State& state) {
    BusyField f;
    for (auto _ : state) f.field->play_loop();
}
BENCHMARK(BM_FieldFrame100Chickens30Enemies)->Unit(benchmark::kMicrosecond);

static void BM_FieldFrameWithRuntimeTick(benchmark::State& state) {
    BusyField f;
    for (auto _ : state) {
        f.field->play_loop();
        f.runtime.tick();
    }
}
BENCHMARK(BM_FieldFrameWithRuntimeTick)->Unit(benchmark::kMicrosecond);

// The baseline: the same contacts on plain arrays (100 walkers scanning 29 standing targets, a hit
// sending a walker back 80 px).
static void BM_FieldFrameRawBaseline(benchmark::State& state) {
    struct Unit {
        double x, y, speed;
        int state;
    };
    std::vector<Unit> walkers(100), targets(29);
    for (int i = 0; i < 100; ++i) walkers[static_cast<size_t>(i)] = {320.0 + i % 40, 12000.0 + i * 20, 8, 0};
    for (int i = 0; i < 29; ++i) targets[static_cast<size_t>(i)] = {120.0 + (i % 6) * 80, 11000.0 + (i % 3) * 40, 0, 4};
    for (auto _ : state) {
        for (auto& w : walkers) {
            bool hit = false;
            for (const auto& t : targets)
                if (t.state == 4 && std::fabs(std::trunc(w.y - t.y)) < 100) hit = true;
            w.y += hit ? 80 : -w.speed;
        }
        benchmark::DoNotOptimize(walkers.data());
    }
}
BENCHMARK(BM_FieldFrameRawBaseline)->Unit(benchmark::kMicrosecond);

// The runtime's frame alone over the same display list.
static void BM_FieldRuntimeTickOnly(benchmark::State& state) {
    BusyField f;
    int containers = 0, playing = 0;
    std::vector<const rt::DisplayObjectContainer*> stack{f.field.get()};
    while (!stack.empty()) {
        const auto* c = stack.back();
        stack.pop_back();
        ++containers;
        if (auto* mc = const_cast<rt::DisplayObjectContainer*>(c)->asMovieClip(); mc && mc->isPlaying() && mc->totalFrames() > 1) ++playing;
        for (const auto& k : c->children())
            if (const auto* cc = k->asContainer()) stack.push_back(cc);
    }
    state.counters["containers"] = containers;
    state.counters["playing"] = playing;
    for (auto _ : state) f.runtime.tick();
}
BENCHMARK(BM_FieldRuntimeTickOnly)->Unit(benchmark::kMicrosecond);
