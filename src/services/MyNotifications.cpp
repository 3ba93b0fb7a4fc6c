#include "services/MyNotifications.h"

namespace mofu {

MyNotifications::MyNotifications() : RecordedService("MyNotifications") {}

void MyNotifications::cancelReservedNotifications() { record_.add("cancelReservedNotifications()"); }

void MyNotifications::dispose() {
    record_.add("dispose()");
    SystemBaseClass::dispose();
}

}  // namespace mofu
