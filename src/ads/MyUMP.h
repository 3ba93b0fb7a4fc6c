#pragma once

#include <functional>

#include "services/ConsentInfo.h"
#include "services/RecordedService.h"

namespace mofu {

// The consent service. The desktop build has no consent SDK: the information update answers at once,
// consent counts as obtained and ads may be requested.
class MyUMP : public RecordedService, public ConsentInfo {
public:
    MyUMP();

    bool isConsentObtained() const override { return consentObtained_; }
    bool canRequestAds() const { return canRequestAds_; }
    // Calls back once the consent information is up to date (on the next turn of the loop here).
    void requestConsentInfoUpdate(std::function<void()> done) override;

    void poseConsent(bool obtained, bool canRequestAds) { consentObtained_ = obtained, canRequestAds_ = canRequestAds; }

private:
    bool consentObtained_ = true;
    bool canRequestAds_ = true;
};

}  // namespace mofu
