/*
 * Runs the whole game inside a test: lays out a temporary storage and install folder, builds an
 * App over recording platform objects, and drives it with frames and pointer events. The folders
 * and the file layer are made once, in the constructor, and outlast a run; boot() makes a new
 * clock, platform and App each time, and shutdown() keeps the clock's reading for the next boot.
 * Taps by name or object resolve to a stage point first, then go through tapAt and clickAt into
 * the runtime. Calls that reach into the app need a booted run, since they dereference app_
 * without asking.
 */
#include "support/GameHarness.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "Scene/GameClasses.h"
#include "devtools/Debug.h"
#include "Scene/MainScene.h"
#include "Scene/TitleScene.h"
#include "platform/Sqlite.h"
#include "runtime/DisplayObject.h"
#include "runtime/Runtime.h"
#include "shell/BaseLoading.h"
#include "shell/Main.h"
#include "shell/SceneController.h"
#include "support/Harness.h"
#include "support/SceneSpy.h"

namespace mofu::test {
namespace fs = std::filesystem;

namespace {

// The game with its title and main scenes recording their lifecycle (SceneSpy).
GameSetup spiedGame() {
    GameSetup game = gameSetup();
    // Chooses by class name: the two known scenes are replaced by their recording variants, and a
    // scene of another name comes back unchanged.
    auto spied = [](const SceneClass& c) {
        if (c.name == TitleScene::CLASS_NAME) return spiedSceneClass<TitleScene>();
        if (c.name == MainScene::CLASS_NAME) return spiedSceneClass<MainScene>();
        return c;
    };
    game.developerTools = &Debug::useBalanceDebugger;
    game.titleScene = spied(game.titleScene);
    // titleScene is a field of its own beside the list, so it is wrapped separately above; this
    // loop alone would leave it unrecorded.
    for (auto& c : game.scenes) c = spied(c);
    return game;
}

}  // namespace

GameHarness::GameHarness() : GameHarness(Options{}) {}

// Members are initialised in the order the class declares them. options_ comes before root_ and
// nextEpochMs_, which is why both read from it and not from the parameter, already moved from by
// then. Declaring options_ later would break this.
GameHarness::GameHarness(Options options)
    : options_(std::move(options)), root_("mofu-game", options_.tempParent), nextEpochMs_(options_.startEpochMs) {
    storage_ = (root_ / "storage").string();
    install_ = (root_ / "install").string();
    fs::create_directories(storage_);
    fs::create_directories(install_);
    // The packaged files are the source tree's; the install folder is our own, so the master database
    // the desktop build creates there stays out of the tree.
    const fs::path source = MOFU_SOURCE_DIR;
    for (const char* dir : {"textfile", "assets"}) {
        // dataFolder replaces textfile/ alone; assets/ comes from the source tree either way. With
        // dataFolder "tune", the links lead to <current folder>/tune/textfile and <source>/assets.
        const bool ownData = std::string(dir) == "textfile" && !options_.dataFolder.empty();
        // A link to a relative path would be read from the install folder: the folder is made absolute first.
        const fs::path from = fs::absolute((ownData ? fs::path(options_.dataFolder) : source) / dir);
        std::error_code ec;
        // A source folder that does not exist gets no link, and the error_code form reports a
        // failed link through ec instead of throwing.
        if (fs::exists(from)) fs::create_directory_symlink(from, fs::path(install_) / dir, ec);
    }
    files_ = std::make_shared<plat::HeadlessFiles>(storage_, install_);
    // Has to come before boot(), which asks for the identity in force when it picks the defaults
    // for push and analytics.
    if (options_.identity) plat::setDeviceIdentity(*options_.identity);
    if (options_.boot) boot();
}

GameHarness::~GameHarness() {
    // The app goes first, while the identity and the file layer it ran with are still in place.
    // The identity is set outside this object, so it is put back for the next harness.
    shutdown();
    plat::resetDeviceIdentity();
    files_.reset();
}

void GameHarness::boot() {
    // Booting a running game does nothing, so the clock and the recordings of the current run are
    // kept.
    if (app_) return;
    clock_ = std::make_shared<rt::VirtualClock>(nextEpochMs_);
    window_ = std::make_shared<plat::HeadlessWindowEvents>();
    // The sound recorder stamps its entries through this callback. It holds the clock weakly, so
    // it does not prolong the clock's life, and it answers 0 once the clock is gone.
    std::weak_ptr<rt::VirtualClock> clock = clock_;
    sound_ = std::make_shared<plat::RecordingSound>([clock] {
        auto c = clock.lock();
        return c ? c->elapsedMs() : 0.0;
    });
    http_ = std::make_shared<plat::RecordingHttpClient>();
    browser_ = std::make_shared<plat::RecordingBrowser>();
    webViews_ = std::make_shared<plat::RecordingWebViews>();
    clipboard_ = std::make_shared<plat::MemoryClipboard>();
    extensions_ = std::make_shared<plat::RecordingExtensions>();
    // Marked before the App is built, so that an extension requested during start-up already
    // fails.
    for (const auto& id : options_.missingExtensions) extensions_->failCreation(id);
    const bool phone = options_.identity && options_.identity->kind != plat::PlatformKind::Desktop;
    // A value given in the options wins over the default by device, here and for push and
    // analytics below: with shareSheetSupported set to false, a phone has no share sheet.
    shareSheet_ = std::make_shared<plat::RecordingShareSheet>(options_.shareSheetSupported.value_or(phone));
    // A relaunch as a phone (relaunchAs) poses through the identity in force.
    const bool phoneNow = plat::deviceIdentity().kind != plat::PlatformKind::Desktop;
    tracking_ = std::make_shared<plat::RecordingTracking>(options_.trackingStatus);
    push_ = std::make_shared<plat::RecordingPushService>(options_.pushSupported.value_or(phoneNow));
    analyticsSdk_ = std::make_shared<plat::RecordingAnalyticsSdk>(options_.analyticsSdkSupported.value_or(phoneNow));
    curl_.reset();
    if (options_.realHttp) {
        plat::CurlHttpClient::Options co;
        co.caFile = options_.realHttp->caFile;
        co.maxReplyBytes = options_.realHttp->maxReplyBytes;
        curl_ = std::make_shared<plat::CurlHttpClient>(co);
    }

    auto platform = std::make_shared<AppPlatform>();
    platform->settings = options_.settings;
    // The two folders are the harness's own and overwrite whatever the caller's settings held.
    platform->settings.storageDir = storage_;
    platform->settings.installDir = install_;
    platform->descriptor = options_.descriptor;
    platform->windowEvents = window_;
    platform->sound = sound_;
    // http_ exists in both modes, so http() stays valid, but with real HTTP the app is handed
    // curl_ and the recorder gets no requests from it.
    platform->http = curl_ ? std::static_pointer_cast<plat::HttpClient>(curl_) : http_;
    // Must follow the copy of options_.settings above, which would otherwise overwrite the host.
    if (options_.realHttp) platform->settings.serverHost = options_.realHttp->serverHost;
    platform->extensions = extensions_;
    platform->shareSheet = shareSheet_;
    platform->tracking = tracking_;
    platform->push = push_;
    platform->analyticsSdk = analyticsSdk_;
    platform->clipboard = clipboard_;
    platform->browser = browser_;
    // The page cards share the app's curl client. Without one the pointer is cleared, and the
    // recording web views are used.
    pageCards_ = curl_ ? std::make_shared<plat::PageCardWebViews>(curl_) : nullptr;
    platform->webViews = pageCards_ ? std::static_pointer_cast<plat::WebViews>(pageCards_) : webViews_;
    platform->files = files_;

    App::Options o;
    o.clock = clock_;
    o.game = spiedGame();
    app_ = std::make_unique<App>(std::move(platform), std::move(o));
}

void GameHarness::shutdown() {
    if (!app_) return;
    // Read before the next boot() replaces the clock, so that wall time carries on from where this
    // run stopped.
    nextEpochMs_ = clock_->epochMs();
    app_.reset();
}

void GameHarness::restart(double laterMs) {
    shutdown();
    // With the last clock at 1000000 and laterMs 60000, the new run starts at 1060000. The sum is
    // the same after an earlier shutdown(), which left its reading in nextEpochMs_.
    nextEpochMs_ += laterMs;
    boot();
}

Main& GameHarness::main() { return *app_->main(); }
SceneController& GameHarness::scenes() { return *app_->main()->sceneController; }
rt::Runtime& GameHarness::runtime() { return app_->runtime(); }

void GameHarness::step(int frames) { app_->runtime().step(frames); }
void GameHarness::advance(double ms) { app_->runtime().advance(ms); }

bool GameHarness::settle(int maxFrames) {
    // A scene started with no curtain to open after it (the first one) is given the frames a curtain
    // would have taken, so that its buttons are past their guard against a press at once.
    constexpr int kAfterStart = 4;
    // Starts at the full count, so a game already at rest returns true without stepping a frame.
    int sinceStart = kAfterStart;
    for (int i = 0; i < maxFrames; ++i) {
        if (!app_ || !app_->main()->sceneController) return false;  // the game did not start (no master data)
        auto& sc = scenes();
        if (!sc.isChanging() && !sc.isShowingInterNow() && !sc.loading->isShown() && sinceStart >= kAfterStart) return true;
        // Taken before the step, to notice is_start turning from false to true during it. That
        // frame sets the count to 0, and four more frames bring it to 4, when the check above can
        // pass.
        const bool started = sc.is_start;
        step();
        sinceStart = !started && scenes().is_start ? 0 : sinceStart + 1;
    }
    return false;
}

bool GameHarness::stepUntil(const std::function<bool()>& done, std::chrono::milliseconds upTo) {
    // Measured in real time, because the virtual clock moves only when stepped and a network reply
    // does not wait for it. done() is asked before the deadline, so a condition that already holds
    // succeeds even with upTo at 0.
    const auto end = std::chrono::steady_clock::now() + upTo;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        // Gives the transfer up to 5 ms of real time between frames.
        if (curl_) curl_->waitForActivity(std::chrono::milliseconds(5));
        step();
    }
    return true;
}

