#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "field/FieldMC.h"
#include "platform/headless/RecordingSound.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/SymbolLibrary.h"
#include "Scene/GameClasses.h"
#include "shell/BitmapDataMaster.h"
#include "shell/ButtonManager.h"
#include "shell/GameContext.h"
#include "shell/Main.h"
#include "shell/MyClickManager.h"
#include "shell/PlaceholderBitmaps.h"
#include "shell/SoundMaster.h"
#include "state/ProFixture.h"
#include "state/Tables.h"
#include "state/InstallFolder.h"
#include "story/KaiwaBoxMC.h"
#include "story/KaiwaBoxPop.h"
#include "story/StoryHost.h"
#include "support/LogCapture.h"

namespace mofu::test {

// A scene that records what a dialogue asks of it.
struct FakeStoryHost : StoryHost {
    std::array<int, 11> counters{};
    std::map<StoryControl, bool> controls;
    bool autoSummon = false;
    int coinAnime = 0;
    std::vector<std::string> calls;
    std::function<void()> lastEnd;

    int& storyCounter(StoryCounter which) override { return counters[static_cast<int>(which)]; }
    void showStoryControl(StoryControl which, bool visible) override { controls[which] = visible; }
    void setAutoSummon(bool on) override { autoSummon = on; }
    void setHiyokoCoinAnime(int stat) override { coinAnime = stat; }
    void closeUpgradePanel() override { calls.push_back("closePanel"); }
    void openNaming(std::function<void()> f) override { open("naming", std::move(f)); }
    void openTutorialHelp(int page, std::function<void()> f) override { open("help " + std::to_string(page), std::move(f)); }
    void openCertificate(std::function<void()> f) override { open("certificate", std::move(f)); }
    void changeToTitle() override { calls.push_back("title"); }
    void open(const std::string& what, std::function<void()> f) {
        calls.push_back(what);
        lastEnd = std::move(f);
    }
};

// One row of a scenario fixture.
struct Row {
    int key;
    std::string speaker, body, action, bgm = {}, se = {}, picture = {};
    int left = 0, leftGray = 0, right = 0, rightGray = 0;
};

// The shipped library and data with a scenario of the test's own rows, a bare document object with a
// recording sound output, and the game's services in a context.
struct StoryTest : ::testing::Test {
    LogCapture console;
    rt::Runtime runtime;
    InstallFolder dir{true};
    ProFixture pf;
    std::shared_ptr<plat::RecordingSound> sound =
        std::make_shared<plat::RecordingSound>([] { return rt::Runtime::get().clock().elapsedMs(); });
    std::shared_ptr<Main> main = std::make_shared<Main>();
    std::shared_ptr<Pro> pro;
    std::shared_ptr<GameContext> ctx = std::make_shared<GameContext>();
    std::shared_ptr<FakeStoryHost> host = std::make_shared<FakeStoryHost>();

    StoryTest() {
        runtime.library().loadDirectory(std::string(MOFU_SOURCE_DIR) + "/assets/library");
        PlaceholderBitmaps::install(runtime.library());
        registerGameClasses(runtime.library());
        Main::setInstanceForTest(main);
        main->soundMaster = std::make_shared<SoundMaster>(main.get(), false, sound);
        SoundDG::regist();
        ctx->sound = main->soundMaster;
        ctx->bitmaps = std::make_shared<BitmapDataMaster>(main.get());
        ctx->clicks = std::make_shared<MyClickManager>();
        main->myClickManager = ctx->clicks;
    }
    ~StoryTest() override {
        SoundDG::reset();
        Main::setInstanceForTest(nullptr);
    }

    // The scenario table of these rows (record n on line n + 1, line numbers counted per key).
    void scenario(const std::vector<Row>& rows) {
        std::string text = "No\tシナリオキー\t備考\tシナリオ内行番号\tキャラ名\t本文\t動作\tBGM\tSE\tpicture\t左立ち絵NO\t左グレイ\t右立ち絵NO\t右グレイ\n";
        std::map<int, int> lines;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Row& r = rows[i];
            text += std::to_string(i + 1) + "\t" + std::to_string(r.key) + "\t\t" + std::to_string(++lines[r.key]) + "\t" +
                    r.speaker + "\t" + r.body + "\t" + r.action + "\t" + r.bgm + "\t" + r.se + "\t" + r.picture + "\t" +
                    std::to_string(r.left) + "\t" + std::to_string(r.leftGray) + "\t" + std::to_string(r.right) + "\t" +
                    std::to_string(r.rightGray) + "\n";
        }
        scenarioText(text);
    }
    // The scenario table as written.
    void scenarioText(const std::string& text) {
        dir.write("scenarioData.txt", text);
        pf.folder = dir.path();
        pro = std::shared_ptr<Pro>(pf.make());
        main->pro = pro;
        ctx->pro = pro;
        ctx->tables = pro->dataTables;
        ctx->buttons = std::make_shared<ButtonManager>(ButtonManager::Host{ctx->clicks, pro, main->soundMaster});
        main->buttonManager = ctx->buttons;
        pro->tutoStat = 999;
    }

    std::shared_ptr<KaiwaBoxPop> box;
    std::shared_ptr<FieldMC> field;

    // Starts the dialogue of `key` over the fake scene (and a field unless `withField` is false).
    std::shared_ptr<KaiwaBoxPop> play(int key, std::function<void()> end = nullptr, bool withField = true) {
        box = std::make_shared<KaiwaBoxPop>(ctx);
        runtime.stage().addChild(box);
        if (withField) {
            field = std::make_shared<FieldMC>();
            field->setY(-13861);
        }
        box->startPop(key, host, field, std::move(end));
        return box;
    }
    // One frame as the main scene drives the dialogue.
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            runtime.step();
            if (!box || box->stat == 0) continue;
            box->play_loop();
            if (!box->closing()) {
                if (box->nextButtonFlg == KaiwaBoxPop::BTN_FLG_NEXT) box->tapSyori();
                if (box->buttonFlg == KaiwaBoxPop::BTN_FLG_TEST_SKIP) box->testSkip();
            }
            box->clearFlags();
        }
    }
    // Frames until `done` holds; the count, or -1 after `limit`.
    int framesUntil(const std::function<bool()>& done, int limit = 500) {
        for (int n = 1; n <= limit; ++n) {
            frame();
            if (done()) return n;
        }
        return -1;
    }
    void tap() { box->nextButtonFlg = KaiwaBoxPop::BTN_FLG_NEXT; }
    // Taps and lets the text-advance animation and the end pause run out.
    void next() {
        tap();
        frame(8);
    }
    int played(const std::string& name) const {
        int n = 0;
        for (const auto& s : sound->playedNames()) n += s == name;
        return n;
    }
    // A press and release at the middle of the object, as a finger does.
    void tapOn(const std::shared_ptr<rt::DisplayObject>& o) {
        const rt::Point p = o->getBounds(nullptr).center();
        runtime.pointerMove(p);
        runtime.pointerDown(p);
        runtime.pointerUp(p);
        runtime.advance(1);
    }
    std::string body() const { return box->kaiwaBoxMC->honbunText->text(); }
};

}  // namespace mofu::test
