#pragma once

#include "services/CallRecord.h"
#include "shell/SystemBaseClass.h"

namespace mofu {

// Push notifications. The desktop build has no push service: the calls are recorded.
class MyPushNotifications : public SystemBaseClass {
public:
    MyPushNotifications();
    void initialize();
    void checkAuthStatusUpdate();
    bool isInitialized() const { return initialized_; }
    const CallRecord& record() const { return record_; }

private:
    CallRecord record_;
    bool initialized_ = false;
};

}  // namespace mofu
