#include "services/MyFirebase.h"

#include "kilnkit/utility/Device.h"

namespace mofu {

MyFirebase::MyFirebase() : RecordedService("MyFirebase") { isSupportedPlatform = Device::isIos() || Device::isAndroid(); }

void MyFirebase::initialize() {
    record_.add("initialize()");
    if (initialized_ || !isSupportedPlatform) return;
    initialized_ = true;
}

}  // namespace mofu
