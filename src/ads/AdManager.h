#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads/AdMediationAdapter.h"
#include "ads/OwnPageEnv.h"
#include "runtime/Point.h"
#include "shell/GameContext.h"
#include "shell/IFScene.h"
#include "services/RecordedService.h"

namespace rt {
class DisplayObject;
class DisplayObjectContainer;
class Timer;
}

namespace mofu {

class ApiHelper;
class Appjisha;
class BaseInterAdMC;
class BaseVideoLoading;
class DefaultNetworkErrorPop;
class INetworkWatcher;
class Zengamen;

// The one facade of advertising: whether ads may show at all (store-review, no-ads and failure modes),
// where the banner and the rectangle ad sit, the static interstitial overlay and the videos, all through
// the mediation adapter (on the desktop, its simulation). The own-company pages (AdManagerPages.cpp)
// open in the platform's web views.
class AdManager : public RecordedService, public AdMediationAdapter::Host {
public:
    using InterAdCallback = std::function<void(bool isVideoAd, const std::string& kubun)>;
    using FinishedCallback = std::function<void(const std::string& result)>;

    struct Setup {
        std::string lang = "ja";
        // The game's services as they are filled in (the manager is built before most of them).
        GameContextPtr context;
        // Where the wait popup lives (the document object).
        std::weak_ptr<rt::DisplayObjectContainer> displayList;
        AdMediationAdapter::Setup adapter;
        // What the own-company pages need.
        OwnPageEnv pages;
    };

    explicit AdManager(Setup setup);
    ~AdManager() override;

    // ---- configuration
    void useJishaZengamen(double haikeiAlpha = 0.6);
    void useJishaWall(const std::string& haikei, const std::string& closeButton, const std::string& title);
    void showJishaWall();
    void useInterAdMC(InterAdCallback startCallback = nullptr, InterAdCallback endCallback = nullptr);
    void setNetworkWatcher(bool isRegularNetworkCheck, SceneClass failedSceneClass, int intervalSec = 180);
    void enableVideoAdSkipMode(bool enable = true);
    void setup(const std::optional<std::string>& idfa, bool canRequestAds);

    // ---- modes
    bool isSinsaMode() const { return sinsaMode_; }
    bool sinsaCheck() const { return !sinsaMode_; }
    // "System.NoAds"; anything but a Boolean true reads as off.
    bool isNoAdMode() const;
    void enableNoAdsMode();
    void disableNoAdsMode();
    bool isAdFailureMode() const { return failureMode_; }
    void enableAdFailureMode(bool enable = true);
    bool isVideoAdSkipMode() const { return skipMode_; }
    const std::optional<std::string>& IDFA() const { return idfa_; }

    // ---- banner and rectangle ad
    bool shouldLoadFooter() const override { return adsAllowed(); }
    bool shouldLoadRectan() const override { return adsAllowed(); }
    bool isReadyFooter() const;
    bool isReadyHeader() const { return isReadyFooter(); }
    bool isReadyRectan() const;
    bool isReadyInterAdRectan() const { return isReadyRectan(); }
    bool isShownFooter() const { return shownFooter_; }
    bool isShownHeader() const { return shownHeader_; }
    bool isShownRectan() const override { return shownMRec_; }
    bool isShownInterAdMRec() const { return shownInterAdMRec_; }
    void showFooter();
    void showHeader();
    void closeFooter();
    void closeHeader();
    // The screen's slot: over `target` (a placeholder clip), or the last slot without one.
    void showRectan(const rt::DisplayObject* target = nullptr);
    void closeRectan();
    // The overlay's slot; it wins over the screen's while in use.
    void showInterAdRectan(const rt::DisplayObject* target = nullptr);
    void closeInterAdRectan();
    rt::Point mrecCenterPoint() const { return mrec_.center; }
    double mrecWidth() const { return mrec_.width; }
    rt::Point interAdMRecCenterPoint() const { return interAdMRec_.center; }
    double interAdMRecWidth() const { return interAdMRec_.width; }
    void hideAllAds();
    void unHideAllAds();
    void closeAllAdsAndJisha();

