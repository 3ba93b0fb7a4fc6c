#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "services/RecordedService.h"
#include "runtime/Owner.h"

namespace mofu {

// Event analytics. Events wait in a queue that is kept in the save store while the app is paused; the
// sender takes at most one per frame while the service is active. This build sends nothing to a server:
// a sent event is recorded.
class MyAnalytics : public RecordedService {
public:
    static constexpr const char* KEY_WAITING = "System.SendWaitingEvents";

    MyAnalytics();

    void sendEvent(const std::string& name);
    void onActivate() override;
    void onDeactivate() override;

    const std::deque<std::string>& waiting() const { return queue_; }
    const std::vector<std::string>& sent() const { return sent_; }

private:
    void sendStep();
    void storeQueue();

    std::deque<std::string> queue_;
    std::vector<std::string> sent_;
    // The per-frame sender lives as long as this token.
    rt::Lifetime lifetime_;
};

}  // namespace mofu
