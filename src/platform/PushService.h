#pragma once

#include <functional>
#include <string>
#include <vector>

namespace plat {

// How the app sets up its push service.
struct PushServiceDescription {
    struct Action {
        std::string identifier;
        std::string title;
    };
    struct Category {
        std::string identifier;
        std::vector<Action> actions;
    };
    struct Channel {
        std::string id;
        std::string name;
    };
    std::string serviceKind;
    bool sandboxMode = false;
    bool notificationsWhenActive = false;
    std::vector<Category> categories;
    std::vector<Channel> channels;
};

// One event of a registration with the push service.
struct PushRegistrationEvent {
    enum class Type { TokenChanged, Registering, RegisterSuccess, RegisterFailed, Error, Unregistered };
    Type type = Type::Registering;
    std::string token;
    std::string errorCode;
    std::string errorData;
};

// A push notification that reached the app, or what the player did with it.
struct PushNotificationEvent {
    enum class Type { Received, Selected, Action, GroupSelected };
    Type type = Type::Received;
    std::string identifier;  // the action identifier or the group key
    std::string appState;
    bool startedApp = false;
    std::vector<std::string> payloads;
};

// The phone's push notifications. Answers and events reach their listeners from poll() on the loop's
// thread.
class PushService {
public:
    static constexpr const char* NOT_DETERMINED = "not_determined";
    static constexpr const char* AUTHORIZED = "authorized";

    using StatusListener = std::function<void(const std::string& status)>;
    using RegistrationListener = std::function<void(const PushRegistrationEvent&)>;
    using NotificationListener = std::function<void(const PushNotificationEvent&)>;

    virtual ~PushService() = default;
    virtual bool isSupported() const = 0;
    virtual std::string version() const = 0;
    virtual void initialiseCore() = 0;
    virtual void setup(const PushServiceDescription& description) = 0;

    virtual std::string authorisationStatus() const = 0;
    virtual bool hasAuthorisation() const = 0;
    // The authorisation-changed event (also the answer to a request); empty stops listening.
    virtual void setAuthorisationListener(StatusListener listener) = 0;
    virtual void requestAuthorisation() = 0;

    // The six registration events; empty stops listening.
    virtual void setRegistrationListener(RegistrationListener listener) = 0;
    virtual void registerForNotifications() = 0;

    // Notifications received or selected, actions and groups; empty stops listening.
    virtual void setNotificationListener(NotificationListener listener) = 0;

    virtual bool canOpenDeviceSettings() const = 0;
    virtual void openDeviceSettings() = 0;
    virtual void poll() = 0;
};

}  // namespace plat
