#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/headless/RecordingSound.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "savedata/BaseSharedObject.h"
#include "shell/Main.h"
#include "shell/MyClickManager.h"
#include "shell/SoundMaster.h"
#include "savedata/ProStoreAdapter.h"
#include "state/Pro.h"
#include "state/Tables.h"
#include "support/LogCapture.h"

namespace mofu::test {

// The save store's map in memory, counting flushes.
struct MemoryStore : BaseSharedObject {
    int flushes = 0;
    bool flush() override {
        ++flushes;
        return true;
    }
};

// A fresh runtime on a virtual clock, a bare document object on the stage registered as the instance,
// the in-memory store and the click registry; the recording sound output runs on the runtime's clock.
struct ShellFixture : ::testing::Test {
    rt::Runtime runtime;
    std::shared_ptr<plat::RecordingSound> sound =
        std::make_shared<plat::RecordingSound>([] { return rt::Runtime::get().clock().elapsedMs(); });
    std::shared_ptr<Main> main = std::make_shared<Main>();
    std::shared_ptr<MemoryStore> store = std::make_shared<MemoryStore>();
    std::filesystem::path dataDir;

    ShellFixture() {
        Main::setInstanceForTest(main);
        main->so = store;
        main->myClickManager = std::make_shared<MyClickManager>(0);
        runtime.stage().addChild(main);
    }
    ~ShellFixture() override {
        SoundDG::reset();
        Main::setInstanceForTest(nullptr);
        if (!dataDir.empty()) std::filesystem::remove_all(dataDir);
    }

    MyClickManager& clicks() { return *main->myClickManager; }

    // The game state over the shared store, reading data files that hold only the image keys the tests
    // name (every other table empty).
    Pro& makePro(const std::map<int, int>& chickenKeys = {}, const std::map<int, int>& enemyKeys = {}) {
        // Tests run in parallel processes: a folder of its own for each.
        std::string pattern = (std::filesystem::temp_directory_path() / "shellio_XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        dataDir = pattern;
        std::filesystem::create_directories(dataDir / "textfile");
        auto keyTable = [](const std::map<int, int>& keys) {
            std::string text = "番号\t画像キー\n";
            const int last = keys.empty() ? 0 : keys.rbegin()->first;
            for (int i = 1; i <= last; ++i) {
                auto it = keys.find(i);
                text += std::to_string(i) + "\t" + (it == keys.end() ? "0" : std::to_string(it->second)) + "\n";
            }
            return text;
        };
        for (const char* name : Tables::FILE_NAMES) {
            std::ofstream f(dataDir / "textfile" / name);
            const std::string n = name;
            f << (n == "niwatoriData.txt" ? keyTable(chickenKeys) : n == "enemyData.txt" ? keyTable(enemyKeys) : "番号\n");
        }
        ProEnv env;
        env.store = makeProSaveStore(store);
        env.nowMs = [] { return rt::Runtime::get().epochMs(); };
        env.installFolder = dataDir.string();
        main->pro = std::make_shared<Pro>(env);
        return *main->pro;
    }
    void setTutoStop(bool tutoStopFlg, bool tutoStopKyoukaFlg) {
        main->pro->tutoStopFlg = tutoStopFlg;
        main->pro->tutoStopKyoukaFlg = tutoStopKyoukaFlg;
    }

    SoundMaster& makeSound() {
        main->soundMaster = std::make_shared<SoundMaster>(main.get(), false, sound);
        SoundDG::regist();
        main->soundMaster->muteSet();
        main->soundMaster->initMasterVolume();
        return *main->soundMaster;
    }

    // A sprite with a filled box at (x, y) of w x h in its parent.
    static std::shared_ptr<rt::MovieClip> box(double x, double y, double w, double h, std::string name = {}) {
        auto clip = std::make_shared<rt::MovieClip>();
        clip->graphics().beginFill(0x336699);
        clip->graphics().drawRect(0, 0, w, h);
        clip->graphics().endFill();
        clip->setPosition(x, y);
        clip->setName(std::move(name));
        return clip;
    }

    void press(double x, double y) { runtime.pointer().down({x, y}); }
    void release(double x, double y) { runtime.pointer().up({x, y}); }
    void moveTo(double x, double y) { runtime.pointer().move({x, y}); }
    void tap(double x, double y) {
        press(x, y);
        release(x, y);
    }
    void wait(double ms) { runtime.advance(ms); }
    double now() const { return rt::Runtime::get().clock().elapsedMs(); }
};

}  // namespace mofu::test
