#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Scene/MainScene.h"
#include "Scene/TitleScene.h"
#include "common/BaseSharedObject.h"
#include "platform/headless/RecordingSound.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "savedata/ProStoreAdapter.h"
#include "ads/AdManager.h"
#include "ads/InterAdMC.h"
#include "shell/BaseLoading.h"
#include "shell/IFScene.h"
#include "shell/Main.h"
#include "shell/MyClickManager.h"
#include "shell/SceneController.h"
#include "shell/SoundMaster.h"
#include "state/Pro.h"
#include "state/Tables.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"
#include "support/SceneSpy.h"
#include "support/TempFolder.h"

namespace mofu::test {

// The lines one log name wrote, without the bracket.
inline std::vector<std::string> linesOf(const LogCapture& log, const std::string& name) {
    const std::string prefix = "[" + name + "] ";
    std::vector<std::string> out;
    for (const auto& l : log.lines())
        if (l.rfind(prefix, 0) == 0) out.push_back(l.substr(prefix.size()));
    return out;
}

template <class T>
std::vector<std::shared_ptr<T>> childrenOf(const rt::DisplayObjectContainer& parent) {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& c : parent.children())
        if (auto t = std::dynamic_pointer_cast<T>(c)) out.push_back(t);
    return out;
}

struct ShellTest : ::testing::Test {
    GameHarness h;
    ShellTest() = default;
    explicit ShellTest(GameHarness::Options options) : h(std::move(options)) {}

    using SpiedTitle = SceneSpy<TitleScene>;
    using SpiedMain = SceneSpy<MainScene>;
    std::shared_ptr<SpiedTitle> title() { return std::dynamic_pointer_cast<SpiedTitle>(h.scenes().targetScene); }
    std::shared_ptr<SpiedMain> mainScene() { return std::dynamic_pointer_cast<SpiedMain>(h.scenes().targetScene); }

    // From the title screen into the main scene, settled.
    std::shared_ptr<SpiedMain> enterMainScene() {
        EXPECT_TRUE(h.settle());
        EXPECT_TRUE(h.tapTitleStart());
        EXPECT_TRUE(h.settle());
        auto m = mainScene();
        EXPECT_TRUE(m);
        return m;
    }

    // Steps until the simulation has loaded the rectangle ad the overlay shows.
    bool waitRectanReady(int maxFrames = 100) {
        for (int i = 0; i < maxFrames && !h.main().adManager->isReadyInterAdRectan(); ++i) h.step();
        return h.main().adManager->isReadyInterAdRectan();
    }
    // The player closes the overlay with its button.
    bool closeOverlay() {
        auto mc = h.main().adManager->interAdMC();
        return mc && mc->closeButton() && h.tap(*mc->closeButton());
    }

    // Ticks until the change under way has started its scene; the number of ticks it took.
    int ticksToStart(int limit = 400) {
        for (int n = 1; n <= limit; ++n) {
            h.step();
            if (h.scenes().is_start) return n;
        }
        return -1;
    }
};

// The ad server names no interstitial, so an in-scene interstitial can only be the static overlay.
struct ShellWithoutInterstitialVideoTest : ShellTest {
    static GameHarness::Options options() {
        GameHarness::Options o;
        o.settings.adUnitIds = "max_re_and=sim-rewarded&max_ban_and=sim-banner&max_rec_and=sim-mrec";
        return o;
    }
    ShellWithoutInterstitialVideoTest() : ShellTest(options()) {}
};

// ---- the parts of the shell on their own: no game booted

// A scene whose steps do nothing: a place for clips that the scene manager treats as a scene's.
struct IdleScene : rt::MovieClip, IFScene {
    void _start() override {}
    void play_loop() override {}
    void _remove() override {}
    void _delete() override {}
    void _taiki() override {}
    void _fukki() override {}
    void _chudan() override {}
    void _active() override {}
};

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
    std::optional<TempFolder> dataDir;  // the data files of makePro

    ShellFixture() {
        Main::setInstanceForTest(main);
        main->so = store;
        main->myClickManager = std::make_shared<MyClickManager>(0);
        runtime.stage().addChild(main);
    }
    ~ShellFixture() override {
        SoundDG::reset();
        Main::setInstanceForTest(nullptr);
    }

    MyClickManager& clicks() { return *main->myClickManager; }

    // The game state over the shared store, reading data files that hold only the image keys the tests
    // name (every other table empty).
    Pro& makePro(const std::map<int, int>& chickenKeys = {}, const std::map<int, int>& enemyKeys = {}) {
        const std::filesystem::path& dir = dataDir.emplace("mofu-shell").path();
        std::filesystem::create_directories(dir / "textfile");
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
            std::ofstream f(dir / "textfile" / name);
            const std::string n = name;
            f << (n == "niwatoriData.txt" ? keyTable(chickenKeys) : n == "enemyData.txt" ? keyTable(enemyKeys) : "番号\n");
        }
        ProEnv env;
        env.store = makeProSaveStore(store);
        env.nowMs = [] { return rt::Runtime::get().epochMs(); };
        env.installFolder = dir.string();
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
