#include <malloc.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
#include "state/Tables.h"
#include "state/TextManager.h"

namespace {

// Where --area plays: a save of its own, so that measuring an area never rewrites the player's.
constexpr const char* AREA_STORAGE = "area-check";

struct TownArea {
    int town = 0, area = 0;
};

// "10-80": town 10, area 80 (each from 1).
std::optional<TownArea> readTownArea(const std::string& text) {
    const auto dash = text.find('-');
    if (dash == std::string::npos) return std::nullopt;
    const auto town = plat::CommandLine::parseWhole(std::string_view(text).substr(0, dash));
    const auto area = plat::CommandLine::parseWhole(std::string_view(text).substr(dash + 1));
    if (!town || !area || *town < 1 || *area < 1 || *town > INT_MAX || *area > INT_MAX) return std::nullopt;
    return TownArea{int(*town), int(*area)};
}

plat::CommandLine commandLine() {
    using plat::CommandLine;
    return CommandLine(
        "mofu", "Starts the game in its window.",
        {{"--frames", "N", "stop after N frames", CommandLine::wholeNumber(1, INT_MAX)},
         {"--screenshot", "FILE", "with --frames: keep the last frame as a PNG"},
         {"--transfer-popup", "", "open the transfer popup once the title shows"},
         {"--fever", "", "start the fever banner once the main scene shows"},
         {"--boss-won-popup", "", "open the boss-won popup once the main scene shows"},
         {"--area", "TOWN-AREA",
          std::string("the title's start leads into that town and area, past the tutorial, on a save of its "
                      "own (the storage folder's ") + AREA_STORAGE + "/)",
          [](const std::string& v) { return readTownArea(v) ? "" : "a town and an area, each from 1 (10-80)"; }},
         {"--probe-gl", "", "print which OpenGL the display has and exit"}});
}

// The areas of each town a game can be in, as the master data has them (index 0 is town 1); empty when it
// cannot be read.
std::vector<int> areasPerTown(const std::filesystem::path& installDir) {
    auto texts = std::make_shared<mofu::TextManager>(installDir.string());
    texts->addFile(mofu::Tables::FILE_NAMES[mofu::Tables::MAP]);
    mofu::Tables tables(texts);
    std::vector<int> areas;
    for (int town = 1; town < tables.rowCount(mofu::Tables::MAP) && town <= mofu::Pro::FIELD_MAX; ++town)
        areas.push_back(tables.getMapDataAreaNum(town));
    return areas;
}

// What --area names must be a town and one of its areas; the refusal says which there are.
std::optional<std::string> unknownArea(const TownArea& where, const std::vector<int>& areas) {
    if (areas.empty()) return "a town and area of the master data, which could not be read";
    if (where.town > int(areas.size())) return "a town from 1 to " + std::to_string(areas.size());
    if (const int last = areas[std::size_t(where.town - 1)]; where.area > last)
        return "an area of town " + std::to_string(where.town) + ", from 1 to " + std::to_string(last);
    return std::nullopt;
}

mofu::DesktopLoop::Options loopOptions(const plat::CommandLine& line) {
    mofu::DesktopLoop::Options o;
    if (auto n = line.whole("--frames")) o.frames = int(*n);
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
void startInArea(mofu::App& app, TownArea where) {
    std::weak_ptr<mofu::Main> main = app.main();
    app.runtime().addPoller({}, [main, town = where.town, area = where.area, done = false]() mutable {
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
    // Before anything that may start a program (the window's system libraries included): reading the
    // settings takes the secrets out of the environment.
    plat::Settings settings = plat::Settings::loadFromProcess();
    std::optional<TownArea> area;
    if (auto text = line.value("--area")) {
        area = readTownArea(*text);  // its form was checked with the command line
        if (auto takes = unknownArea(*area, areasPerTown(settings.installDir))) return line.refuse("--area", *takes);
        settings.storageDir /= AREA_STORAGE;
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
    if (area) startInArea(app, *area);
    auto loopOptions = options;
    loopOptions.clipboard = platform->clipboard;
    const int code = loop.run(app.runtime(), windowEvents.get(), loopOptions);
    // A start-up that could not run the game (its message was on screen) ends as a failure.
    if (app.main() && app.main()->startUpError()) return 1;
    return code;
}
