#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ConsentSdk.h"
#include "runtime/Owner.h"
#include "shell/SystemBaseClass.h"

namespace plat {
class Extensions;
}

namespace rt {
class Timer;
}

namespace mofu {

// The consent service over the consent SDK: the information update at start-up, retried while the
// network fails, the consent form when the opt-in chain asks for it, and the consent queries, each
// asked of the SDK afresh.
class MyUMP : public SystemBaseClass {
public:
    explicit MyUMP(std::shared_ptr<plat::Extensions> extensions, bool enableDebugLog = false,
                   std::shared_ptr<IFLogger> logger = nullptr);
    ~MyUMP() override;

    // Updates then run in debug mode (geography "eea" and these ids); none becomes an empty list.
    void setTestDeviceIds(std::optional<std::vector<std::string>> hashIds = std::nullopt);
    // Calls back once: true after success, false after a failure that is not the network's.
    void requestConsentInfoUpdate(std::function<void(bool success)> callback);
    // Calls back once, after the form is dismissed, fails to load or is unavailable.
    void showConsentForm(std::function<void()> callback);
    void loadAndShowConsentFormIfRequired(std::function<void()> callback);
    void resetConsentStatus();
    void dispose() override;

    std::string consentStatus();
    bool isConsentObtained();
    bool isConsentRequired();
    bool isPrivacyOptionsRequired();
    bool canRequestAds();

    int retryCount() const { return retryCount_; }
    ConsentSdk& sdk() { return *sdk_; }

private:
    void sendUpdate();
    void stopListeningToUpdate();
    void onUpdate(const ConsentInformationEvent& event);
    void scheduleRetry();
    void onFormLoaded(const ConsentFormLoadEvent& event);
    void listenForDismissal();
    void onFormDismissed(const ConsentFormEvent& event);
    void stopListeningToLoad();
    void finishForm();
    std::string statusSummary(bool withDevice);

    std::shared_ptr<ConsentSdk> sdk_;
    std::optional<std::vector<std::string>> testDeviceIds_;
    std::optional<ConsentRequestParameters> requestParams_;
    int retryCount_ = 0;
    std::shared_ptr<rt::Timer> retryTimer_;
    std::function<void(bool)> setupCompletionCallback_;
    std::function<void()> formDismissedCallback_;
    std::vector<int> updateListeners_;
    std::vector<int> loadListeners_;
    int dismissListener_ = 0;
    rt::Lifetime lifetime_;
};

}  // namespace mofu
