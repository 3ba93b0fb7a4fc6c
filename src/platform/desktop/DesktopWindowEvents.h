#pragma once

#include "platform/WindowEvents.h"

namespace plat {

// Window events fed by the desktop window's event loop: focus loss and minimising deliver Deactivate,
// their return Activate, and closing the window Exiting. The loop ends when exitCode() is set; after
// Exiting it ends with 0 if no listener asked for another code.
class DesktopWindowEvents final : public NativeWindowEvents {
public:
    void deliver(WindowEvent event) { dispatch(event); }
};

}  // namespace plat
