#pragma once

#include <deque>
#include <functional>
#include <string>

#include "platform/Tracking.h"

namespace plat {

// Tracking for tests: the test sets the status and answers the requests; the answers reach the
// listeners at the next poll(), as the operating system's would.
class RecordingTracking final : public Tracking {
public:
    explicit RecordingTracking(std::string status = NOT_DETERMINED) : status_(std::move(status)) {}

    bool isSupported() const override { return true; }
    std::string version() const override { return "test"; }
    std::string authorisationStatus() const override { return status_; }
    void requestAuthorisation(StatusListener callback) override;
    void setAuthorisationChangedListener(StatusListener listener) override { changed_ = std::move(listener); }
    void setIdentifierListeners(IdentifierListener completed, ErrorListener failed) override;
    void requestIdentifier() override { ++identifierRequests_; }
    void poll() override;

    void setStatus(std::string status) { status_ = std::move(status); }
    // The player answers the pending request: the status changes, then the event and the callback.
    void answerAuthorisation(std::string status);
    void deliverIdentifier(std::string identifier, bool limitAdTracking = false);
    void failIdentifier(std::string error = "no identifier");

    int authorisationRequests() const { return authorisationRequests_; }
    int identifierRequests() const { return identifierRequests_; }

private:
    std::string status_;
    StatusListener pendingRequest_;
    StatusListener changed_;
    IdentifierListener completed_;
    ErrorListener failed_;
    std::deque<std::function<void()>> queued_;
    int authorisationRequests_ = 0;
    int identifierRequests_ = 0;
};

}  // namespace plat
