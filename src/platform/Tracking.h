#pragma once

#include <functional>
#include <string>

namespace plat {

// The operating system's tracking authorisation and the advertising identifier. Answers and events
// reach their listeners from poll() on the loop's thread, never inside the call that asked.
class Tracking {
public:
    // The statuses the game tells apart; every other text counts as decided and not authorised.
    static constexpr const char* AUTHORIZED = "authorized";
    static constexpr const char* NOT_DETERMINED = "not_determined";

    using StatusListener = std::function<void(const std::string& status)>;
    using IdentifierListener = std::function<void(const std::string& identifier, bool limitAdTracking)>;
    using ErrorListener = std::function<void(const std::string& error)>;

    virtual ~Tracking() = default;
    virtual bool isSupported() const = 0;
    virtual std::string version() const = 0;
    virtual std::string authorisationStatus() const = 0;
    // Asks the player; the callback gets the resulting status.
    virtual void requestAuthorisation(StatusListener callback) = 0;
    // The authorisation-changed event; an empty listener stops listening.
    virtual void setAuthorisationChangedListener(StatusListener listener) = 0;
    // The identifier request's completion and error events; empty listeners stop listening.
    virtual void setIdentifierListeners(IdentifierListener completed, ErrorListener failed) = 0;
    virtual void requestIdentifier() = 0;
    virtual void poll() = 0;
};

}  // namespace plat
