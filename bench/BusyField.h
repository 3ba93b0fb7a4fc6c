#pragma once
// The battle field at its busiest, for the benchmarks: the real field of a story town with a wave and
// every enemy slot filled, and up to 100 chickens marching and hitting.
#include <memory>
#include <string>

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
#include "shell/GameContext.h"
#include "shell/Main.h"
#include "shell/PlaceholderBitmaps.h"
#include "state/MemorySaveStore.h"
#include "state/Pro.h"
#include "state/Tables.h"

namespace mofu::bench {

struct BusyField {
    rt::Runtime runtime;
    std::shared_ptr<Main> main = std::make_shared<Main>();
    std::shared_ptr<Pro> pro;
    std::shared_ptr<FieldMC> field;

    explicit BusyField(int chickens = Pro::NIWARTOEI_MAX) {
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
        for (int i = 0; i < chickens; ++i) field->niwatoriCreate();
        for (const auto& n : field->niwatoriVec)
            if (n) n->hp = 1e300;
        for (int i = 0; i < 200; ++i) field->play_loop();  // all landed, marching and hitting
    }
    ~BusyField() { Main::setInstanceForTest(nullptr); }
};

}  // namespace mofu::bench
