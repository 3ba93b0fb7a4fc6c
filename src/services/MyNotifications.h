#pragma once

#include "services/RecordedService.h"

namespace mofu {

// Local notifications: only cancelling is used, and nothing initialises the service.
class MyNotifications : public RecordedService {
public:
    MyNotifications();
    void cancelReservedNotifications();
    void dispose() override;

private:
};

}  // namespace mofu
