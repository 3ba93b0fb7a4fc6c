#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/Settings.h"
#include "runtime/Owner.h"
#include "services/AttributionBridge.h"
#include "shell/SystemBaseClass.h"

namespace plat {
class Extensions;
class HttpClient;
}

namespace mofu {

class ApiHelper;

// Install attribution: switched per app and platform by the app's server, set up once the player's
// consent answer has arrived, and on iOS keeps the postback conversion pair in step with the revenue.
class MyTenjin : public SystemBaseClass {
public:
    static constexpr const char* VERSION = "1.5.0.1";
    static constexpr const char* AD_ONLY = "AD_ONLY";
    static constexpr const char* AD_IAP = "AD_IAP";
    static constexpr const char* KEY_AD_REVENUE = "System.Tenjin.AdRevenue";
    static constexpr const char* KEY_IAP_REVENUE = "System.Tenjin.IAPRevenue";
    static constexpr const char* KEY_CONVERSION_VALUE = "System.Tenjin.ConversionValue";
    static constexpr const char* KEY_COARSE_VALUE = "System.Tenjin.CoarseValue";

    struct Setup {
        std::shared_ptr<plat::HttpClient> http;
        std::shared_ptr<plat::Extensions> extensions;
        std::string domain;
        plat::Secret apiKey;
    };

    explicit MyTenjin(Setup setup, bool enableDebugLog = false);
    ~MyTenjin() override;

    void updatePostbackConversionValue(bool force = false);
    void setOptInOut(bool optIn);
    void initialize();
    void addAdRevenue(double value, const std::string& currencyCode);
    double getAdRevenue() const;
    void addIapRevenue(double value, const std::string& currencyCode);
    double getIapRevenue() const;
    void sendTransaction(const std::string& productId, const std::string& currencyCode, int quantity, double unitPrice,
                         const std::optional<std::string>& transactionId = std::nullopt,
                         const std::optional<std::string>& receipt = std::nullopt,
                         const std::optional<std::string>& signature = std::nullopt);
    void sendEvent(const std::string& eventName);
    void sendEventWithValue(const std::string& eventName, int value);
    void sendTestEvent();
    static void setAdType(const std::string& adType = AD_ONLY);
    void onActivate() override;
    void onDeactivate() override;
    void dispose() override;

    // "ios", "android" or "other": the platform text of the server switch.
    static std::string platformText();
    // The server switch's address, before the helper's cache-buster.
    std::string switchUrl() const;

    bool isCompletedServerCheck = false;
    bool isEnabled = false;
    bool isOptInOutChecked = false;
    bool isOptIn = false;
    bool isInitialized = false;

    AttributionBridge& bridge() { return bridge_; }

private:
    void onSwitchReply(const std::string& reply);
    void releaseRequest();
    // Adds to a stored total; false (with a warning) for a value that is not a finite amount >= 0.
    bool addRevenue(const char* key, double dollars);

    std::string domain_;
    plat::Secret apiKey_;
    AttributionBridge bridge_;
    std::shared_ptr<ApiHelper> apiHelper_;
    rt::Lifetime lifetime_;
};

}  // namespace mofu