    // ---- static interstitial overlay and the interstitial condition
    const std::shared_ptr<BaseInterAdMC>& interAdMC() const { return interAdMC_; }
    bool isShownInterAdMC() const;
    bool showInterAdMC(const std::string& interAdType = "Any");
    void closeInterAdMC();
    void enableInterAdMC() { isEnableInterAd_ = true; }
    void disableInterAdMC() { isEnableInterAd_ = false; }
    void keepTopInterAdMC();
    void setHouchiOn(bool on, int sec = -1);
    bool getHouchiOn() const;
    void setChudanFukkiOn(bool on);
    bool getChudanFukkiOn() const;
    void callInterAdStartCallback(bool isVideoAd, const std::string& interAdType);
    void callInterAdEndCallback();
    void interAdClosedCallback() {}
    void resetInterAdCondition();
    int getLastInterSec() const;
    int getLastRewardVideoSec() const;
    int getLastInterChangeCnt() const { return sceneChangeCnt_; }
    void addSceneChangeCnt() { ++sceneChangeCnt_; }
    void setHouchiDispSec(int) {}

    // ---- network watching
    // The installed watcher never reports a failure.
    bool isNetworkReachable() const;
    bool isRegularNetworkCheck() const { return regularNetworkCheck_; }
    const SceneClass& failedSceneClass() const { return failedSceneClass_; }
    bool transitioningFailedScene() const { return transitioningFailedScene_; }
    bool isOpenNetworkErrorPop() const;
    void openNetworkErrorPop(rt::DisplayObjectContainer* scene, double x = 0, double y = 0);
    const std::shared_ptr<DefaultNetworkErrorPop>& networkErrorPop() const { return networkErrorPop_; }
    INetworkWatcher* networkWatcher() const { return networkWatcher_.get(); }

    // ---- own-company pages
    bool isShownJishaZengamen() const;
    int jishaZengamenCount() const { return jishaZengamenCount_; }
    // Opens the full-screen page (the title scene asks when none was shown since the last reset).
    void openJishaZengamen();
    // Closes the page when it is open and drops it: the next opening builds a new one.
    void closeJishaZengamen();
    bool isShownJishaWall() const;
    void closeJishaWall();
    // The live pages, none when not built (tests look at them).
    const std::shared_ptr<Zengamen>& jishaZengamen() const { return jishaZengamen_; }
    const std::shared_ptr<Appjisha>& jishaWall() const { return jishaWall_; }

    // ---- activation and reboot
    void reset();
    void onActivate() override;
    void onDeactivate() override;

    // ---- entry points kept for old callers
    bool _is_disp_interAdMC() const { return isShownInterAdMC(); }
    bool _start_interAdMC(const std::string& interAdType = "Any") { return showInterAdMC(interAdType); }
    void _stop_interAdMC() { closeInterAdMC(); }
    void _adStopAll();
    void _adActiveAll();
    void _adChudanAll();
    void _adReloadAll();

    // ---- videos: each request is answered exactly once, possibly before the call returns
    void playRewardedAd(const std::string& tag, FinishedCallback callback);
    void playInterstitial(const std::string& tag, FinishedCallback callback, const std::string& kind = "Any");
    bool isReadyRewardedAd();
    bool isReadyInterstitial();
    bool isPlayingVideoAd() const;
    bool isPlayingInterstitial() const { return isPlayingVideoAd(); }
    bool isPlayingRewardedAd() const { return isPlayingVideoAd(); }
    bool shouldLoadInterstitial() const override { return adsAllowed(); }
    bool shouldLoadRewardedAd() const override { return true; }
    int getLastInterVideoSec() const;
    void willPlayInterstitialCallback() override;
    void willPlayRewardedAdCallback() override;
    void finishedInterstitialCallback(const std::string& result) override;
    void finishedRewardedAdCallback(const std::string& result) override;
    void tapVideoAdCallback() override;
    // Installs the wait popup on top of the display list, hidden; the one installed before leaves it.
    void setVideoLoading(std::shared_ptr<BaseVideoLoading> popup);
    const std::shared_ptr<BaseVideoLoading>& videoLoading() const { return videoLoadingPop_; }
    int getRewardedAdViewsCount() const;
    int getInterstitialViewsCount() const;
    void resetRewardedAdViewsCount();
    void resetInterstitialViewsCount();
    void setRewardedAdLoadCallback(std::function<void(bool)> f);
    void setInterstitialLoadCallback(std::function<void(bool)> f);
    void showVideoAdDebugger();
    void enableDebugMode(bool enable = true);
    const std::shared_ptr<AdMediationAdapter>& adapter() const { return maxAd_; }

