#pragma once

#include "services/CallRecord.h"
#include "shell/SystemBaseClass.h"

namespace mofu {

// Local notifications: only cancelling is used, and nothing initialises the service.
class MyNotifications : public SystemBaseClass {
public:
    MyNotifications();
    void cancelReservedNotifications();
    void dispose() override;
    const CallRecord& record() const { return record_; }

private:
    CallRecord record_;
};

}  // namespace mofu
