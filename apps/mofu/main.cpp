#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "DesktopLoop.h"
#include "kilnkit/core/Log.h"
#include "platform/desktop/DesktopWindowEvents.h"
#include "platform/desktop/SdlFontEngine.h"
#include "runtime/Fonts.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/SymbolLibrary.h"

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

    rt::Runtime::Options ro;
    ro.clock = std::make_shared<rt::RealClock>();
    rt::Runtime runtime(ro);
    const std::filesystem::path library = std::filesystem::path(MOFU_SOURCE_DIR) / "assets" / "library";
    if (std::filesystem::is_directory(library)) runtime.library().loadDirectory(library.string());

    // A sample screen of the library, under the title.
    if (auto clip = runtime.library().create("SampleScreen")) runtime.stage().addChild(clip);
    auto windowEvents = std::make_shared<plat::DesktopWindowEvents>();
    return mofu::DesktopLoop().run(runtime, windowEvents.get(), options);
}
