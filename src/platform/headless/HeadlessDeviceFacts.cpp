/*
 * Builds fixed device identities for desktop, iOS and Android from constants and arguments,
 * reading nothing from the machine, so results repeat everywhere.
 */
#include "platform/DeviceFacts.h"

namespace plat {

DeviceIdentity headlessDesktopIdentity() {
    DeviceIdentity id;
    id.kind = PlatformKind::Desktop;
    id.manufacturer = "Linux";
    id.os = "Linux 6.1.0";
    id.screenResolutionX = 640;
    id.screenResolutionY = 1120;
    id.safeArea = {0, 0, 640, 1120};
    id.dpi = 72;
    id.language = "ja";
    return id;
}

// Only the top inset is passed in; whatever safeTop and safeHeight leave of the height is the
// bottom inset.
DeviceIdentity iosIdentity(const std::string& modelIdentifier, int width, int height, double safeTop,
                           double safeHeight, bool ipad) {
    DeviceIdentity id;
    id.kind = PlatformKind::Ios;
    id.manufacturer = "Apple iOS";
    id.os = ipad ? "iPadOS 17.5 " + modelIdentifier : "iPhone OS 17.5 " + modelIdentifier;
    id.screenResolutionX = width;
    id.screenResolutionY = height;
    id.safeArea = {0, safeTop, static_cast<double>(width), safeHeight};
    id.dpi = 460;
    id.language = "ja";
    return id;
}

DeviceIdentity androidIdentity(int width, int height, double safeWidth, double safeHeight) {
    DeviceIdentity id;
    id.kind = PlatformKind::Android;
    id.manufacturer = "Android Linux";
    id.os = "Linux 5.10.157-android13";
    id.screenResolutionX = width;
    id.screenResolutionY = height;
    // Centres the safe area: a width of 1080 with 1000 safe starts at 40. The division is in
    // doubles, so odd differences keep their half.
    id.safeArea = {(width - safeWidth) / 2, (height - safeHeight) / 2, safeWidth, safeHeight};
    id.dpi = 420;
    id.language = "ja";
    return id;
}

}  // namespace plat
