#include "services/MyPushNotifications.h"

#include "kilnkit/utility/Device.h"

namespace mofu {

MyPushNotifications::MyPushNotifications() : RecordedService("MyPushNotifications") {
    isSupportedPlatform = Device::isIos() || Device::isAndroid();
}

void MyPushNotifications::initialize() {
    record_.add("initialize()");
    if (!isSupportedPlatform) {
        logInfo("initialize() @ このプラットフォームではプッシュ通知を使いません。");
        return;
    }
    initialized_ = true;
}

void MyPushNotifications::checkAuthStatusUpdate() { record_.add("checkAuthStatusUpdate()"); }

}  // namespace mofu
