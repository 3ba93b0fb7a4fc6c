#pragma once

#include <memory>

#include "platform/Settings.h"
#include "shell/App.h"

namespace mofu {

// The desktop's services: SDL sound, curl trusting the settings' CA file, the SDL clipboard, the system
// browser, the folders of the settings and the desktop window's events.
std::shared_ptr<AppPlatform> makeDesktopPlatform(plat::Settings settings);

}  // namespace mofu
