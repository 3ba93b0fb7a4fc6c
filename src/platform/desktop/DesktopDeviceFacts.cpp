/*
 * Builds the desktop's identity record from uname(), SDL's display queries and the locale
 * variables. A source that gives no answer leaves a fallback value in place.
 */
#include <SDL.h>
#include <sys/utsname.h>

#include <cstdlib>
#include <string>

#include "platform/DeviceFacts.h"

namespace plat {

namespace {

std::string languageFromEnvironment() {
    // The first variable that is set and not empty decides, so LC_ALL outranks the other two.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string text(value);
        if (text == "C" || text == "POSIX" || text.rfind("C.", 0) == 0) return "en";
        // "pt_BR.UTF-8" is cut at "_" and gives "pt"; a plain "de" has no mark, so npos keeps it
        // whole.
        const auto cut = text.find_first_of("_.@");
        return text.substr(0, cut);
    }
    return "en";
}

}  // namespace

DeviceIdentity desktopIdentity() {
    DeviceIdentity id;
    id.kind = PlatformKind::Desktop;

    utsname sys{};
    std::string name = "Linux";
    std::string release;
    if (uname(&sys) == 0) {
        name = sys.sysname;
        release = sys.release;
    }
    id.manufacturer = name;
    id.os = release.empty() ? name : name + " " + release;

    // The display is only known once the window layer is up; before that the stage size stands in.
    id.screenResolutionX = 640;
    id.screenResolutionY = 1120;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
            id.screenResolutionX = mode.w;
            id.screenResolutionY = mode.h;
        }
        float ddpi = 0;
        // Without a usable answer id.dpi keeps the value it was constructed with.
        if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) id.dpi = ddpi;
    }
    // The whole screen counts as safe, so this has to follow the final resolution.
    id.safeArea = {0, 0, static_cast<double>(id.screenResolutionX), static_cast<double>(id.screenResolutionY)};
    id.language = languageFromEnvironment();
    return id;
}

}  // namespace plat
