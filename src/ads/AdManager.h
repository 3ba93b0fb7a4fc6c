#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads/AdMediationAdapter.h"
#include "ads/OwnPageEnv.h"
#include "shell/GameContext.h"
#include "shell/IFScene.h"
#include "services/RecordedService.h"

namespace rt {
class DisplayObjectContainer;
class Timer;
}

namespace mofu {

class Appjisha;
class BaseVideoLoading;
class Zengamen;

// The one facade of advertising. Videos run through the mediation adapter (on the desktop, its
// simulation); the banner, rectangle and overlay are still recorded stand-ins. The own-company pages
// (AdManagerPages.cpp) open in the platform's web views.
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
    // The banner at the bottom of the screen, the rectangle ad and the own-app wall (recorded only).
    void showFooter() { note("showFooter()"); }
    void closeFooter() { note("closeFooter()"); }
    void showRectan() { note("showRectan()"); }
    void closeRectan() { note("closeRectan()"); }
    void showJishaWall();
    void useInterAdMC(InterAdCallback startCallback, InterAdCallback endCallback);
    void setHouchiOn(bool on, int sec = -1);
    bool getHouchiOn() const { return houchiOn_; }
    void setChudanFukkiOn(bool on);
    bool getChudanFukkiOn() const { return chudanFukkiOn_; }
    void setNetworkWatcher(bool isRegularNetworkCheck, SceneClass failedSceneClass, int intervalSec = 180);
    void enableVideoAdSkipMode(bool enable = true);
    void setup(const std::optional<std::string>& idfa, bool canRequestAds);

    // ---- queries
    bool isSinsaMode() const { return sinsaMode_; }
    bool isNoAdMode() const;
    bool isShownInterAdMC() const { return interAdMC_ && overlayShown_; }
    bool isReadyInterAdRectan() const { return interAdMC_ && readyRectan_; }
    bool isShownJishaZengamen() const;
    int getLastInterChangeCnt() const { return sceneChangeCnt_; }
    int getLastInterSec() const;
    int getLastRewardVideoSec() const;
    void addSceneChangeCnt();
    bool isNetworkReachable() const { return true; }
    bool isRegularNetworkCheck() const { return regularNetworkCheck_; }
    const SceneClass& failedSceneClass() const { return failedSceneClass_; }
    bool transitioningFailedScene() const { return transitioningFailedScene_; }
    bool isOpenNetworkErrorPop() const { return false; }
    void openNetworkErrorPop(rt::DisplayObjectContainer* scene, double x, double y);

    // ---- own-company pages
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

    // ---- showing and hiding
    void closeAllAdsAndJisha();
    void hideAllAds();
    void unHideAllAds();
    bool showInterAdMC(const std::string& type = "Any");
    void keepTopInterAdMC();
    void callInterAdEndCallback();
    void resetInterAdCondition();
    void reset();

    void onActivate() override;
    void onDeactivate() override;

    // ---- videos: each request is answered exactly once, possibly before the call returns
    void playRewardedAd(const std::string& tag, FinishedCallback callback);
    void playInterstitial(const std::string& tag, FinishedCallback callback, const std::string& kind = "Any");
    bool isReadyRewardedAd();
    bool isReadyInterstitial();
    bool isPlayingVideoAd() const;
    bool isPlayingInterstitial() const { return isPlayingVideoAd(); }
    bool isPlayingRewardedAd() const { return isPlayingVideoAd(); }
    bool shouldLoadInterstitial() const override { return !sinsaMode_ && !isNoAdMode(); }
    bool shouldLoadRewardedAd() const override { return true; }
    bool shouldLoadFooter() const override { return !sinsaMode_ && !isNoAdMode(); }
    bool shouldLoadRectan() const override { return !sinsaMode_ && !isNoAdMode(); }
    bool isShownRectan() const override { return false; }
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
    bool isVideoAdSkipMode() const { return skipMode_; }
    bool isAdFailureMode() const { return failureMode_; }
    void enableAdFailureMode(bool enable = true) { failureMode_ = enable; }
    void showVideoAdDebugger();
    void enableDebugMode(bool enable = true);
    const std::shared_ptr<AdMediationAdapter>& adapter() const { return maxAd_; }
    const std::optional<std::string>& IDFA() const { return idfa_; }

    // ---- the stand-in's controls (tests and the desktop build)
    void poseReadyInterAdRectan(bool ready) { readyRectan_ = ready; }
    void poseSinsaMode(bool on) { sinsaMode_ = on; }
    // The player closes the shown overlay: its end callback, then the conditions reset.
    void closeInterAdMC();
    int rewardedVideoCount() const { return getRewardedAdViewsCount(); }

    const std::string lang;

private:
    void note(std::string call);
    std::int64_t nowMs() const;
    void onCheckLoadedVideo();
    void endWait();
    void onLoadingTimeout();
    void countUp(const char* key);
    // Calls the kept callback once and drops it.
    void answer(const std::string& result);
    void afterVideo(const std::string& prefix, bool send, const std::string& result);

    InterAdCallback startCallback_, endCallback_;
    bool interAdMC_ = false;
    bool overlayShown_ = false;
    bool houchiOn_ = false;
    bool chudanFukkiOn_ = false;
    bool readyRectan_ = false;
    bool sinsaMode_ = false;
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
