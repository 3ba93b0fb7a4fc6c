#pragma once

#include <string>

namespace plat {

// The facts the application descriptor holds, compiled in: the app's version ("<versionNumber>")
// and the version of the runtime the app is built for. Tests build their own to pose as another
// release or as an unreadable descriptor (empty fields).
struct AppDescriptor {
    static constexpr const char* APP_VERSION = "1.0.0";
    static constexpr const char* RUNTIME_VERSION = "1.0";

    std::string versionNumber = APP_VERSION;
    std::string runtimeVersion = RUNTIME_VERSION;
};

}  // namespace plat
