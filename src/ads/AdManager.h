#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shell/IFScene.h"
#include "services/RecordedService.h"

namespace rt {
class DisplayObjectContainer;
}

namespace mofu {

// The ad manager as the shell drives it. No ad network is linked in this build: every call is recorded
// and logged, the adverts are never ready unless a test poses them so, and a shown overlay or a playing
// video stays until a test (or the desktop's stand-in) ends it.
class AdManager : public RecordedService {
public:
    using InterAdCallback = std::function<void(bool isVideoAd, const std::string& kubun)>;
    using FinishedCallback = std::function<void(const std::string& result)>;

    explicit AdManager(std::string lang = "ja");

    // ---- configuration
    void useJishaZengamen(double haikeiAlpha = 0.6);
    void useJishaWall(const std::string& haikei, const std::string& closeButton, const std::string& title);
    // The banner at the bottom of the screen, the rectangle ad and the own-app wall (recorded only).
    void showFooter() { note("showFooter()"); }
    void closeFooter() { note("closeFooter()"); }
    void showRectan() { note("showRectan()"); }
    void closeRectan() { note("closeRectan()"); }
    void showJishaWall() { note("showJishaWall()"); }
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
    bool isVideoAdSkipMode() const { return skipMode_; }
    bool isNoAdMode() const;
    bool isShownInterAdMC() const { return interAdMC_ && overlayShown_; }
    bool isReadyInterstitial() const { return readyInterstitial_; }
    bool isReadyInterAdRectan() const { return interAdMC_ && readyRectan_; }
    bool isPlayingInterstitial() const { return playingVideo_; }
    bool isShownJishaZengamen() const { return jishaZengamenShown_; }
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
    void closeJishaZengamen();

    // ---- showing and hiding
    void closeAllAdsAndJisha();
    void hideAllAds();
    void unHideAllAds();
    bool showInterAdMC(const std::string& type = "Any");
    void keepTopInterAdMC();
    void playInterstitial(const std::string& eventName, FinishedCallback finishedCallback, const std::string& type = "Any");
    void playRewardedAd(const std::string& eventName, FinishedCallback finishedCallback);
    void callInterAdEndCallback();
    void resetInterAdCondition();
    void reset();

    void onActivate() override;
    void onDeactivate() override;

    // ---- the stand-in's controls (tests and the desktop build)
    void poseReadyInterstitial(bool ready) { readyInterstitial_ = ready; }
    void poseReadyInterAdRectan(bool ready) { readyRectan_ = ready; }
    void poseSinsaMode(bool on) { sinsaMode_ = on; }
    // The player closes the shown overlay: its end callback, then the conditions reset.
    void closeInterAdMC();
    // The playing video ends with the given result.
    void finishVideo(const std::string& result);
    // The next rewarded video ends by itself with `result`, from the loop after the request (ready or
    // not); without a script an unready video fails the same way.
    void scriptVideoResult(std::string result) { scriptedResult_ = std::move(result); }
    int rewardedVideoCount() const { return getFromDB("System.RVCount", SaveValue(0)).toInt(); }

    const std::string lang;

private:
    void note(std::string call);
    bool startVideo(const std::string& eventName, FinishedCallback& finishedCallback, bool reward);
    // Hands the result to the video's callback from the loop, never inside the call that asked.
    void finishLater(std::string result);
    void rewardFinished();
    std::int64_t nowMs() const;

    InterAdCallback startCallback_, endCallback_;
    bool interAdMC_ = false;
    bool overlayShown_ = false;
    bool houchiOn_ = false;
    bool chudanFukkiOn_ = false;
    bool readyInterstitial_ = false;
    bool readyRectan_ = false;
    bool sinsaMode_ = false;
    bool skipMode_ = false;
    bool playingVideo_ = false;
    bool videoIsReward_ = false;
    bool jishaZengamenUsable_ = false;
    bool jishaZengamenShown_ = false;
    int jishaZengamenCount_ = 0;
    bool regularNetworkCheck_ = false;
    bool transitioningFailedScene_ = false;
    SceneClass failedSceneClass_;
    int sceneChangeCnt_ = 0;
    std::int64_t lastInterMs_ = 0;
    std::int64_t lastRewardMs_ = 0;
    bool lastVideoFlag_ = false;
    std::optional<std::string> lastType_;
    std::string videoTag_;
    FinishedCallback videoCallback_;
    std::optional<std::string> scriptedResult_;
    // Deferred calls of the stand-in die with it.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace mofu
