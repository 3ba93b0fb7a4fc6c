#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AppDescriptor.h"
#include "runtime/Point.h"
#include "platform/DeviceFacts.h"
#include "platform/headless/HeadlessFiles.h"
#include "platform/headless/HeadlessWindowEvents.h"
#include "platform/headless/MemoryClipboard.h"
#include "platform/headless/RecordingAnalyticsSdk.h"
#include "platform/headless/RecordingBrowser.h"
#include "platform/headless/RecordingExtensions.h"
#include "platform/headless/RecordingHttpClient.h"
#include "platform/headless/RecordingPushService.h"
#include "platform/headless/RecordingShareSheet.h"
#include "platform/headless/RecordingSound.h"
#include "platform/headless/RecordingTracking.h"
#include "platform/headless/RecordingWebView.h"
#include "platform/PageCardWebView.h"
#include "runtime/Clock.h"
#include "platform/desktop/CurlHttpClient.h"
#include "shell/App.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace rt {
class DisplayObject;
class Runtime;
}

namespace mofu {
class Main;
class SceneController;
}

namespace mofu::test {

// Boots the real game headless: a fresh temporary storage folder, an install folder that shows the
// source tree's textfile/ and assets/, the virtual clock and the recording platform. restart() ends the
// run and starts a new one on the same storage, as a second launch of the app would.
class GameHarness {
public:
    struct Options {
        // The device to pose as (the headless desktop when unset).
        std::optional<plat::DeviceIdentity> identity;
        plat::AppDescriptor descriptor;
        plat::Settings settings;
        // Wall clock of the first run's start, ms since the epoch.
        double startEpochMs = 1735657200000.0;
        // Boot in the constructor.
        bool boot = true;
        // The folder whose textfile/ the game reads, the source tree's when empty (tuning runs).
        std::string dataFolder;
        // Real HTTP(S) through curl to a loopback server in place of the recording client: the server's
        // host becomes the app's server and its certificate is trusted.
        struct RealHttp {
            std::string serverHost;
            std::string caFile;
            std::size_t maxReplyBytes = 16u << 20;
        };
        std::optional<RealHttp> realHttp;
        // Whether the share sheet reports itself supported; by default only when posing as a phone.
        std::optional<bool> shareSheetSupported;
        // Whether push and the analytics SDK report themselves supported; by default only on a phone.
        std::optional<bool> pushSupported;
        std::optional<bool> analyticsSdkSupported;
        // Extensions whose context cannot be created (their native half is missing).
        std::vector<std::string> missingExtensions;
        // The tracking status at boot.
        std::string trackingStatus = plat::Tracking::NOT_DETERMINED;
        // Where the run's own folder (storage and install) is made; the system's temporary folder when empty.
        std::filesystem::path tempParent;
    };

    GameHarness();
    explicit GameHarness(Options options);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Starts the game (the document object and its start-up).
    void boot();
    // Ends the run: the document object, the runtime and every singleton go; the storage stays.
    void shutdown();
    // A new launch on the same storage, `laterMs` of wall clock after the last run's clock.
    void restart(double laterMs = 60000);
    bool running() const { return app_ != nullptr; }

