#include "ads/AdManager.h"

#include "ads/DefaultVideoLoading.h"
#include "ads/InterAdType.h"
#include "ads/VideoAdResult.h"
#include "runtime/EnterFrame.h"
#include "runtime/Runtime.h"
#include "runtime/Timer.h"
#include "services/MyAnalytics.h"
#include "shell/Main.h"
#include "shell/MainShori.h"
#include "state/Pro.h"

namespace mofu {

AdManager::AdManager(Setup setup)
    : RecordedService("AdManager"), lang(setup.lang), pageEnv_(std::move(setup.pages)), context_(std::move(setup.context)),
      displayList_(std::move(setup.displayList)), clock_(setup.adapter.nowMs) {
    // The last interstitial counts as 120 s ago and the last rewarded video as 30 s ago.
    lastInterMs_ = nowMs() - 120000;
    lastInterVideoMs_ = nowMs();
    lastRewardMs_ = nowMs() - 30000;
    note("AdManager(" + lang + ")");
    maxAd_ = std::make_shared<AdMediationAdapter>(*this, std::move(setup.adapter));
    maxAd_->start();
    loadingTimeoutTimer_ = rt::Timer::create(30000, 1);
    loadingTimeoutTimer_->setOnTimer(rt::bindWeak(lifetime_, [this] { onLoadingTimeout(); }));
    setVideoLoading(DefaultVideoLoading::create(lang));
}

AdManager::~AdManager() {
    if (maxAd_) maxAd_->dispose();
}

std::int64_t AdManager::nowMs() const { return clock_ ? clock_() : 0; }

void AdManager::note(std::string call) {
    logInfo(call);
    record_.add(std::move(call));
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
    // The identifier goes to the debug log only.
    logDebug(std::string("setup() @ IDFA: ") + (idfa ? *idfa : "none"));
    // The call record stays in memory (tests read it); only the log is kept free of the identifier.
    record_.add(std::string("setup(") + (idfa ? *idfa : "none") + "," + (canRequestAds ? "true" : "false") + ")");
    idfa_ = idfa;
    maxAd_->setup(idfa, canRequestAds);
}

bool AdManager::isNoAdMode() const { return getFromDB("System.NoAds", SaveValue(false)).toBoolean(); }

int AdManager::getLastInterSec() const { return static_cast<int>((nowMs() - lastInterMs_) / 1000); }

int AdManager::getLastRewardVideoSec() const { return static_cast<int>((nowMs() - lastRewardMs_) / 1000); }

void AdManager::addSceneChangeCnt() { ++sceneChangeCnt_; }

void AdManager::openNetworkErrorPop(rt::DisplayObjectContainer*, double x, double y) { note("openNetworkErrorPop()"); }

void AdManager::closeAllAdsAndJisha() {
    closeJishaZengamen();
    closeJishaWall();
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
    closeJishaZengamen();
    closeJishaWall();
    return true;
}

void AdManager::keepTopInterAdMC() { note("keepTopInterAdMC()"); }

// ---------------------------------------------------------------- videos

bool AdManager::isReadyRewardedAd() { return maxAd_->isReadyRewardedAd(); }
bool AdManager::isReadyInterstitial() { return maxAd_->isReadyInterstitial(); }
bool AdManager::isPlayingVideoAd() const { return maxAd_->isPlayingVideoAd(); }

void AdManager::playRewardedAd(const std::string& tag, FinishedCallback callback) {
    logInfo("playRewardedAd() @ リワード再生開始。Event:" + tag);
    record_.add("playRewardedAd(" + tag + ")");
    if (auto c = context_.lock(); c && c->pro) c->pro->adFlg = true;
    eventName_ = tag;
    videoFinishedCallback_ = std::move(callback);
    if (skipMode_) {
        countUp("System.RVCount");
        finishedRewardedAdCallback(VideoAdResult::finished);
        return;
    }
    if (failureMode_) {
        finishedRewardedAdCallback(VideoAdResult::failed);
        return;
    }
    if (!maxAd_->isReadyRewardedAd()) {
        if (videoLoadingPop_) videoLoadingPop_->show();
        loadingTimeoutTimer_->reset();
        loadingTimeoutTimer_->start();
        waiting_ = true;
        rt::onEnterFrame(lifetime_.owner(), [this] { onCheckLoadedVideo(); }, "onCheckLoadedVideo");
        return;
    }
    maxAd_->playRewardedAd();
}

void AdManager::endWait() {
    waiting_ = false;
    loadingTimeoutTimer_->stop();
    rt::offEnterFrame(lifetime_.owner().get(), "onCheckLoadedVideo");
    if (videoLoadingPop_) videoLoadingPop_->close();
}

void AdManager::onCheckLoadedVideo() {
    if (!waiting_) return;
    if (videoLoadingPop_ && videoLoadingPop_->isCancel()) {
        logDebug("onCheckLoadedVideo() @ ユーザーによってキャンセルされた。");
        endWait();
        answer(VideoAdResult::canceled);
        return;
    }
    if (!maxAd_->isReadyRewardedAd()) return;
    endWait();
    maxAd_->playRewardedAd();
}

void AdManager::onLoadingTimeout() {
    if (!waiting_) return;
    endWait();
    answer(VideoAdResult::timeout);
}

void AdManager::playInterstitial(const std::string& tag, FinishedCallback callback, const std::string& kind) {
    logInfo("playInterstitial() @ インステ再生開始。Event:" + tag);
    record_.add("playInterstitial(" + tag + "," + kind + ")");
    eventName_ = tag;
    videoFinishedCallback_ = std::move(callback);
    if (skipMode_) {
        countUp("System.ISCount");
        finishedInterstitialCallback(VideoAdResult::finished);
        return;
    }
    if (failureMode_ || !maxAd_->isReadyInterstitial()) {
        finishedInterstitialCallback(VideoAdResult::failed);
        return;
    }
    lastVideoFlag_ = true;
    lastType_ = kind;
    if (startCallback_) startCallback_(true, kind);
    maxAd_->playInterstitial();
}

// Before a video: the pages and the overlay close and the app pauses itself until the video ends.
void AdManager::willPlayInterstitialCallback() { willPlayRewardedAdCallback(); }

void AdManager::willPlayRewardedAdCallback() {
    logInfo("-------------------- VIDEO AD START --------------------");
    closeJishaZengamen();
    closeJishaWall();
    overlayShown_ = false;
    if (auto c = context_.lock())
        if (auto shori = c->lifecycle.lock()) shori->deactivate(true);
}

void AdManager::finishedInterstitialCallback(const std::string& result) {
    logInfo("finishedInterstitialCallback() @ インステ終了。Result: " + result);
    const bool counted = result == VideoAdResult::finished || result == VideoAdResult::canceled;
    if (counted) {
        lastInterVideoMs_ = nowMs();
        countUp("System.ISCount");
    }
    afterVideo("IS-", counted, result);
}

void AdManager::finishedRewardedAdCallback(const std::string& result) {
    logInfo("finishedRewardedAdCallback() @ リワード終了。Result: " + result);
    const bool counted = result == VideoAdResult::finished;
    if (counted) {
        lastRewardMs_ = nowMs();
        countUp("System.RVCount");
    }
    afterVideo("RV-", counted, result);
}

void AdManager::afterVideo(const std::string& prefix, bool send, const std::string& result) {
    logInfo("-------------------- VIDEO AD END --------------------");
    auto c = context_.lock();
    if (c)
        if (auto shori = c->lifecycle.lock()) shori->activate(true);
    if (send && eventName_ && !eventName_->empty() && c && c->analytics) c->analytics->sendEvent(prefix + *eventName_);
    eventName_.reset();
    answer(result);
}

void AdManager::answer(const std::string& result) {
    auto call = std::move(videoFinishedCallback_);
    videoFinishedCallback_ = nullptr;
    if (call) call(result);
}

void AdManager::tapVideoAdCallback() { logInfo("-------------------- VIDEO AD TAP --------------------"); }

void AdManager::countUp(const char* key) { setForDB(key, SaveValue(getFromDB(key, SaveValue(0)).toInt() + 1)); }

int AdManager::getRewardedAdViewsCount() const { return getFromDB("System.RVCount", SaveValue(0)).toInt(); }
int AdManager::getInterstitialViewsCount() const { return getFromDB("System.ISCount", SaveValue(0)).toInt(); }
void AdManager::resetRewardedAdViewsCount() { setForDB("System.RVCount", SaveValue(0)); }
void AdManager::resetInterstitialViewsCount() { setForDB("System.ISCount", SaveValue(0)); }
void AdManager::setRewardedAdLoadCallback(std::function<void(bool)> f) { maxAd_->setRewardedAdLoadedCallback(std::move(f)); }
void AdManager::setInterstitialLoadCallback(std::function<void(bool)> f) {
    maxAd_->setInterstitialLoadedCallback(std::move(f));
}
void AdManager::showVideoAdDebugger() { maxAd_->showDebugger(); }
void AdManager::enableDebugMode(bool enable) { maxAd_->setCreativeDebuggerEnabled(enable); }
int AdManager::getLastInterVideoSec() const { return static_cast<int>((nowMs() - lastInterVideoMs_) / 1000); }

void AdManager::setVideoLoading(std::shared_ptr<BaseVideoLoading> popup) {
    auto list = displayList_.lock();
    if (videoLoadingPop_ && list && videoLoadingPop_->parent() == list) list->removeChild(videoLoadingPop_);
    videoLoadingPop_ = std::move(popup);
    if (videoLoadingPop_ && list) list->addChild(videoLoadingPop_);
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
    maxAd_->onActivate();
    note("onActivate()");
}

void AdManager::onDeactivate() {
    SystemBaseClass::onDeactivate();
    note("onDeactivate()");
}

}  // namespace mofu
