#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/DeviceFacts.h"
#include "platform/Extensions.h"

namespace mofu {

// The consent SDK's value sets as fixed texts. The native halves pass the SDK's own numbers, which
// differ between the phone platforms; each convert() maps them for the platform given (by default the
// one the app runs on). Comparisons are strict: a text never matches a number.
struct ConsentStatus {
    static constexpr const char* UNKNOWN = "unknown";
    static constexpr const char* NOT_REQUIRED = "not_required";
    static constexpr const char* REQUIRED = "required";
    static constexpr const char* OBTAINED = "obtained";
    static std::string convert(const plat::ExtensionValue& value, plat::PlatformKind kind = plat::deviceIdentity().kind);
};

struct PrivacyOptionsRequirementStatus {
    static constexpr const char* UNKNOWN = "unknown";
    static constexpr const char* NOT_REQUIRED = "not_required";
    static constexpr const char* REQUIRED = "required";
    static std::string convert(const plat::ExtensionValue& value);
};

struct FormStatus {
    static constexpr const char* UNKNOWN = "unknown";
    static constexpr const char* AVAILABLE = "available";
    static constexpr const char* UNAVAILABLE = "unavailable";
    static std::string convert(const plat::ExtensionValue& value);
};

struct DebugGeography {
    static constexpr const char* DEBUG_GEOGRAPHY_DISABLED = "disabled";
    static constexpr const char* DEBUG_GEOGRAPHY_EEA = "eea";
    static constexpr const char* DEBUG_GEOGRAPHY_NOT_EEA = "not_eea";
    static std::string convert(const plat::ExtensionValue& value);
    // The native number of a text; none for any other text.
    static std::optional<int> number(const std::string& text);
};

// Errors of the information update on iOS.
struct RequestErrorCode {
    static constexpr const char* INTERNAL = "internal";
    static constexpr const char* INVALID_APP_ID = "invalid_app_id";
    static constexpr const char* NETWORK = "network";
    static constexpr const char* MISCONFIGURATION = "misconfiguration";
    static std::string convert(const plat::ExtensionValue& value);
};

struct FormErrorCode {
    static constexpr const char* INTERNAL_ERROR = "internal_error";
    static constexpr const char* INTERNET_ERROR = "internet_error";
    static constexpr const char* INVALID_OPERATION = "invalid_operation";
    static constexpr const char* TIMEOUT = "timeout";
    static constexpr const char* ALREADY_USED = "already_used";
    static constexpr const char* UNAVAILABLE = "unavailable";
    static constexpr const char* INVALID_VIEW_CONTROLLER = "invalid_view_controller";
    static std::string convert(const plat::ExtensionValue& value, plat::PlatformKind kind = plat::deviceIdentity().kind);
};

// An error the SDK or the bridge reported.
class FormError {
public:
    FormError(int originalErrorCode, std::string errorCode, std::string message)
        : originalErrorCode_(originalErrorCode), errorCode_(std::move(errorCode)), message_(std::move(message)) {}
    // An error made by the bridge itself: no native number (-1) and no code.
    static FormError ofBridge(std::string message) { return FormError(-1, "", std::move(message)); }

    int getOriginalErrorCode() const { return originalErrorCode_; }
    const std::string& getErrorCode() const { return errorCode_; }
    const std::string& getMessage() const { return message_; }
    // "ErrorCode: …, Message: …, OriginalCode: …", as the service's error lines show it.
    std::string describe() const;

private:
    int originalErrorCode_;
    std::string errorCode_;
    std::string message_;
};

class ConsentDebugSettings {
public:
    int debugGeography = -1;  // -1: not set
    std::vector<std::string> testDeviceHashedIds;
};

class ConsentDebugSettingsBuilder {
public:
    ConsentDebugSettingsBuilder& addTestDeviceHashedId(std::string id);
    // "disabled", "eea" or "not_eea"; any other text leaves the value as it was.
    ConsentDebugSettingsBuilder& setDebugGeography(const std::string& geography);
    ConsentDebugSettings build() const { return settings_; }

private:
    ConsentDebugSettings settings_;
};

class ConsentRequestParameters {
public:
    bool tagForUnderAgeOfConsent = false;
    std::optional<std::string> adMobAppId;
    std::optional<ConsentDebugSettings> consentDebugSettings;

    // The one JSON text the native half reads; keys that are unset are left out.
    std::string toJson() const;
};

class ConsentRequestParametersBuilder {
public:
    ConsentRequestParametersBuilder& setAdMobAppId(std::string id);
    ConsentRequestParametersBuilder& setConsentDebugSettings(ConsentDebugSettings settings);
    ConsentRequestParametersBuilder& setTagForUnderAgeOfConsent(bool tag);
    ConsentRequestParameters build() const { return parameters_; }

private:
    ConsentRequestParameters parameters_;
};

}  // namespace mofu
