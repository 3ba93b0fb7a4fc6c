#pragma once

#include "platform/WindowEvents.h"

namespace plat {

// Window events that a test fires by hand; quit() only records the exit code.
class HeadlessWindowEvents final : public NativeWindowEvents {
public:
    void fire(WindowEvent event) { dispatch(event); }
};

}  // namespace plat
