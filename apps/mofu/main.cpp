#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "DesktopLoop.h"
#include "DesktopPlatform.h"
#include "Scene/GameClasses.h"
#include "devtools/Debug.h"
#include "kilnkit/core/Log.h"
#include "platform/CommandLine.h"
#include "platform/Settings.h"
#include "platform/desktop/DesktopWindowEvents.h"
#include "platform/desktop/SdlFontEngine.h"
#include "runtime/Clock.h"
#include "runtime/Fonts.h"
#include "runtime/Runtime.h"
#include "Scene/MainScene.h"
#include "Scene/TitleScene.h"
#include "field/FeverBannerMC.h"
#include "savedata/DataIkouPop.h"
#include "shell/App.h"
#include "shell/Main.h"
#include "shell/SceneController.h"
#include "state/Pro.h"

namespace {

plat::CommandLine commandLine() {
    return plat::CommandLine(
        "mofu", "Starts the game in its window.",
        {{"--frames", "N", "stop after N frames"},
         {"--screenshot", "FILE", "with --frames: keep the last frame as a PNG"},
         {"--transfer-popup", "", "open the transfer popup once the title shows"},
         {"--fever", "", "start the fever banner once the main scene shows"},
         {"--boss-won-popup", "", "open the boss-won popup once the main scene shows"},
         {"--area", "TOWN-AREA", "the title's start leads into that town and area, past the tutorial"},
         {"--probe-gl", "", "print which OpenGL the display has and exit"}});
}

mofu::DesktopLoop::Options loopOptions(const plat::CommandLine& line) {
    mofu::DesktopLoop::Options o;
    if (auto n = line.value("--frames")) o.frames = std::atoi(n->c_str());
    if (auto path = line.value("--screenshot")) o.screenshotPath = *path;
    return o;
}

// For checks of the transfer popup's code fields: play opens the popup only while a transfer is under
// way, so this opens it on its top panel once the first scene has started.
void openTransferPopupAtFirstScene(mofu::App& app) {
    std::weak_ptr<mofu::Main> main = app.main();
    app.runtime().addPoller({}, [main, done = false]() mutable {
        auto m = main.lock();
        if (done || !m || !m->sceneController || !m->sceneController->is_start || m->sceneController->isChanging())
            return;
        done = true;
        mofu::DataIkouPop::show();
    });
}

// For checks of the fever banners: nothing in play invites to the fever yet, so this starts its banner
// once a main scene is showing.
void startFeverAtFirstMainScene(mofu::App& app) {
    std::weak_ptr<mofu::Main> main = app.main();
    app.runtime().addPoller({}, [main, done = false]() mutable {
        auto m = main.lock();
        if (done || !m || !m->pro || !m->sceneController || m->sceneController->isChanging()) return;
        auto scene = std::dynamic_pointer_cast<mofu::MainScene>(m->sceneController->targetScene);
        if (!scene || !scene->fever_start) return;
        done = true;
        m->pro->kanemochiFlg = true;
        m->pro->kanemochiOpenFlg = true;
        scene->fever_start->start();
    });
}

// For checks of the boss-won popup (its memory, its rectangle ad), which play opens only after a town's boss
// falls: this opens it over the first main scene once the scene is past its start.
void openBossWonPopupAtFirstMainScene(mofu::App& app) {
    std::weak_ptr<mofu::Main> main = app.main();
    app.runtime().addPoller({}, [main, done = false]() mutable {
        auto m = main.lock();
        if (done || !m || !m->sceneController || m->sceneController->isChanging()) return;
        auto scene = std::dynamic_pointer_cast<mofu::MainScene>(m->sceneController->targetScene);
        if (!scene || !scene->fever_start) return;
        done = true;
        scene->openBossWinPop(1, 101);
    });
}

// For measuring and checking a given area (`--area 10-80`: town 10, area 80): a game past its tutorial
// whose start on the title leads there.
void startInArea(mofu::App& app, const char* townArea) {
    int town = 0, area = 0;
    if (std::sscanf(townArea, "%d-%d", &town, &area) != 2 || town < 1 || area < 1) {
        mofu::Log::logWarning("Main", std::string("main() @ --area は 町-エリア の形で: ") + townArea);
        return;
    }
    std::weak_ptr<mofu::Main> main = app.main();
    app.runtime().addPoller({}, [main, town, area, done = false]() mutable {
        auto m = main.lock();
        if (done || !m || !m->pro || !m->sceneController) return;
        done = bool(std::dynamic_pointer_cast<mofu::MainScene>(m->sceneController->targetScene));
        // The title may load the game state again (once its files are in): set it for as long as it shows.
        mofu::Pro& p = *m->pro;
        if (!std::dynamic_pointer_cast<mofu::TitleScene>(m->sceneController->targetScene) ||
            (p.tutoStat == 5 && p.selectFieldKey == town && p.selectAreaKey == area))
            return;
        p.tutoStat = 5;
        p.badgeTutoStat = 1;
        p.selectFieldKey = town;
        p.selectAreaKey = area;
        p.dataSave();
    });
}

}  // namespace

int main(int argc, char** argv) {
    plat::CommandLine line = commandLine();
    if (const auto status = line.parseOrExit(argc, argv)) return *status;
    if (line.has("--probe-gl")) {
        std::printf("%s\n", plat::probeGlRenderer().c_str());
        return 0;
    }
    const auto options = loopOptions(line);
    // Rasters are large, short-lived blocks: serve them from their own mappings, so that memory goes
    // back as they do rather than staying in a grown heap.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    rt::setFontEngine(std::make_shared<plat::SdlFontEngine>());
    // The window first: it is on screen while the platform and the game are built.
    mofu::DesktopLoop loop;
    if (!loop.ok()) {
        mofu::Log::logError("Main", "main() @ ウィンドウを開けません: " + loop.error());
        return 1;
    }

    const plat::Settings settings = plat::Settings::load();
    mofu::Log::logInfo("Main", "main() @ " + settings.describe());
    auto platform = mofu::makeDesktopPlatform(settings);
    auto windowEvents = std::dynamic_pointer_cast<plat::DesktopWindowEvents>(platform->windowEvents);

    mofu::App::Options o;
    o.clock = std::make_shared<rt::RealClock>();
    o.game = mofu::gameSetup();
    o.game.developerTools = &mofu::Debug::useBalanceDebugger;
    mofu::App app(platform, o);
    if (line.has("--transfer-popup")) openTransferPopupAtFirstScene(app);
    if (line.has("--fever")) startFeverAtFirstMainScene(app);
    if (line.has("--boss-won-popup")) openBossWonPopupAtFirstMainScene(app);
    if (auto area = line.value("--area")) startInArea(app, area->c_str());
    auto loopOptions = options;
    loopOptions.clipboard = platform->clipboard;
    const int code = loop.run(app.runtime(), windowEvents.get(), loopOptions);
    // A start-up that could not run the game (its message was on screen) ends as a failure.
    if (app.main() && app.main()->startUpError()) return 1;
    return code;
}