void GameHarness::systemPause(double ms) {
    window_->fire(plat::WindowEvent::Deactivate);
    advance(ms);
    window_->fire(plat::WindowEvent::Activate);
    // The window events are fired by the test and not from within a step, so the scripts are
    // flushed by hand.
    runtime().flushScripts();
}

std::shared_ptr<rt::DisplayObject> GameHarness::find(std::string_view path) const {
    return Harness::find(app_->runtime().stage(), path);
}

bool GameHarness::tap(std::string_view path) {
    auto o = find(path);
    if (!o) {
        ADD_FAILURE() << "no object at \"" << path << "\"";
        return false;
    }
    // Aims at the centre without asking the hit test: true means that the object exists and the
    // press was sent, not that it landed there. reaches() answers that.
    tapAt(o->getBounds(nullptr).center());
    return true;
}

bool GameHarness::tap(const rt::DisplayObject& object) {
    const auto at = Harness::pointOn(app_->runtime(), object);
    if (!at) {
        ADD_FAILURE() << "\"" << object.name() << "\" cannot be reached by the pointer";
        return false;
    }
    tapAt(*at);
    return true;
}

bool GameHarness::tapWhenReady(const rt::DisplayObjectContainer& root, std::string_view path, int maxFrames) {
    // A finger needs a moment to move to a new control (and a button takes no second press within
    // 100 ms of the last).
    step(4);
    for (int frame = 0; frame <= maxFrames; ++frame) {
        // Looked up again on each frame, since the control may be added or replaced during the
        // wait.
        if (auto o = root.findByPath(path)) {
            const auto at = Harness::pointOn(app_->runtime(), *o);
            // pointOn may answer with another free spot of a half-covered control. Only the centre
            // is accepted here; both points come from the same bounds, so exact comparison works.
            if (at && *at == o->getBounds(nullptr).center()) {
                tapAt(*at);
                return true;
            }
        }
        step();
    }
    ADD_FAILURE() << "\"" << path << "\" never came up under a finger";
    return false;
}