    int rewardedVideoCount() const { return getRewardedAdViewsCount(); }

    const std::string lang;

private:
    // A rectangle slot: a centre in stage coordinates and a width in stage pixels.
    struct Slot {
        rt::Point center{0, 0};
        double width = 0;
    };
    void note(std::string call);
    bool adsAllowed() const { return !sinsaMode_ && !isNoAdMode(); }
    bool showsAllowed() const { return adsAllowed() && !failureMode_; }
    void placeMRec(const Slot& slot);
    // Follows the screen's placeholder while it moves (a popup growing in).
    void followTarget();
    void checkSinsaMode(const AdMediationAdapter::Setup& setup);
    void sinsaApiSuccessHandler(const std::string& response);
    // Review or no-ads mode turned on: nothing wanted stays on screen.
    void closeForbiddenAds();
    std::int64_t nowMs() const;
    void onCheckLoadedVideo();
    void endWait();
    void onLoadingTimeout();
    void countUp(const char* key);
    // Calls the kept callback once and drops it.
    void answer(const std::string& result);
    void afterVideo(const std::string& prefix, bool send, const std::string& result);

    InterAdCallback startCallback_, endCallback_;
    std::shared_ptr<BaseInterAdMC> interAdMC_;
    bool isEnableInterAd_ = true;
    bool sinsaMode_ = false;
    std::shared_ptr<ApiHelper> sinsaApi_;
    bool shownFooter_ = false, shownHeader_ = false, changedHeader_ = false;
    bool shownMRec_ = false, shownInterAdMRec_ = false;
    Slot mrec_, interAdMRec_;
    std::weak_ptr<const rt::DisplayObject> mrecTarget_;
    std::unique_ptr<INetworkWatcher> networkWatcher_;
    std::shared_ptr<DefaultNetworkErrorPop> networkErrorPop_;
    bool skipMode_ = false;
    bool failureMode_ = false;
    bool jishaZengamenUsable_ = false;
    // Own-company pages.
    void makeJishaZengamen();
    void jishaZengamenClosedCallback(int flg);
    void jishaWallClosedCallback(int flg);
    OwnPageEnv pageEnv_;
    std::shared_ptr<Zengamen> jishaZengamen_;
    double jishaZengamenHaikeiAlpha_ = 0;
    std::shared_ptr<Appjisha> jishaWall_;
    bool jishaWallUsable_ = false;
    std::string jishaWallHaikei_, jishaWallCloseButton_, jishaWallTitle_;
    int jishaZengamenCount_ = 0;
    bool regularNetworkCheck_ = false;
    bool transitioningFailedScene_ = false;
    SceneClass failedSceneClass_;
    int sceneChangeCnt_ = 0;
    // Since process start; the overlay and the gates only read differences.
    std::int64_t lastInterMs_ = 0;
    std::int64_t lastRewardMs_ = 0;
    std::int64_t lastInterVideoMs_ = 0;
    bool lastVideoFlag_ = false;
    std::optional<std::string> lastType_;
    std::optional<std::string> eventName_;
    FinishedCallback videoFinishedCallback_;
    // Held weakly: the context holds this manager.
    std::weak_ptr<GameContext> context_;
    std::weak_ptr<rt::DisplayObjectContainer> displayList_;
    std::function<std::int64_t()> clock_;
    std::optional<std::string> idfa_;
    std::shared_ptr<AdMediationAdapter> maxAd_;
    std::shared_ptr<BaseVideoLoading> videoLoadingPop_;
    std::shared_ptr<rt::Timer> loadingTimeoutTimer_;
    bool waiting_ = false;
};

}  // namespace mofu
