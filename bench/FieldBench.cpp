// One frame of the battle field at its busiest: 100 chickens marching and hitting, 29 enemies, a town's
// tiles and clouds. Logic only, then the same frame with the runtime's tick, beside the same contact
// work on plain arrays.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Scene/GameClasses.h"
#include "field/BuildMC.h"
#include "field/EnemyMC.h"
#include "field/FieldContext.h"
#include "field/FieldMC.h"
#include "field/NiwatoriMC.h"
#include "field/UnitPowers.h"
#include "kilnkit/utility/Random.h"
#include "runtime/rt.h"
#include "shell/BitmapDataMaster.h"
#include "shell/Main.h"
#include "shell/PlaceholderBitmaps.h"
#include "state/MemorySaveStore.h"
#include "state/Pro.h"
#include "state/Tables.h"

using namespace mofu;

namespace {

struct BusyField {
    rt::Runtime runtime;
    std::shared_ptr<Main> main = std::make_shared<Main>();
    std::shared_ptr<Pro> pro;
    std::shared_ptr<FieldMC> field;

    BusyField() {
        runtime.setDiagnosticSink([](rt::Severity, std::string_view, std::string_view) {});
        runtime.library().loadDirectory(std::string(MOFU_SOURCE_DIR) + "/assets/library");
        PlaceholderBitmaps::install(runtime.library());
        registerGameClasses(runtime.library());
        Main::setInstanceForTest(main);
        ProEnv env;
        env.store = std::make_shared<test::MemorySaveStore>();
        env.nowMs = [] { return 1747828800000.0; };
        pro = std::make_shared<Pro>(env);
        main->pro = pro;
        pro->tutoStat = 999;
        pro->selectFieldKey = 4;  // a story town: no area lifetime, so the frame stays the same
        pro->selectAreaKey = 43;
        pro->fieldStatus[4] = 1;
        for (int k = 1; k <= 24; ++k) {
            pro->getNiwatoriStats[static_cast<size_t>(k)] = 2;
            pro->getNiwatoriLevels[static_cast<size_t>(k)] = 400 + k;
            pro->getNiwatoriRanks[static_cast<size_t>(k)] = 9;
        }
        for (int b = 1; b <= 20; ++b) pro->getBadgeStats2[static_cast<size_t>(b)] = 1;
        pro->selectEnemyHP = 1e300;  // the group never falls

        auto bitmaps = std::make_shared<BitmapDataMaster>(main.get());
        auto p = pro;
        bitmaps->niwatoriImageKey = [p](int no) { return p->dataTables->getNiwatoriDataNiwatoriGazouKey(no); };
        bitmaps->enemyImageKey = [p](int no) { return p->dataTables->getEnemyDataGazouKey(no); };
        auto game = std::make_shared<GameContext>();
        game->pro = pro;
        game->bitmaps = bitmaps;
        const FieldContext c{game, {}, std::make_shared<UnitPowers>(pro)};
        Random::seed(3);
        field = std::make_shared<FieldMC>(c);
        runtime.stage().addChild(field);
        field->play_loop();  // the first wave
        // The rest of the enemy slots filled with standing followers beside the wave.
        auto build = field->buildVec[43];
        for (int i = 1; i <= FieldMC::ENEMY_SLOT_LAST; ++i) {
            if (field->enemyVec[static_cast<size_t>(i)]) continue;
            auto e = std::make_shared<EnemyMC>(c);
            e->SetEnemy(4, 43, 1, false, true, build);
            e->setPosition(120 + (i % 6) * 80, build->y() + 230 + 140 + (i % 3) * 40);
            e->EndCoolBackToujyou();
            e->setAlpha(1);
            field->enemyVec[static_cast<size_t>(i)] = e;
            field->addChild(e);
        }
        for (int i = 0; i < Pro::NIWARTOEI_MAX; ++i) field->niwatoriCreate();
        for (const auto& n : field->niwatoriVec) n->hp = 1e300;
        for (int i = 0; i < 200; ++i) field->play_loop();  // all landed, marching and hitting
    }
    ~BusyField() { Main::setInstanceForTest(nullptr); }
};

}  // namespace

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
