#pragma once

#include <string>

#include "shell/SystemBaseClass.h"

namespace mofu {

// Local notifications. The game never initialises the service, so every operation ends at its test
// whether the service is enabled; no platform behind it is needed.
class MyNotifications : public SystemBaseClass {
public:
    explicit MyNotifications(bool enableDebugLog = false);

    void initialize(bool notificationsWhenActive = false);
    void reserveNotification(const std::string& title, const std::string& message, int delaySec,
                             const std::string& channelId = "app_channel");
    void cancelReservedNotifications();
    bool isSupported() const { return isSupportedPlatform; }
    bool useNotification() const { return useNotification_; }
    bool notificationsWhenActive() const { return notificationsWhenActive_; }
    bool hasAuthorisation() const { return false; }
    bool canOpenDeviceSettings() const { return false; }
    void openDeviceSettings();
    void dispose() override;

private:
    bool useNotification_ = false;
    bool notificationsWhenActive_ = false;
};

}  // namespace mofu
