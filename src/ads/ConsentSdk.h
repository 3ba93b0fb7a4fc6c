#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ConsentValues.h"
#include "platform/DeviceFacts.h"
#include "platform/Extensions.h"

namespace mofu {

class ConsentSdk;

// A form the SDK has loaded; showing it answers with a dismissed event.
class ConsentForm {
public:
    explicit ConsentForm(std::weak_ptr<ConsentSdk> sdk) : sdk_(std::move(sdk)) {}
    void show();

private:
    std::weak_ptr<ConsentSdk> sdk_;
};

struct ConsentInformationEvent {
    static constexpr const char* CONSENT_INFO_UPDATE_SUCCESS = "consent_info_update_success";
    static constexpr const char* CONSENT_INFO_UPDATE_FAILURE = "consent_info_update_failure";
    std::string type;
    std::optional<FormError> error;
};

struct ConsentFormLoadEvent {
    static constexpr const char* CONSENT_FORM_LOAD_SUCCESS = "consent_form_load_success";
    static constexpr const char* CONSENT_FORM_LOAD_FAILURE = "consent_form_load_failure";
    std::string type;
    std::optional<FormError> error;
    std::shared_ptr<ConsentForm> consentForm;
    static ConsentFormLoadEvent createErrorEvent(std::string message) {
        return {CONSENT_FORM_LOAD_FAILURE, FormError::ofBridge(std::move(message)), nullptr};
    }
};

struct ConsentFormEvent {
    static constexpr const char* CONSENT_FORM_DISMISSED = "consent_form_dismissed";
    std::string type;
    std::optional<FormError> error;
    static ConsentFormEvent createErrorEvent(std::string message) {
        return {CONSENT_FORM_DISMISSED, FormError::ofBridge(std::move(message))};
    }
};

struct UserMessagingPlatformEvent {
    static constexpr const char* CONSENT_FORM_DISMISSED = "consent_form_dismissed";
};

// Listeners of one event kind by type. A listener may remove itself or others while it runs.
template <class Event>
class ConsentListeners {
public:
    using Listener = std::function<void(const Event&)>;
    int add(std::string type, Listener listener) {
        entries_.push_back({++lastId_, std::move(type), std::make_shared<Listener>(std::move(listener))});
        return lastId_;
    }
    void remove(int id) { std::erase_if(entries_, [id](const Entry& e) { return e.id == id; }); }
    void clear() { entries_.clear(); }
    void dispatch(const Event& event) {
        auto entries = entries_;
        for (const auto& e : entries)
            if (e.type == event.type && isListening(e.id)) (*e.listener)(event);
    }

private:
    struct Entry {
        int id;
        std::string type;
        std::shared_ptr<Listener> listener;
    };
    bool isListening(int id) const {
        for (const auto& e : entries_)
            if (e.id == id) return true;
        return false;
    }
    std::vector<Entry> entries_;
    int lastId_ = 0;
};

// The desktop's half of the consent extension: a user for whom no consent is required. It answers
// inside each call, status events included.
class ConsentSdkStub final : public plat::ExtensionContext {
public:
    plat::ExtensionValue call(std::string_view name, const plat::ExtensionArgs& args = {}) override;
    void setStatusListener(StatusListener listener) override { listener_ = std::move(listener); }
    void dispose() override { listener_ = nullptr; }

private:
    void status(const char* code);
    StatusListener listener_;
};

class ConsentInformation;

// The consent extension: each operation one named call on its context, the platform's numbers turned
// into fixed texts, and its status events into the three typed events. Off the phones the stub answers.
class ConsentSdk : public std::enable_shared_from_this<ConsentSdk> {
public:
    static constexpr const char* EXTENSION_ID = "jp.brightkiln.UMP";
    static constexpr const char* LOG_NAME = "UMP";

    // Made and set up at once; `kind` decides between the extension and the stub.
    static std::shared_ptr<ConsentSdk> create(std::shared_ptr<plat::Extensions> extensions,
                                              plat::PlatformKind kind = plat::deviceIdentity().kind);
    ~ConsentSdk();

    // True on the phones and the desktop; elsewhere the stub serves as on the desktop.
    static bool isSupported() { return true; }
    // The native half's package descriptor is not part of this program: logs why and gives "ERROR".
    static std::string VERSION();

    bool isUseStub() const { return isUseStub_; }
    bool hasContext() const { return context_ != nullptr; }

    std::string getDebugGeography();
    bool isTestDevice();
    bool _canRequestAds();
    std::string _getConsentStatus();
    std::string _getPrivacyOptionsRequirementStatus();
    bool _isConsentFormAvailable();
    void _requestConsentInfoUpdate(const std::string& paramJson);
    void _reset();
    void _show();
    void loadAndShowConsentFormIfRequired();
    void loadConsentForm();
    void showPrivacyOptionsForm();
    ConsentInformation& getConsentInformation();
    void dispose();

    ConsentListeners<ConsentInformationEvent> informationEvents;
    ConsentListeners<ConsentFormLoadEvent> formLoadEvents;
    ConsentListeners<ConsentFormEvent> formEvents;

private:
    ConsentSdk(std::shared_ptr<plat::Extensions> extensions, plat::PlatformKind kind);
    void setup();
    void onStatus(const plat::ExtensionStatus& status);
    plat::ExtensionValue call(std::string_view name, const plat::ExtensionArgs& args = {});
    // The error of a failure event's level (JSON with "error_code" and "message"); none when unreadable.
    std::optional<FormError> errorOf(const std::string& level, bool informationUpdate) const;

    std::shared_ptr<plat::Extensions> extensions_;
    plat::PlatformKind kind_;
    std::shared_ptr<plat::ExtensionContext> context_;
    bool isUseStub_ = false;
    std::unique_ptr<ConsentInformation> information_;
};

// The SDK's consent information as the service asks for it.
class ConsentInformation {
public:
    explicit ConsentInformation(ConsentSdk& sdk) : sdk_(sdk) {}
    std::string getConsentStatus() { return sdk_._getConsentStatus(); }
    std::string getPrivacyOptionsRequirementStatus() { return sdk_._getPrivacyOptionsRequirementStatus(); }
    bool canRequestAds() { return sdk_._canRequestAds(); }
    bool isConsentFormAvailable() { return sdk_._isConsentFormAvailable(); }
    void reset() { sdk_._reset(); }
    void requestConsentInfoUpdate(const ConsentRequestParameters& params) { sdk_._requestConsentInfoUpdate(params.toJson()); }

private:
    ConsentSdk& sdk_;
};

}  // namespace mofu
