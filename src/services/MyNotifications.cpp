/*
 * Answers local-notification calls by testing preconditions, logging why a call stops and
 * returning. The constructor clears the support flag, and no method hands a request to a platform.
 */
#include "services/MyNotifications.h"

namespace mofu {

MyNotifications::MyNotifications(bool enableDebugLog) : SystemBaseClass("MyNotifications", enableDebugLog) {
    // No local-notification platform is built in: the game never turns the service on.
    isSupportedPlatform = false;
    logInfo("Notifications.VERSION: none");
}

void MyNotifications::initialize(bool) {
    if (!isSupportedPlatform) logInfo("この端末はサポートされていません。");
}

void MyNotifications::reserveNotification(const std::string& title, const std::string& message, int delaySec,
                                          const std::string&) {
    // The order of the three tests decides which reason is logged: when several conditions are
    // unmet, only the first one is reported.
    if (!useNotification_) return logWarning("reserveNotification() @ 通知機能が有効化されていません。");
    if (!isSupportedPlatform) return logWarning("reserveNotification() @ この端末はサポートされていません。");
    if (!hasAuthorisation()) return logWarning("reserveNotification() @ 通知が許可されていません。");
    logInfo("reserveNotification() @ title: " + title + ", message: " + message + ", delaySec: " + std::to_string(delaySec));
    // A delay of 0 counts as invalid, just as a negative one does.
    if (title.empty() || message.empty() || delaySec <= 0) logWarning("reserveNotification() @ パラメータに不備があります。");
}

void MyNotifications::cancelReservedNotifications() {
    if (!useNotification_) return logDebug("cancelReservedNotifications() @ 通知機能が有効化されていません。");
    if (!isSupportedPlatform) return logDebug("cancelReservedNotifications() @ この端末はサポートされていません。");
}

void MyNotifications::openDeviceSettings() {
    if (!isSupportedPlatform) return logInfo("openDeviceSettings() @ この端末はサポートされていません。");
    logInfo("openDeviceSettings() @ サポートされていない機能です。");
}

void MyNotifications::dispose() {
    // This class does not set the flag itself, so the guard counts on the base dispose() below to
    // do it.
    if (isDisposed) return;
    SystemBaseClass::dispose();
}

}  // namespace mofu
