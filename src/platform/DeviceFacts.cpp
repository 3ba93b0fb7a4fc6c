/*
 * Holds the identity in force in one function-local slot: a read fills an empty slot with the
 * headless desktop identity, installing overwrites it, resetting empties it.
 */
#include "platform/DeviceFacts.h"

#include <optional>
#include <utility>

namespace plat {

namespace {
std::optional<DeviceIdentity>& installed() {
    static std::optional<DeviceIdentity> identity;
    return identity;
}
}  // namespace

const DeviceIdentity& deviceIdentity() {
    auto& slot = installed();
    if (!slot) slot = headlessDesktopIdentity();
    return *slot;
}

void setDeviceIdentity(DeviceIdentity identity) { installed() = std::move(identity); }

void resetDeviceIdentity() { installed().reset(); }

}  // namespace plat
