#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/DeviceFacts.h"
#include "platform/Extensions.h"

namespace rt {
class Stage;
}

namespace mofu {

class AdMediationStub;

// A typed status event of the mediation extension: its code and the fields read from its level text.
struct AdMediationEvent {
    static constexpr const char* DID_INITIALIZE_SDK = "didInitializeSdk";
    static constexpr const char* DID_LOAD = "didLoad";
    static constexpr const char* DID_FAIL_TO_LOAD = "didFailToLoad";
    static constexpr const char* DID_DISPLAY = "didDisplay";
    static constexpr const char* DID_CLICK = "didClick";
    static constexpr const char* DID_HIDE = "didHide";
    static constexpr const char* DID_FAIL_TO_DISPLAY = "didFailToDisplay";
    static constexpr const char* DID_REWARD_USER = "didRewardUser";
    static constexpr const char* DID_AD_EXPANDED = "didAdExpanded";
    static constexpr const char* DID_AD_COLLAPSED = "didAdCollapsed";
    static constexpr const char* DID_PAY_REVENUE = "didPayRevenue";

    std::string type;
    std::string adUnitID;
    std::string adNetworkName;
    std::string placement;
    std::string creativeId;
    std::string dspName;
    std::string adFormat;
    std::string revenueText;
    std::string errorCode;
    std::string errorMessage;

    // The revenue text as a number: 0 when empty, NaN when it does not read as one.
    double revenue() const;
    // The fields of a level text "Key:value, Key:value". An item feeds a field only when it begins with
    // "Key:", so a key inside a creative's or an error's text sets nothing.
    static AdMediationEvent parse(std::string code, std::string_view level);
};

// Where a banner sits.
class AdViewPosition {
public:
    static const AdViewPosition TOP_LEFT, TOP_CENTER, TOP_RIGHT, CENTER_LEFT, CENTERED, CENTER_RIGHT, BOTTOM_LEFT,
        BOTTOM_CENTER, BOTTOM_RIGHT;
    explicit AdViewPosition(std::string position) : position_(std::move(position)) {}
    const std::string& getPosition() const { return position_; }
    bool operator==(const AdViewPosition& o) const { return position_ == o.position_; }

private:
    std::string position_;
};

// The mediation extension: each ad operation one named call on its context on a phone; on every other
// platform the desktop simulation answers, synchronously and in the same event format.
class AdMediation {
public:
    static constexpr const char* EXTENSION_ID = "jp.brightkiln.Max";
    static constexpr const char* LOG_NAME = "Max";
    using Listener = std::function<void(const AdMediationEvent&)>;

    AdMediation(std::shared_ptr<plat::Extensions> extensions, plat::PlatformKind platform);
    ~AdMediation();

    // The native half's package descriptor is not part of this program: logs why and gives "ERROR".
    static std::string extensionVersion();

    // Opens the context (a phone) or builds the simulation on the stage; a second call does nothing.
    // Throws std::runtime_error when a phone's extension is missing.
    void setup(rt::Stage& stage, double stubRVDelaySec = 5, double stubAdScale = 2);
    void dispose();
    void setListener(Listener listener) { listener_ = std::move(listener); }
    bool isUseStub() const { return stub_ != nullptr; }
    // The simulation while in use (tests press its buttons through the stage).
    AdMediationStub* stub() const { return stub_.get(); }

    void initializeSdk(bool enableVerboseLogging = false);
    bool isInitializedSdk();
    void setHasUserConsent(bool hasUserConsent);
    void setIsAgeRestrictedUser(bool isAgeRestrictedUser);
    void setDoNotSell(bool doNotSell);
    void setConsentFlowSettings(bool showFlow, const std::string& privacyPolicyUrl,
                                const std::string& termsOfServiceUrl = "");
    void setDebugUserGeographyGDPR();
    bool isMuted();
    void setMute(bool enable);
    void showMediationDebugger();
    void setCreativeDebuggerEnabled(bool enable);
    void initInterstitialAd(const std::string& adUnitID);
    bool isReadyInterstitialAd();
    void loadInterstitialAd();
    bool showInterstitialAd();
    void initRewardedAd(const std::string& adUnitID);
    bool isReadyRewardedAd();
    void loadRewardedAd();
    bool showRewardedAd();
    void createBanner(const std::string& adUnitId, const AdViewPosition& bannerPosition);
    void showBanner(const std::string& adUnitId);
    void hideBanner(const std::string& adUnitId);
    void destroyBanner(const std::string& adUnitId);
    void createMRec(const std::string& adUnitId);
    void updateMRecPosition(const std::string& adUnitId, double pctWidth, int centerX, int centerY);
    void showMRec(const std::string& adUnitId);
    void hideMRec(const std::string& adUnitId);
    void destroyMRec(const std::string& adUnitId);

    // A status event of the context or the simulation; one without a code is dropped.
    void onStatus(const std::string& code, std::string_view level);

private:
    plat::ExtensionValue call(std::string_view name, const plat::ExtensionArgs& args = {});
    bool query(std::string_view name);

    std::shared_ptr<plat::Extensions> extensions_;
    plat::PlatformKind platform_;
    std::shared_ptr<plat::ExtensionContext> context_;
    std::shared_ptr<AdMediationStub> stub_;
    Listener listener_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace mofu
