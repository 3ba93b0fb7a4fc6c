/*
 * Builds one run of the game and takes it down again. The constructor routes the logs first, then
 * makes the runtime, fills its symbol library, registers a poller for each platform service that
 * needs one, and creates Main last. The destructor goes the other way: Main, the statics, the
 * runtime, and finally the process-wide hooks.
 */
#include "shell/App.h"

#include <filesystem>

#include "kilnkit/core/Log.h"
#include "kilnkit/core/ResetStatics.h"
#include "kilnkit/utility/TimeUtil.h"
#include "platform/Extensions.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/PlatformLog.h"
#include "platform/PushService.h"
#include "platform/ShareSheet.h"
#include "platform/Tracking.h"
#include "platform/WindowEvents.h"
#include "runtime/BitmapData.h"
#include "runtime/Runtime.h"
#include "runtime/SymbolLibrary.h"
#include "runtime/render/DisplayRenderer.h"
#include "shell/Main.h"
#include "shell/PlaceholderBitmaps.h"
#include "shell/TapEffects.h"

namespace mofu {

App::App(std::shared_ptr<AppPlatform> platform, Options options) : platform_(std::move(platform)) {
    // From here on platform_ is never null; only the services inside it need testing.
    if (!platform_) platform_ = std::make_shared<AppPlatform>();
    // The platform layer's lines go through the game's console like every other line.
    previousPlatformLog_ = plat::setLogSink([](plat::LogLevel level, std::string_view source, std::string_view text) {
        switch (level) {
            case plat::LogLevel::Info: Log::logInfo(source, text); break;
            case plat::LogLevel::Warning: Log::logWarning(source, text); break;
            case plat::LogLevel::Error: Log::logError(source, text); break;
        }
    });
    rt::Runtime::Options ro;
    ro.frameRate = options.frameRate;
    ro.clock = std::move(options.clock);
    ro.diagnostics = [](rt::Severity severity, std::string_view source, std::string_view text) {
        if (severity == rt::Severity::Error) Log::logError(source, text);
        else Log::logWarning(source, text);
    };
    runtime_ = std::make_unique<rt::Runtime>(std::move(ro));
    // BitmapData.draw of a display object paints the same in every build, headless or in a window.
    rt::DisplayRenderer::installDrawHook();

    // An explicit folder wins over the install folder. With neither a folder nor a file service
    // the path stays empty and loading is skipped.
    std::string library = platform_->libraryFolder;
    if (library.empty() && platform_->files)
        library = (std::filesystem::path(platform_->files->installFolder()) / "assets" / "library").string();
    std::error_code ec;
    // The error_code overload reports a missing or unreadable folder as false instead of throwing
    // out of the constructor.
    if (!library.empty() && std::filesystem::is_directory(library, ec)) {
        try {
            runtime_->library().loadDirectory(library);
        } catch (const std::exception& e) {
            Log::logError("App", std::string("App() @ シンボルライブラリを読めません: ") + e.what());
        }
    }

    PlaceholderBitmaps::install(runtime_->library());
    // Must run before options.game is moved into Main below.
    if (options.game.registerClasses) options.game.registerClasses(runtime_->library());

    // The clock captures a raw pointer, so it must not be read once runtime_ is gone.
    rt::Runtime* r = runtime_.get();
    TimeUtil::setClock([r] { return r->epochMs(); });
    // Each poller holds its own share of its service, which therefore lives at least as long as
    // the poller.
    if (auto http = platform_->http) runtime_->addPoller({}, [http] { http->poll(); });
    if (auto ext = platform_->extensions) runtime_->addPoller({}, [ext] { ext->poll(); });
    if (auto sheet = platform_->shareSheet) runtime_->addPoller({}, [sheet] { sheet->poll(); });
    if (auto tracking = platform_->tracking) runtime_->addPoller({}, [tracking] { tracking->poll(); });
    if (auto push = platform_->push) runtime_->addPoller({}, [push] { push->poll(); });

    main_ = Main::create(platform_, std::move(options.game));
    runtime_->flushScripts();
}

App::~App() {
    // Main goes first, while the runtime and the statics it may use during teardown still exist.
    if (main_) {
        main_->removeFromParent();
        main_.reset();
    }
    resetAllStatics();
    runtime_.reset();
    rt::setDrawHook(nullptr);
    // Hands log output back to the sink that was active before this App.
    plat::setLogSink(std::move(previousPlatformLog_));
}

std::optional<int> App::exitCode() const {
    return platform_->windowEvents ? platform_->windowEvents->exitCode() : std::nullopt;
}

}  // namespace mofu
