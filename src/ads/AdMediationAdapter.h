#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/DeviceFacts.h"
#include "runtime/Owner.h"
#include "shell/SystemBaseClass.h"

namespace plat {
class Extensions;
class HttpClient;
}  // namespace plat
namespace rt {
class Stage;
class Timer;
}  // namespace rt

namespace mofu {

class AdMediation;
struct AdMediationEvent;
class ApiHelper;

// Connects the ad manager with the mediation SDK through the bridge: fetches the ad unit ids, starts the
// SDK once ids, identifier and consent are all there, keeps one video of each kind loaded, turns each
// play into exactly one outcome, and places the banner and the rectangle.
class AdMediationAdapter : public SystemBaseClass, public std::enable_shared_from_this<AdMediationAdapter> {
public:
    static constexpr const char* VERSION = "2.0.0.0";
    static constexpr int FORCE_REWARDED_SEC = 15;

    // What the adapter asks of and reports to its manager.
    class Host {
    public:
        virtual ~Host() = default;
        virtual bool shouldLoadInterstitial() const = 0;
        virtual bool shouldLoadRewardedAd() const = 0;
        virtual bool shouldLoadFooter() const = 0;
        virtual bool shouldLoadRectan() const = 0;
        virtual bool isShownRectan() const = 0;
        virtual void willPlayInterstitialCallback() = 0;
        virtual void willPlayRewardedAdCallback() = 0;
        virtual void finishedInterstitialCallback(const std::string& result) = 0;
        virtual void finishedRewardedAdCallback(const std::string& result) = 0;
        virtual void tapVideoAdCallback() = 0;
    };

    // The screen facts the rectangle's placement is converted with.
    struct Screen {
        double displayWidth = 640;
        double stageWidth = 640, stageHeight = 1120;
        double currentStageWidth = 640, currentStageHeight = 1120;
        double originalDisplayWidth = 640, originalDisplayHeight = 1120;
        double screenScale = 1;
        double screenResolutionX = 640, screenResolutionY = 1120;
        double STAGE_WIDTH = 640, STAGE_HEIGHT = 1120;
    };

    struct Setup {
        std::shared_ptr<plat::HttpClient> http;
        std::shared_ptr<plat::Extensions> extensions;
        rt::Stage* stage = nullptr;
        plat::PlatformKind platform = plat::PlatformKind::Desktop;
        std::string scheme = "https";
        std::string domain;
        int appID = 252;
        // An id reply to use in place of the server's (the desktop without a real server); none asks.
        std::optional<std::string> localIds;
        std::string privacyPolicyUrl;
        Screen screen;
        // Whether the app is in its own or the system's pause.
        std::function<bool()> suspended;
        // A millisecond clock from process start.
        std::function<std::int64_t()> nowMs;
        // The paid-impression receivers: the analytics SDK service, then attribution (USD).
        std::function<void(const std::string& adUnitId, const std::string& adFormat, const std::string& network,
                           double revenue)>
            logAdImpression;
        std::function<void(double revenue, const std::string& currency)> addAdRevenue;
    };

    AdMediationAdapter(Host& host, Setup setup, bool enableDebug = false, std::shared_ptr<IFLogger> logger = nullptr);
    ~AdMediationAdapter() override;
    // Sends the request for the ids (or reads the local ones); separate from the constructor so that
    // handlers can hold a weak handle.
    void start();

    void setup(const std::optional<std::string>& idfa, bool canRequestAds);
    void setIDFA(const std::optional<std::string>& idfa);
    void setCanRequestAds(bool canRequestAds);
    void initSDK();
    void onActivate() override;
    void onDeactivate() override;

    bool isPlayingVideoAd() const { return isPlayingVideoAd_; }
    bool isFinishedVideoAd() const { return isFinishedVideoAd_; }
    bool checkReady(const std::optional<std::string>& adUnitId) const;
    bool isReadyInterstitial();
    bool isReadyRewardedAd();
    void playInterstitial();
    void playRewardedAd();
    void setInterstitialLoadedCallback(std::function<void(bool)> f) { interstitialLoadedCallback_ = std::move(f); }
    void setRewardedAdLoadedCallback(std::function<void(bool)> f) { rewardLoadedCallback_ = std::move(f); }

    void setUseHeaderBanner(bool useHeader);
    bool isReadyBanner() const;
    void showBanner();
    void hideBanner();
    bool isReadyMRec() const;
    void showMRec(double width, int centerX, int centerY);
    void hideMRec();
    bool isMuted();
    void setMute(bool enable);
    void showDebugger();
    void setCreativeDebuggerEnabled(bool enable);
    void dispose() override;

    // For tests and the developer tools: the bridge once the SDK start began, and the state.
    AdMediation* bridge() const { return extension_.get(); }
    bool isInitializedSDK() const { return isInitializedSDK_; }
    bool isCompletedApi() const { return isCompletedApi_; }
    const std::optional<std::string>& adUnitIdRV() const { return adUnitIdRV_; }
    const std::optional<std::string>& adUnitIdIS() const { return adUnitIdIS_; }
    double pctMrecWidth() const { return pctMrecWidth_; }
    int mrecCenterX() const { return mrecCenterX_; }
    int mrecCenterY() const { return mrecCenterY_; }

private:
    // One video kind's loading state.
    struct Loader {
        bool loading = false;
        bool suspended = false;
        int attempt = 0;
        std::shared_ptr<rt::Timer> retryTimer;
    };
    void apiSuccessHandler(const std::string& response);
    void onEvent(const AdMediationEvent& e);
    void onSdkReady();
    void loadInterstitial();
    void loadRewardedAd();
    void onLoaded(bool rewarded, bool success);
    void retryLoad(bool rewarded);
    void onRetryTimer(bool rewarded);
    void deliver(const std::string& result);
    void checkForceGiveReward();
    void onHide(bool rewarded);
    void onFailToDisplay();
    void onRevenue(const AdMediationEvent& e);
    bool suspended() const { return setup_.suspended && setup_.suspended(); }
    std::int64_t nowMs() const { return setup_.nowMs ? setup_.nowMs() : 0; }
    Loader& loader(bool rewarded) { return rewarded ? rewardLoad_ : interstitialLoad_; }

    Host& host_;
    Setup setup_;
    std::shared_ptr<AdMediation> extension_;
    std::shared_ptr<ApiHelper> apiHelper_;
    bool isPlayingVideoAd_ = false;
    bool isFinishedVideoAd_ = false;
    bool isGiveReward_ = false;
    std::optional<std::string> playingVideoAdType_;
    std::optional<std::string> idfa_;
    bool canRequestAds_ = false;
    std::optional<std::string> adUnitIdIS_, adUnitIdRV_, adUnitIdBN_, adUnitIdMR_;
    bool isCompletedApi_ = false;
    bool isInitializedSDK_ = false;
    bool isInitializingSDK_ = false;
    Loader interstitialLoad_, rewardLoad_;
    std::function<void(bool)> interstitialLoadedCallback_, rewardLoadedCallback_;
    std::shared_ptr<rt::Timer> rewardCallbackDelayTimer_;
    std::int64_t rewardStartTime_ = -1;
    bool isLoadedBanner_ = false, isLoadedMRec_ = false;
    bool useHeaderBanner_ = false;
    double pctMrecWidth_ = 1;
    int mrecCenterX_ = 0, mrecCenterY_ = 0;
    bool disposed_ = false;
};

}  // namespace mofu
