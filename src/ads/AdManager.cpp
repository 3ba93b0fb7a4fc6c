#include "ads/AdManager.h"

#include "ads/InterAdType.h"
#include "ads/VideoAdResult.h"
#include "runtime/Runtime.h"
#include "services/MyAnalytics.h"
#include "shell/Main.h"
#include "shell/MainShori.h"
#include "state/Pro.h"

namespace mofu {

AdManager::AdManager(std::string lang) : RecordedService("AdManager"), lang(std::move(lang)) {
    // The last interstitial counts as 120 s ago and the last rewarded video as 30 s ago.
    lastInterMs_ = nowMs() - 120000;
    lastRewardMs_ = nowMs() - 30000;
    note("AdManager(" + this->lang + ")");
}

std::int64_t AdManager::nowMs() const {
    rt::Runtime* r = rt::Runtime::current();
    return r ? static_cast<std::int64_t>(r->getTimer()) : 0;
}

void AdManager::note(std::string call) {
    logInfo(call);
    record_.add(std::move(call));
}

void AdManager::useJishaZengamen(double haikeiAlpha) {
    jishaZengamenUsable_ = true;
    note("useJishaZengamen()");
}

void AdManager::useJishaWall(const std::string& haikei, const std::string& closeButton, const std::string& title) {
    note("useJishaWall(" + haikei + "," + closeButton + "," + title + ")");
}

void AdManager::useInterAdMC(InterAdCallback startCallback, InterAdCallback endCallback) {
    startCallback_ = std::move(startCallback);
    endCallback_ = std::move(endCallback);
    interAdMC_ = true;
    note("useInterAdMC()");
}

void AdManager::setHouchiOn(bool on, int sec) {
    houchiOn_ = on;
    note(std::string("setHouchiOn(") + (on ? "true" : "false") + ")");
}

void AdManager::setChudanFukkiOn(bool on) {
    chudanFukkiOn_ = on;
    note(std::string("setChudanFukkiOn(") + (on ? "true" : "false") + ")");
}

void AdManager::setNetworkWatcher(bool isRegularNetworkCheck, SceneClass failedSceneClass, int intervalSec) {
    regularNetworkCheck_ = isRegularNetworkCheck;
    failedSceneClass_ = std::move(failedSceneClass);
    note("setNetworkWatcher(" + std::string(isRegularNetworkCheck ? "true" : "false") + "," + failedSceneClass_.name + ")");
}

void AdManager::enableVideoAdSkipMode(bool enable) {
    skipMode_ = enable;
    note(std::string("enableVideoAdSkipMode(") + (enable ? "true" : "false") + ")");
}

void AdManager::setup(const std::optional<std::string>& idfa, bool canRequestAds) {
    note(std::string("setup(") + (idfa ? *idfa : "none") + "," + (canRequestAds ? "true" : "false") + ")");
}

bool AdManager::isNoAdMode() const { return getFromDB("System.NoAds", SaveValue(false)).toBoolean(); }

int AdManager::getLastInterSec() const { return static_cast<int>((nowMs() - lastInterMs_) / 1000); }

int AdManager::getLastRewardVideoSec() const { return static_cast<int>((nowMs() - lastRewardMs_) / 1000); }

void AdManager::addSceneChangeCnt() { ++sceneChangeCnt_; }

void AdManager::openNetworkErrorPop(rt::DisplayObjectContainer*, double x, double y) { note("openNetworkErrorPop()"); }

void AdManager::openJishaZengamen() {
    if (!jishaZengamenUsable_) return;
    ++jishaZengamenCount_;
    jishaZengamenShown_ = true;
    note("openJishaZengamen()");
}

void AdManager::closeJishaZengamen() { jishaZengamenShown_ = false; }

void AdManager::closeAllAdsAndJisha() {
    jishaZengamenShown_ = false;
    overlayShown_ = false;
    note("closeAllAdsAndJisha()");
}

void AdManager::hideAllAds() { note("hideAllAds()"); }

void AdManager::unHideAllAds() { note("unHideAllAds()"); }

bool AdManager::showInterAdMC(const std::string& type) {
    if (!interAdMC_ || sinsaMode_ || isNoAdMode()) return false;
    overlayShown_ = true;
    lastVideoFlag_ = false;
    lastType_ = type;
    note("showInterAdMC(" + type + ")");
    if (startCallback_) startCallback_(false, type);
    jishaZengamenShown_ = false;
    return true;
}

void AdManager::keepTopInterAdMC() { note("keepTopInterAdMC()"); }

// Skip mode finishes and no ready video (or one already playing) fails, both on the next turn of the
// loop; otherwise the app pauses itself while the video plays.
bool AdManager::startVideo(const std::string& eventName, FinishedCallback& finishedCallback, bool reward) {
    if (skipMode_) {
        if (finishedCallback) deliverLater([call = std::move(finishedCallback)] { call(VideoAdResult::finished); });
        return false;
    }
    if (!readyInterstitial_ || playingVideo_) {
        if (finishedCallback) deliverLater([call = std::move(finishedCallback)] { call(VideoAdResult::failed); });
        return false;
    }
    playingVideo_ = true;
    videoIsReward_ = reward;
    videoTag_ = eventName;
    videoCallback_ = std::move(finishedCallback);
    return true;
}

void AdManager::playInterstitial(const std::string& eventName, FinishedCallback finishedCallback, const std::string& type) {
    note("playInterstitial(" + eventName + "," + type + ")");
    if (!startVideo(eventName, finishedCallback, false)) return;
    lastVideoFlag_ = true;
    lastType_ = type;
    if (startCallback_) startCallback_(true, type);
    jishaZengamenShown_ = false;
    overlayShown_ = false;
    if (auto* shori = MainShori::instance()) shori->deactivate();
}

void AdManager::playRewardedAd(const std::string& eventName, FinishedCallback finishedCallback) {
    note("playRewardedAd(" + eventName + ")");
    if (Main* m = Main::getInstance(); m && m->pro) m->pro->adFlg = true;
    if (!startVideo(eventName, finishedCallback, true)) return;
    if (auto* shori = MainShori::instance()) shori->deactivate();
}

void AdManager::finishVideo(const std::string& result) {
    if (!playingVideo_) return;
    playingVideo_ = false;
    note("finishVideo(" + result + ")");
    if (auto* shori = MainShori::instance()) shori->activate();
    const bool counted = result == VideoAdResult::finished || result == VideoAdResult::canceled;
    if (videoIsReward_) {
        if (result == VideoAdResult::finished) lastRewardMs_ = nowMs();
    } else if (counted) {
        if (auto* shori = MainShori::instance(); shori && shori->analytics) shori->analytics->sendEvent("IS-" + videoTag_);
    }
    auto call = std::move(videoCallback_);
    videoCallback_ = nullptr;
    if (call) call(result);
}

void AdManager::callInterAdEndCallback() {
    if (endCallback_) endCallback_(lastVideoFlag_, lastType_.value_or(""));
    lastType_.reset();
}

void AdManager::closeInterAdMC() {
    if (!isShownInterAdMC()) return;
    overlayShown_ = false;
    callInterAdEndCallback();
    resetInterAdCondition();
}

void AdManager::resetInterAdCondition() {
    sceneChangeCnt_ = 0;
    lastInterMs_ = nowMs();
    logInfo("resetInterAdCondition() @ インステ条件をリセットしました。");
}

void AdManager::reset() {
    jishaZengamenCount_ = 0;
    resetInterAdCondition();
    note("reset()");
}

void AdManager::onActivate() {
    SystemBaseClass::onActivate();
    note("onActivate()");
}

void AdManager::onDeactivate() {
    SystemBaseClass::onDeactivate();
    note("onDeactivate()");
}

}  // namespace mofu
