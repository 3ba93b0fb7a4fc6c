/*
 * Queues the test's events as closures and runs them in poll(), in the order they were added. Each
 * looks up its listener when it runs, so one set after the event was queued still receives it.
 */
#include "platform/headless/RecordingPushService.h"

namespace plat {

void RecordingPushService::answerAuthorisation(std::string status) {
    queued_.push_back([this, status] {
        // Changes only at the poll; until then hasAuthorisation() reports the old status.
        status_ = status;
        if (auto listener = authorisation_) listener(status);
    });
}

void RecordingPushService::emitRegistration(PushRegistrationEvent event) {
    queued_.push_back([this, event] {
        if (auto listener = registration_) listener(event);
    });
}

void RecordingPushService::emitNotification(PushNotificationEvent event) {
    queued_.push_back([this, event] {
        if (auto listener = notification_) listener(event);
    });
}

void RecordingPushService::poll() {
    auto batch = std::move(queued_);
    queued_.clear();
    for (auto& event : batch) event();
}

}  // namespace plat
