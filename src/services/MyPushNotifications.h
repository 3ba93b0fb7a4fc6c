#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runtime/Owner.h"
#include "shell/SystemBaseClass.h"

namespace plat {
class Files;
class HttpClient;
class PushService;
struct PushNotificationEvent;
struct PushRegistrationEvent;
}

namespace mofu {

class ApiHelper;

// Push notifications: set-up, the permission request, registration with the push service and the
// upload of the device's token to the push-token server whenever it changes, else at most once a week.
class MyPushNotifications : public SystemBaseClass {
public:
    static constexpr int TOKEN_RESEND_DAYS = 7;
    static constexpr double TOKEN_RESEND_MS = TOKEN_RESEND_DAYS * 24.0 * 60 * 60 * 1000;
    static constexpr const char* KEY_TOKEN = "System.FCMToken";
    static constexpr const char* KEY_SENT_AT = "System.FCMTokenSentAt";
    static constexpr const char* TOKEN_PATH = "/api/v1/firebase_token";

    struct Setup {
        std::shared_ptr<plat::PushService> push;
        std::shared_ptr<plat::HttpClient> http;
        std::shared_ptr<plat::Files> files;
        std::string pushHost;
    };

    explicit MyPushNotifications(Setup setup, bool enableDebugLog = false, std::shared_ptr<IFLogger> logger = nullptr);
    ~MyPushNotifications() override;

    void initialize(bool notificationsWhenActive = false, bool sandboxMode = false);
    bool isSupported() const { return isSupportedPlatform; }
    std::string authorisationStatus() const;
    bool isAuthorisationRequired() const;
    bool hasAuthorisation() const;
    std::optional<std::string> fcmToken() const;
    void requestAuthorisation(std::function<void()> callback);
    // Registration with the push service ("register" is a reserved word).
    void registerService(std::function<void()> callback = nullptr);
    void checkAuthStatusUpdate();
    bool canOpenDeviceSettings() const;
    void openDeviceSettings();
    void dispose() override;

    bool isInitialized() const { return initialized_; }
    bool isRegistering() const { return serviceRegistering_; }
    bool isRegistered() const { return serviceRegistered_; }
    const std::string& baseUrl() const { return baseUrl_; }
    const std::string& os() const { return os_; }
    const std::string& env() const { return env_; }

    // Date texts of the upload time: ISO 8601 in UTC, to the second; none when the text does not parse.
    static std::string dateText(double epochMs);
    static std::optional<double> parseDateText(const std::string& text);

private:
    void onRegistration(const plat::PushRegistrationEvent& event);
    void onNotification(const plat::PushNotificationEvent& event);
    void finishRegistration(bool success);
    void checkToken(const std::string& token);
    void upload(const std::string& token, const std::optional<std::string>& oldToken);
    void onUploaded();
    void onUploadFailed(int retryCount);

    std::shared_ptr<plat::PushService> push_;
    std::shared_ptr<plat::HttpClient> http_;
    std::shared_ptr<ApiHelper> apiHelper_;
    std::string baseUrl_;
    std::string os_;
    std::string env_;
    bool initialized_ = false;
    bool serviceRegistering_ = false;
    bool serviceRegistered_ = false;
    // The token being uploaded; saved only once the server has it.
    std::optional<std::string> pendingToken_;
    std::function<void()> authCompletionCallback_;
    std::function<void()> registerCompletionCallback_;
    rt::Lifetime lifetime_;
};

}  // namespace mofu
