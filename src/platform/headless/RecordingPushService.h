/*
 * Stands in for the system's push service with a settable state, one listener of each kind and
 * counters of the requests made. Requests from the code under test only raise a counter; a reply
 * comes when the test queues one and poll() runs it. Setters take effect at once, without an
 * event.
 */
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "platform/PushService.h"

namespace plat {

// A push service for tests: the test sets the status, answers the permission request and sends the
// registration and notification events; they reach the listeners at the next poll().
class RecordingPushService final : public PushService {
public:
    explicit RecordingPushService(bool supported = false) : supported_(supported) {}

    bool isSupported() const override { return supported_; }
    std::string version() const override { return "test"; }
    void initialiseCore() override { ++coreInitialisations_; }
    // A later setup replaces the earlier description.
    void setup(const PushServiceDescription& description) override { description_ = description; }

    std::string authorisationStatus() const override { return status_; }
    // Derived from the status text, so it needs no separate update; every status other than
    // AUTHORIZED gives false.
    bool hasAuthorisation() const override { return status_ == AUTHORIZED; }
    void setAuthorisationListener(StatusListener listener) override { authorisation_ = std::move(listener); }
    // Triggers no answer by itself: the test has to call answerAuthorisation() and then poll().
    void requestAuthorisation() override { ++authorisationRequests_; }

    // One listener at a time: a new one replaces the last, and an empty one ends listening.
    void setRegistrationListener(RegistrationListener listener) override { registration_ = std::move(listener); }
    void registerForNotifications() override { ++registrations_; }
    void setNotificationListener(NotificationListener listener) override { notification_ = std::move(listener); }

    // Follows the supported flag, so setSupported() changes both.
    bool canOpenDeviceSettings() const override { return supported_; }
    void openDeviceSettings() override { ++settingsOpened_; }
    void poll() override;

    void setSupported(bool supported) { supported_ = supported; }
    // Changes the status at once and silently, unlike answerAuthorisation(), which waits for the
    // poll and tells the listener.
    void setStatus(std::string status) { status_ = std::move(status); }
    // The player answers: the status changes and the authorisation-changed event follows.
    void answerAuthorisation(std::string status);
    void emitRegistration(PushRegistrationEvent event);
    void emitNotification(PushNotificationEvent event);

    // Empty until setup() has been called.
    const std::optional<PushServiceDescription>& description() const { return description_; }
    bool listensToRegistration() const { return static_cast<bool>(registration_); }
    bool listensToNotifications() const { return static_cast<bool>(notification_); }
    int coreInitialisations() const { return coreInitialisations_; }
    int authorisationRequests() const { return authorisationRequests_; }
    int registrations() const { return registrations_; }
    int settingsOpened() const { return settingsOpened_; }

private:
    bool supported_;
    std::string status_ = NOT_DETERMINED;
    std::optional<PushServiceDescription> description_;
    StatusListener authorisation_;
    RegistrationListener registration_;
    NotificationListener notification_;
    // Events in the order they were given; the closures hold a pointer to this object.
    std::deque<std::function<void()>> queued_;
    int coreInitialisations_ = 0;
    int authorisationRequests_ = 0;
    int registrations_ = 0;
    int settingsOpened_ = 0;
};

}  // namespace plat
