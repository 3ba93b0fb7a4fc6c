// The developer tools: ten automatic plays (the panel's button) on a fresh game and on the town-9
// snapshot (goal: both under 2 s together), and one save of a play log of 1,000 rows (goal: under 50 ms).
#include <benchmark/benchmark.h>

#include <chrono>

#include "Scene/StageSnapshot.h"
#include "Scene/TitleScene.h"
#include "devtools/BalanceDebugger.h"
#include "devtools/Debug.h"
#include "savedata/DataBackup.h"
#include "shell/Main.h"
#include "shell/SceneController.h"
#include "state/Pro.h"
#include "support/GameHarness.h"

namespace {

mofu::test::GameHarness::Options debugBuild() {
    mofu::test::GameHarness::Options o;
    o.settings.debug = true;
    return o;
}

// state.range(0): 1 a fresh game, 9 the town-9 snapshot.
void BM_TenAutomaticPlays(benchmark::State& state) {
    for (auto _ : state) {
        mofu::test::GameHarness game(debugBuild());
        game.settle();
        if (state.range(0) == 9) {
            auto title = std::dynamic_pointer_cast<mofu::TitleScene>(game.scenes().targetScene);
            mofu::DataBackup::importFromJson(title->getStageData(9), false);
            game.main().context->renewGameState();
        }
        const auto start = std::chrono::steady_clock::now();
        mofu::Debug::autoPlay(10);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(game.main().pro->money);
    }
}
BENCHMARK(BM_TenAutomaticPlays)->Arg(1)->Arg(9)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

void BM_PlayLogSaveOf1000Rows(benchmark::State& state) {
    mofu::test::GameHarness game(debugBuild());
    game.settle();
    auto& d = *mofu::Debug::debugger();
    for (int i = 0; i < 1000; ++i) {
        d.preProcess();
        d.logging(mofu::BalanceDebugger::ROW_MANUAL);
    }
    for (auto _ : state) {
        d.save();
        // Each save writes the list again: one row more keeps it changed.
        state.PauseTiming();
        d.logging(mofu::BalanceDebugger::ROW_MANUAL);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlayLogSaveOf1000Rows)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