bool GameHarness::reaches(std::string_view path) const {
    auto o = find(path);
    if (!o) return false;
    const auto at = Harness::pointOn(app_->runtime(), *o);
    return at && *at == o->getBounds(nullptr).center();
}

void GameHarness::tapAt(rt::Point p) {
    // The move comes first so that the pointer is already over the target when the press arrives.
    app_->runtime().pointerMove(p);
    clickAt(p);
}

void GameHarness::clickAt(rt::Point p) {
    auto& r = app_->runtime();
    r.pointerDown(p);
    r.pointerUp(p);
    // The click registry calls its handlers 1 ms after their events.
    r.advance(1);
}

bool GameHarness::tapTitleStart() {
    if (!tap("anime_title")) return false;
    step();
    return tap("anime_title/startButton");
}

std::optional<std::string> GameHarness::storedValue(const std::string& key) const {
    // Opens a read-only connection of its own, so the answer comes from the database file and not
    // from the game's memory. A file that cannot be opened and a key without a row both give
    // nullopt.
    auto c = plat::SqliteConnection::open((fs::path(storage_) / "mofuDB.db").string(), plat::OpenMode::ReadOnly);
    if (!c) return std::nullopt;
    std::vector<plat::SqlRow> rows;
    c->query("SELECT value FROM etc_data_mofu WHERE key = ?", {plat::SqlValue(key)}, &rows);
    if (rows.empty()) return std::nullopt;
    return rows.front().text("value");
}

}  // namespace mofu::test
