#include "kilnkit/utility/Device.h"

#include <cstdio>
#include <optional>
#include <regex>
#include <vector>

#include "kilnkit/core/Log.h"
#include "kilnkit/utility/IosHardware.h"
#include "kilnkit/utility/NumberText.h"
#include "platform/DeviceFacts.h"
#include "kilnkit/core/ResetStatics.h"

namespace mofu {

namespace {

struct Cache {
    std::optional<std::string> osName;
    bool ipadMark = false;
    std::optional<std::string> osVersion;
    std::optional<std::string> hardware;
    // "yes" / "no", so that a false answer is kept too.
    std::optional<std::string> notch;
    std::optional<std::string> dynamicIsland;
};

Cache& cache() {
    static Cache c;
    return c;
}

DisplayInfo& displaySlot() {
    static DisplayInfo d;
    return d;
}

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

std::vector<std::string> splitAtBlanks(const std::string& text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (true) {
        const auto blank = text.find(' ', start);
        words.push_back(text.substr(start, blank - start));
        if (blank == std::string::npos) break;
        start = blank + 1;
    }
    return words;
}

// Writes a line as it stands, without a log name (the device report is one block of its own).
void writeRaw(const std::string& line) {
    Log::Console console = Log::setConsole(nullptr);
    if (console) {
        console(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
    }
    Log::setConsole(std::move(console));
}

std::string yesNo(bool value) { return value ? "true" : "false"; }

}  // namespace

const std::string& Device::osName() {
    Cache& c = cache();
    if (!c.osName) {
        const plat::DeviceIdentity& id = plat::deviceIdentity();
        if (contains(id.manufacturer, "iOS")) {
            c.osName = std::string(OS_IOS);
            c.ipadMark = contains(id.os, "iPadOS");
        } else if (contains(id.manufacturer, "Android")) {
            c.osName = std::string(OS_ANDROID);
        } else if (contains(id.os, "Windows") || id.kind == plat::PlatformKind::Desktop) {
            // The desktop build, whatever system it runs on, is the development build.
            c.osName = std::string(OS_WINDOWS);
        } else {
            c.osName = std::string(OS_OTHER);
        }
    }
    return *c.osName;
}

bool Device::isIos() { return osName() == OS_IOS; }
bool Device::isAndroid() { return osName() == OS_ANDROID; }
bool Device::isWindows() { return osName() == OS_WINDOWS; }

bool Device::isIpad() {
    osName();
    return isIos() && cache().ipadMark;
}

const std::string& Device::osVersion() {
    Cache& c = cache();
    if (!c.osVersion) {
        const std::string& os = plat::deviceIdentity().os;
        std::size_t word = 0;
        if (isIpad()) word = 2;
        else if (isIos()) word = 3;
        else if (isWindows()) word = 2;
        if (word == 0) {
            c.osVersion = "-1";
        } else {
            const auto words = splitAtBlanks(os);
            if (words.size() >= word) {
                c.osVersion = words[word - 1];
            } else {
                Log::logError("Device", "OS バージョンの取得に失敗。");
                Log::logError("Device", "RangeError: word " + std::to_string(word) + " missing in \"" + os + "\"");
                c.osVersion = "-1";
            }
        }
    }
    return *c.osVersion;
}

const std::string& Device::hardware() {
    Cache& c = cache();
    if (!c.hardware) {
        if (!isIos()) {
            c.hardware = std::string();
        } else {
            static const std::regex ipad("iPad[0-9]+,[0-9]+");
            static const std::regex iphone("iPhone[0-9]+,[0-9]+");
            const std::string& os = plat::deviceIdentity().os;
            std::smatch m;
            const bool found = std::regex_search(os, m, isIpad() ? ipad : iphone);
            c.hardware = found ? IosHardware::find(m.str()) : std::string(IosHardware::Unknown);
        }
    }
    return *c.hardware;
}

bool Device::hasNotch() {
    Cache& c = cache();
    if (!c.notch) c.notch = isIos() && IosHardware::hasNotch(hardware()) ? "yes" : "no";
    return *c.notch == "yes";
}

bool Device::hasDynamicIsland() {
    Cache& c = cache();
    if (!c.dynamicIsland) c.dynamicIsland = isIos() && IosHardware::hasDynamicIsland(hardware()) ? "yes" : "no";
    return *c.dynamicIsland == "yes";
}

DisplayInfo& Device::display() { return displaySlot(); }

void Device::INFO() {
    const plat::DeviceIdentity& id = plat::deviceIdentity();
    const std::string rule(20, '=');
    writeRaw("");
    writeRaw(rule);
    writeRaw(" Device: " + std::string(VERSION));
    writeRaw(rule);
    writeRaw("osName: " + osName());
    writeRaw("osVersion: " + osVersion());
    writeRaw("isAndroid: " + yesNo(isAndroid()));
    writeRaw("isIos: " + yesNo(isIos()));
    writeRaw("isIpad: " + yesNo(isIpad()));
    writeRaw("isWindows: " + yesNo(isWindows()));
    writeRaw("hardware: " + (hardware().empty() ? std::string("null") : hardware()));
    writeRaw("hasNotch: " + yesNo(hasNotch()));
    writeRaw("hasDynamicIsland: " + yesNo(hasDynamicIsland()));
    writeRaw("os: " + id.os);
    writeRaw("manufacturer: " + id.manufacturer);
    writeRaw("[Display]");
    const DisplayInfo& d = display();
    const StageRect area = d.safeArea();
    writeRaw("safeArea.width: " + numberToString(area.width));
    writeRaw("safeArea.height: " + numberToString(area.height));
    writeRaw("adjustTop: " + numberToString(d.adjustTop()));
    writeRaw("adjustBottom: " + numberToString(d.adjustBottom()));
}

void Device::reset() {
    cache() = Cache{};
    displaySlot() = DisplayInfo{};
}

namespace {
const StaticReset kReset([] { Device::reset(); });
}  // namespace

}  // namespace mofu
