#pragma once

#include "services/RecordedService.h"

namespace mofu {

// Push notifications. The desktop build has no push service: the calls are recorded.
class MyPushNotifications : public RecordedService {
public:
    MyPushNotifications();
    void initialize();
    void checkAuthStatusUpdate();
    bool isInitialized() const { return initialized_; }

private:
    bool initialized_ = false;
};

}  // namespace mofu
