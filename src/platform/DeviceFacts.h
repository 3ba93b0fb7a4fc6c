#pragma once

#include <string>

namespace plat {

// What kind of machine the game runs on. The desktop build (Linux here) takes the part of the
// development build the game was made for; phones report themselves through their texts as well.
enum class PlatformKind { Desktop, Ios, Android };

// A rectangle in screen pixels.
struct PixelRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// The facts the platform reports about the device. The game reads them through Device and DisplayInfo;
// tests install an identity to pose as a given phone.
struct DeviceIdentity {
    PlatformKind kind = PlatformKind::Desktop;
    // Free text; on iOS it holds "iOS", on Android "Android".
    std::string manufacturer;
    // Blank-separated words; on iOS the model identifier is among them (for example "iPhone15,2").
    std::string os;
    int screenResolutionX = 0;
    int screenResolutionY = 0;
    // The part of the screen no notch, rounded corner or home bar covers, in pixels.
    PixelRect safeArea;
    double dpi = 72;
    // Two-letter language code of the device ("ja", "en").
    std::string language;
};

// The identity in force: the one installed last, or the fixed headless desktop identity.
const DeviceIdentity& deviceIdentity();
void setDeviceIdentity(DeviceIdentity identity);
// Back to the headless desktop identity (tests call this between cases).
void resetDeviceIdentity();

// The real desktop machine: its system's name and release, the main display's size when the video
// layer is up (else the stage size), the whole screen safe, and the user's language.
DeviceIdentity desktopIdentity();

// Fixed identities for tests (headless/): a desktop of the stage's size, and phones built from the
// figures a device would report.
DeviceIdentity headlessDesktopIdentity();
// iOS: the model identifier goes into the OS text; the safe area spans the width, from `safeTop` down
// `safeHeight` pixels. `ipad` makes it an iPadOS device.
DeviceIdentity iosIdentity(const std::string& modelIdentifier, int width, int height, double safeTop,
                           double safeHeight, bool ipad = false);
// Android: the safe area is `safeWidth` x `safeHeight`, centred on the screen.
DeviceIdentity androidIdentity(int width, int height, double safeWidth, double safeHeight);

}  // namespace plat
