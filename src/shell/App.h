#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/AppDescriptor.h"
#include "platform/PlatformLog.h"
#include "platform/Settings.h"
#include "shell/GameSetup.h"

namespace plat {
class Browser;
class Clipboard;
class Extensions;
class Files;
class HttpClient;
class AnalyticsSdk;
class NativeWindowEvents;
class PushService;
class ShareSheet;
class SoundOutput;
class Tracking;
class WebViews;
}

namespace rt {
class Clock;
class Runtime;
}

namespace mofu {

class Main;
class StorageMessagePresenter;

// The platform services of one process, handed to the document object: the desktop's real ones or a
// test's recording ones.
struct AppPlatform {
    plat::Settings settings;
    plat::AppDescriptor descriptor;
    std::shared_ptr<plat::NativeWindowEvents> windowEvents;
    std::shared_ptr<plat::SoundOutput> sound;
    std::shared_ptr<plat::HttpClient> http;
    std::shared_ptr<plat::Clipboard> clipboard;
    std::shared_ptr<plat::Browser> browser;
    // The web views of the own-company pages: the desktop's page cards or a test's recording ones.
    std::shared_ptr<plat::WebViews> webViews;
    std::shared_ptr<plat::Files> files;
    // The native halves of the phone extensions (none on the desktop) and the share sheet.
    std::shared_ptr<plat::Extensions> extensions;
    std::shared_ptr<plat::ShareSheet> shareSheet;
    // Tracking authorisation, push notifications and the analytics SDK: none on the desktop.
    std::shared_ptr<plat::Tracking> tracking;
    std::shared_ptr<plat::PushService> push;
    std::shared_ptr<plat::AnalyticsSdk> analyticsSdk;
    // The save store's full-screen message; none: the store only logs.
    std::shared_ptr<StorageMessagePresenter> storagePresenter;
    // Where assets/library/ is read from; empty: the install folder.
    std::string libraryFolder;
};

// One run of the game: the runtime on its clock, the process-wide settings of the game pointed at it,
// and the document object. Destroying it ends the run and resets every singleton, so the next App (a
// test's next case) starts as a fresh process would.
class App {
public:
    struct Options {
        // The runtime's clock; a virtual clock when not given.
        std::shared_ptr<rt::Clock> clock;
        double frameRate = 24;
        // The game's scenes and symbol classes.
        GameSetup game;
    };

    App(std::shared_ptr<AppPlatform> platform, Options options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    rt::Runtime& runtime() { return *runtime_; }
    const std::shared_ptr<Main>& main() const { return main_; }
    AppPlatform& platform() { return *platform_; }

    // The exit code the game asked for, if it asked to quit.
    std::optional<int> exitCode() const;

private:
    std::shared_ptr<AppPlatform> platform_;
    std::unique_ptr<rt::Runtime> runtime_;
    std::shared_ptr<Main> main_;
    plat::LogSink previousPlatformLog_;
};

}  // namespace mofu
