#include <benchmark/benchmark.h>

#include <memory>

#include "ads/AdManager.h"
#include "ads/InterAdMC.h"
#include "runtime/Event.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Sprite.h"
#include "shell/Main.h"
#include "support/GameHarness.h"

namespace {

// One pointer move over the last of N objects in the booted game, bubbling up through the document
// where the idle counter listens. The baseline dispatches the same move with the counter switched off,
// so the difference is the counter's cost; it should not grow with N.
void idleCounterMove(benchmark::State& state, bool armed) {
    mofu::test::GameHarness h;
    h.settle();
    auto& ads = *h.main().adManager;
    ads.setHouchiOn(armed);
    auto holder = std::make_shared<rt::Sprite>();
    h.main().addChild(holder);
    std::shared_ptr<rt::Sprite> leaf;
    for (int i = 0; i < state.range(0); ++i) {
        leaf = std::make_shared<rt::Sprite>();
        leaf->graphics().beginFill(0x808080);
        leaf->graphics().drawRect(0, 0, 4, 4);
        leaf->setPosition(i % 160 * 4, i / 160 % 280 * 4);
        holder->addChild(leaf);
    }
    for (auto _ : state) {
        rt::MouseEvent e(rt::MouseEvent::MOUSE_MOVE, true, leaf->x() + 1, leaf->y() + 1, false);
        rt::dispatchBubbling(leaf, e);
    }
    state.counters["armed"] = ads.interAdMC()->isHouchiArmed();
    state.counters["idle_count"] = ads.interAdMC()->houchiFrameCount();
}

void BM_IdleCounterMove(benchmark::State& state) { idleCounterMove(state, true); }
void BM_IdleCounterMove_Baseline(benchmark::State& state) { idleCounterMove(state, false); }
BENCHMARK(BM_IdleCounterMove)->Arg(10)->Arg(10000)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_IdleCounterMove_Baseline)->Arg(10)->Arg(10000)->Unit(benchmark::kNanosecond);

}  // namespace
