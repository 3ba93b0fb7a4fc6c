/*
 * Supplies the field tests with a small game that has no main loop. The fixture loads the symbol
 * library, fills in the pictures, creates the game state and sound, and ties them into one
 * context; field() then builds a field for a town and area and puts it on the stage. The field's
 * requests go to a fake scene, whose answers a test sets as plain members and whose record it
 * reads afterwards. Conditions that the field reads while being built have to be set before
 * field() is called.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "field/EnemyMC.h"
#include "field/FieldContext.h"
#include "field/FieldHost.h"
#include "field/FieldMC.h"
#include "field/NiwatoriMC.h"
#include "field/UnitPowers.h"
#include "kilnkit/utility/Random.h"
#include "platform/headless/RecordingSound.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/SymbolLibrary.h"
#include "Scene/GameClasses.h"
#include "shell/BitmapDataMaster.h"
#include "shell/Main.h"
#include "shell/PlaceholderBitmaps.h"
#include "shell/SoundMaster.h"
#include "state/ProFixture.h"
#include "state/Tables.h"
#include "support/LogCapture.h"

namespace mofu::test {

// A scene that records what the field asks of it.
struct FakeHost : FieldHost {
    bool gameSinkou = true;
    bool panelOpen = false;
    bool kekkaOpen = false;
    int seconds = 0;
    // Each entry is a request's short name followed by its arguments, if recorded, in call order.
    // Nothing in the fixture empties the list between steps; a test does that itself.
    std::vector<std::string> calls;

    bool checkGameSinkou() const override { return gameSinkou; }
    bool isKyoukaPanelOpen() const override { return panelOpen; }
    bool isKanemochiKekkaPopOpen() const override { return kekkaOpen; }
    void openKaiwaBoxPop(int key) override { calls.push_back("kaiwa " + std::to_string(key)); }
    void openSkillOpenPop(int s) override { calls.push_back("skillOpen " + std::to_string(s)); }
    // The four close requests for these popups leave no trace, so a test cannot tell from calls
    // whether they were made.
    void closeKyoukaNiwatoriPop() override {}
    void closeBadgeNiwatoriPop() override {}
    void closeRankupKakuninPop() override {}
    void closeKyoukaKaihatusKakuninPop() override {}
    void setSkillButtonOn(int s) override { calls.push_back("skillOn " + std::to_string(s)); }
    void showSkillUi() override {}
    void showHelpButton() override { calls.push_back("help"); }
    void showJissekiButton() override { calls.push_back("jisseki"); }
    int passedTime2() const override { return seconds; }
    void resetPassedTime2() override { seconds = 0; }
    void startFeverFinish() override { calls.push_back("feverFinish"); }
    void closeNews() override { calls.push_back("closeNews"); }
    void openBossWinPop(int gazouNo, int key) override {
        calls.push_back("bossWin " + std::to_string(gazouNo) + " " + std::to_string(key));
    }
    void subEnemyNum(int num) override { calls.push_back("subEnemyNum " + std::to_string(num)); }
    void setMIN_Y(int area) override { calls.push_back("setMIN_Y " + std::to_string(area)); }
    // Only the latest fade is kept; a test that wants its course reads both values after every
    // step.
    void setFadeBlack(bool visible, double alpha) override {
        fadeVisible = visible;
        fadeAlpha = alpha;
    }
    bool fadeVisible = false;
    double fadeAlpha = 0;
    void sendStageClearEvent(int town, bool) override { calls.push_back("clear " + std::to_string(town)); }
    void sendStageStartEvent(int town, bool) override { calls.push_back("start " + std::to_string(town)); }
};

// The shipped data and library, placeholder pictures, a bare document object with a recording sound
// output, and the game state past the tutorial. No game is running: the pieces reach the state, the
// sound and the pictures only through the context they are given.
struct FieldFixture : ::testing::Test {
    LogCapture console;
    // Declared ahead of the pieces that use it, so it is built before them and destroyed after
    // them.
    rt::Runtime runtime;
    ProFixture pf;
    std::shared_ptr<plat::RecordingSound> sound =
        std::make_shared<plat::RecordingSound>([] { return rt::Runtime::get().clock().elapsedMs(); });
    std::shared_ptr<Main> main = std::make_shared<Main>();
    std::shared_ptr<Pro> pro;
    std::shared_ptr<FakeHost> host = std::make_shared<FakeHost>();
    std::shared_ptr<BitmapDataMaster> bitmaps;
    // The game the field works with: the state, the sound and the pictures above.
    GameContextPtr game = std::make_shared<GameContext>();

    FieldFixture() {
        runtime.library().loadDirectory(std::string(MOFU_SOURCE_DIR) + "/assets/library");
        PlaceholderBitmaps::install(runtime.library());
        registerGameClasses(runtime.library());
        // Must come before the context copies the pointer below, or game->sound would stay empty.
        main->soundMaster = std::make_shared<SoundMaster>(main.get(), false, sound);
        SoundDG::regist();
        pro = std::shared_ptr<Pro>(pf.make());
        bitmaps = std::make_shared<BitmapDataMaster>(main.get());
        auto p = pro;
        bitmaps->niwatoriImageKey = [p](int no) { return p->dataTables->getNiwatoriDataNiwatoriGazouKey(no); };
        bitmaps->enemyImageKey = [p](int no) { return p->dataTables->getEnemyDataGazouKey(no); };
        game->pro = pro;
        game->sound = main->soundMaster;
        game->bitmaps = bitmaps;
        pro->tutoStat = 999;
        // A fixed seed makes the random draws repeat from run to run; the destructor undoes it,
        // since the generator outlives the fixture.
        Random::seed(7);
    }
    ~FieldFixture() override {
        Random::reset();
        SoundDG::reset();
    }

    FieldContext context() {
        // Every call makes a new UnitPowers, so pieces built from separate contexts share the
        // state and the scene but not the kept powers.
        return FieldContext{game, host, std::make_shared<UnitPowers>(pro)};
    }
    std::shared_ptr<FieldMC> field(int town = 1, int area = 1) {
        // Town and area come first because the constructor lays the field out from them.
        pro->selectFieldKey = town;
        pro->selectAreaKey = area;
        auto f = std::make_shared<FieldMC>(context());
        runtime.stage().addChild(f);
        return f;
    }
    // Status 2 is a hatched kind, 1 an egg that is won but not hatched.
    void own(int kind, int status = 2) { pro->getNiwatoriStats[static_cast<size_t>(kind)] = status; }
    // Counts exact names since the record was last cleared.
    int played(const std::string& name) const {
        int n = 0;
        for (const auto& s : sound->playedNames()) n += s == name;
        return n;
    }
};

}  // namespace mofu::test
