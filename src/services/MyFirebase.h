#pragma once

#include <memory>
#include <string>

#include "shell/SystemBaseClass.h"

namespace plat {
class AnalyticsSdk;
}

namespace mofu {

// Ad-impression analytics: every paid impression with its revenue goes to the phone's analytics SDK,
// once that is initialised after the opt-in chain; impressions before then are dropped.
class MyFirebase : public SystemBaseClass {
public:
    explicit MyFirebase(std::shared_ptr<plat::AnalyticsSdk> sdk, bool enableDebugLog = false);

    void initialize();
    void logAdImpression(const std::string& adUnitId, const std::string& adFormat, const std::string& adNetworkName,
                         double revenue, const std::string& adPlatform = "AppLovin", const std::string& currency = "USD");
    bool isInitialized() const { return isInitialized_; }

private:
    std::shared_ptr<plat::AnalyticsSdk> sdk_;
    bool isInitialized_ = false;
};

}  // namespace mofu
