/*
 * Keeps one pending authorisation request and queues the test's answers as closures, which poll()
 * runs in the order given against the listeners set at that moment.
 */
#include "platform/headless/RecordingTracking.h"

namespace plat {

void RecordingTracking::requestAuthorisation(StatusListener callback) {
    ++authorisationRequests_;
    // A second request before the answer replaces the first callback, which is then never called.
    pendingRequest_ = std::move(callback);
}

void RecordingTracking::setIdentifierListeners(IdentifierListener completed, ErrorListener failed) {
    completed_ = std::move(completed);
    failed_ = std::move(failed);
}

void RecordingTracking::answerAuthorisation(std::string status) {
    queued_.push_back([this, status] {
        status_ = status;
        if (auto changed = changed_) changed(status);
        if (auto request = std::move(pendingRequest_)) {
            // Emptied before the call, so a request made inside the callback is kept for the next
            // answer.
            pendingRequest_ = nullptr;
            request(status);
        }
    });
}

void RecordingTracking::deliverIdentifier(std::string identifier, bool limitAdTracking) {
    queued_.push_back([this, identifier, limitAdTracking] {
        if (auto completed = completed_) completed(identifier, limitAdTracking);
    });
}

void RecordingTracking::failIdentifier(std::string error) {
    queued_.push_back([this, error] {
        if (auto failed = failed_) failed(error);
    });
}

void RecordingTracking::poll() {
    auto batch = std::move(queued_);
    // Answers queued by a listener wait for the next poll.
    queued_.clear();
    for (auto& event : batch) event();
}

}  // namespace plat
