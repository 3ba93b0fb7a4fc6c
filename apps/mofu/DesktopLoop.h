#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/desktop/SdlWindow.h"

namespace plat {
class Clipboard;
class DesktopWindowEvents;
}

namespace rt {
class Runtime;
}

namespace mofu {

// The desktop program's loop: window input into the runtime, the runtime pumped on the real clock, the
// stage drawn and shown at a steady 24 fps, until the window closes or the game quits.
class DesktopLoop {
public:
    // Opens the window and shows it black at once, so that something is on screen while the game is
    // built (its start-up paints the stage black first too).
    DesktopLoop();
    bool ok() const { return window_.ok(); }
    const std::string& error() const { return window_.error(); }

    struct Options {
        int frames = -1;             // stop after this many frames (checks); -1 runs until closed
        std::string screenshotPath;  // with frames: the last frame is written here as a PNG
        std::shared_ptr<plat::Clipboard> clipboard;  // what Ctrl+V pastes into an input field
    };

    int run(rt::Runtime& runtime, plat::DesktopWindowEvents* windowEvents, const Options& options);

private:
    plat::SdlWindow window_;
    static plat::WindowOptions windowOptions();
};

}  // namespace mofu
