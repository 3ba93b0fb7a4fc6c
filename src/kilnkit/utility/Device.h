#pragma once

#include <string>
#include <string_view>

#include "kilnkit/utility/DisplayInfo.h"

namespace mofu {

// Which platform the app runs on and what the device is, worked out from the platform identity on first
// use and kept until reset() (tests reset between cases after posing as another device).
class Device {
public:
    static constexpr std::string_view VERSION = "1.1.0";
    static constexpr std::string_view OS_IOS = "ios";
    static constexpr std::string_view OS_ANDROID = "android";
    static constexpr std::string_view OS_WINDOWS = "windows";
    static constexpr std::string_view OS_OTHER = "other";

    // "ios", "android", "windows" (also the desktop build) or "other".
    static const std::string& osName();
    static bool isIos();
    static bool isAndroid();
    static bool isWindows();
    static bool isIpad();
    // Version word of the OS text, or "-1".
    static const std::string& osVersion();
    // Model text from IosHardware; empty off iOS.
    static const std::string& hardware();
    static bool hasNotch();
    static bool hasDynamicIsland();
    // The one display; setup() is the start-up's job.
    static DisplayInfo& display();

    // Writes the device report to the console.
    static void INFO();

    // Forgets every cached answer and the display's setup (the same DisplayInfo object stays valid).
    static void reset();
};

}  // namespace mofu
