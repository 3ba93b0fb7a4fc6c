#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "DesktopLoop.h"
#include "DesktopPlatform.h"
#include "Scene/GameClasses.h"
#include "kilnkit/core/Log.h"
#include "platform/Settings.h"
#include "platform/desktop/DesktopWindowEvents.h"
#include "platform/desktop/SdlFontEngine.h"
#include "runtime/Clock.h"
#include "runtime/Fonts.h"
#include "shell/App.h"

namespace {

mofu::DesktopLoop::Options parseOptions(int argc, char** argv) {
    mofu::DesktopLoop::Options o;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0) o.frames = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--screenshot") == 0) o.screenshotPath = argv[++i];
    }
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = parseOptions(argc, argv);
    rt::setFontEngine(std::make_shared<plat::SdlFontEngine>());

    const plat::Settings settings = plat::Settings::load();
    mofu::Log::logInfo("Main", "main() @ " + settings.describe());
    auto platform = mofu::makeDesktopPlatform(settings);
    auto windowEvents = std::dynamic_pointer_cast<plat::DesktopWindowEvents>(platform->windowEvents);

    mofu::App::Options o;
    o.clock = std::make_shared<rt::RealClock>();
    o.game = mofu::gameSetup();
    mofu::App app(platform, o);
    return mofu::DesktopLoop().run(app.runtime(), windowEvents.get(), options);
}