    Main& main();
    SceneController& scenes();
    rt::Runtime& runtime();
    rt::VirtualClock& clock() { return *clock_; }
    LogCapture& log() { return log_; }
    plat::HeadlessWindowEvents& window() { return *window_; }
    plat::RecordingSound& sound() { return *sound_; }
    plat::RecordingHttpClient& http() { return *http_; }
    plat::RecordingBrowser& browser() { return *browser_; }
    // The recording web views; the real-HTTP mode loads pages into page cards instead.
    plat::RecordingWebViews& webViews() { return *webViews_; }
    plat::PageCardWebViews* pageCards() { return pageCards_.get(); }
    plat::RecordingExtensions& extensions() { return *extensions_; }
    plat::RecordingShareSheet& shareSheet() { return *shareSheet_; }
    plat::RecordingTracking& tracking() { return *tracking_; }
    plat::RecordingPushService& push() { return *push_; }
    plat::RecordingAnalyticsSdk& analyticsSdk() { return *analyticsSdk_; }
    // The curl client of the real-HTTP mode (null otherwise).
    plat::CurlHttpClient* curl() { return curl_.get(); }
    // Real-HTTP mode: steps frames, letting the network work between them, until `done` holds or the
    // real time given has passed; false on the time running out.
    bool stepUntil(const std::function<bool()>& done, std::chrono::milliseconds upTo = std::chrono::seconds(5));
    plat::HeadlessFiles& files() { return *files_; }
    const std::string& storageFolder() const { return storage_; }
    App& app() { return *app_; }

    void step(int frames = 1);
    void advance(double ms);
    // Steps until no scene change is under way, the curtain is off the stage and a scene that started
    // on the way has run 4 frames; false when that takes more than maxFrames.
    bool settle(int maxFrames = 400);

    // A system pause of `ms` on the wall clock: the window deactivates, the time passes, it activates.
    void systemPause(double ms);

    // The pointer on an object found by instance names joined with "/" (see Harness::find); tap presses
    // and releases at its centre and lets the 1 ms of the click registry pass.
    std::shared_ptr<rt::DisplayObject> find(std::string_view path) const;
    bool tap(std::string_view path);
    // A finger on a free shape (a walker, a chest) wherever the hit test reaches it (Harness::pointOn);
    // false, with a failure, when nothing of it can be reached.
    bool tap(const rt::DisplayObject& object);
    // Whether a finger at the centre of the control at `path`, where a player aims, lands on it (or on
    // one of its children) rather than on something above it.
    bool reaches(std::string_view path) const;
    // A finger down and up at a stage point, whatever lies there, and the 1 ms of the click registry.
    void tapAt(rt::Point p);
    // The same without the move before it: a mouse clicked where it rests raises no move event.
    void clickAt(rt::Point p);
    // A player waiting for a control below `root` to come up (a popup still opening), then tapping its
    // centre: frames pass (four at least, a finger's move) until a finger there lands on it; false, with
    // a failure, when it never does.
    bool tapWhenReady(const rt::DisplayObjectContainer& root, std::string_view path, int maxFrames = 48);

    // On the title screen: a tap skips the animation, a frame turns the buttons on, then the start
    // button is tapped.
    bool tapTitleStart();

    // The rows of the live save table as the disk holds them.
    std::optional<std::string> storedValue(const std::string& key) const;

private:
    Options options_;
    LogCapture log_;
    TempFolder root_;
    std::string storage_;
    std::string install_;
    std::shared_ptr<plat::HeadlessFiles> files_;
    std::shared_ptr<rt::VirtualClock> clock_;
    std::shared_ptr<plat::HeadlessWindowEvents> window_;
    std::shared_ptr<plat::RecordingSound> sound_;
    std::shared_ptr<plat::RecordingHttpClient> http_;
    std::shared_ptr<plat::RecordingBrowser> browser_;
    std::shared_ptr<plat::RecordingWebViews> webViews_;
    std::shared_ptr<plat::PageCardWebViews> pageCards_;
    std::shared_ptr<plat::RecordingExtensions> extensions_;
    std::shared_ptr<plat::RecordingShareSheet> shareSheet_;
    std::shared_ptr<plat::RecordingTracking> tracking_;
    std::shared_ptr<plat::RecordingPushService> push_;
    std::shared_ptr<plat::RecordingAnalyticsSdk> analyticsSdk_;
    std::shared_ptr<plat::CurlHttpClient> curl_;
    std::shared_ptr<plat::MemoryClipboard> clipboard_;
    std::unique_ptr<App> app_;
    double nextEpochMs_;
};

}  // namespace mofu::test
