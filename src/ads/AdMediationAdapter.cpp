/*
 * Runs mediated video ads, a banner and a rectangle as a state machine fed by three sources: the
 * id reply, calls from the manager, and bridge events entering through onEvent(). Control runs
 * from start() to apiSuccessHandler() to initSDK(), then on the ready event to onSdkReady(), which
 * requests the first videos. Each video kind has a Loader whose flags and timer decide whether a
 * load may go out. A play sets playingVideoAdType_, and the close or failure event brings it to
 * deliver(), which reports to the host and loads the next video. Callbacks hold weak handles, so
 * start() needs an adapter owned by a shared_ptr.
 */
#include "ads/AdMediationAdapter.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "ads/AdMediation.h"
#include "ads/AdType.h"
#include "ads/VideoAdResult.h"
#include "kilnkit/utility/UrlCoding.h"
#include "runtime/Timer.h"
#include "services/ApiHelper.h"

namespace mofu {
namespace {

std::string flag(bool b) { return b ? "true" : "false"; }

}  // namespace

AdMediationAdapter::AdMediationAdapter(Host& host, Setup setup, bool enableDebug, std::shared_ptr<IFLogger> logger)
    : SystemBaseClass("AppLovinMax", enableDebug, std::move(logger)), host_(host), setup_(std::move(setup)) {
    logInfo(std::string("AdMediationAdapter() @ VERSION: ") + VERSION + ", extension: " + AdMediation::extensionVersion());
}

AdMediationAdapter::~AdMediationAdapter() { dispose(); }

void AdMediationAdapter::start() {
    const std::weak_ptr<AdMediationAdapter> self = weak_from_this();
    // The retry timers are created before any ids are handled, because local ids are processed
    // synchronously further down. They are only prepared here; retryLoad() sets the real delay and
    // starts them.
    for (bool rewarded : {false, true}) {
        auto& timer = loader(rewarded).retryTimer;
        timer = rt::Timer::create(1000, 1);
        timer->setOnTimer([self, rewarded] {
            if (auto me = self.lock()) me->onRetryTimer(rewarded);
        });
    }
    // Local ids take the same path as a server reply, but apiHelper_ stays null, so the release
    // and retry steps in the handler do nothing.
    if (setup_.localIds) {
        apiSuccessHandler(*setup_.localIds);
        return;
    }
    apiHelper_ = std::make_shared<ApiHelper>(setup_.http, "AppLovinMax_API", isEnabledDebugLog);
    apiHelper_->setUrl(setup_.scheme + "://" + setup_.domain + "/api_v1/get_max.php?app_id=" +
                           std::to_string(setup_.appID),
                       true, 10, 5);
    apiHelper_->successHandler = [self](const std::string& response) {
        if (auto me = self.lock()) me->apiSuccessHandler(response);
    };
    apiHelper_->sendRequest();
}

// ---------------------------------------------------------------- ids

void AdMediationAdapter::apiSuccessHandler(const std::string& response) {
    logDebug("apiSuccessHandler() @ " + response);
    // The helper is released once this handler has returned (it defers a dispose asked for inside).
    auto release = [this] {
        // Moving the helper into a local empties apiHelper_ first, so onActivate() and dispose()
        // no longer reach it, while the local keeps it alive through its own dispose().
        if (!apiHelper_) return;
        auto helper = std::move(apiHelper_);
        helper->dispose();
    };
    // This ends the id fetch without a retry. isCompletedApi_ stays false, so initSDK() keeps
    // skipping at that check.
    if (response.empty() || response == "&chd=0") {
        logWarning("apiSuccessHandler() @ 取得データが空のため終了。");
        release();
        return;
    }
    // An unparsable reply is the one case that asks again, which is why the helper is kept here
    // and not released. The log at error level carries the byte count, while the text itself goes
    // to the debug log.
    const auto fields = UrlCoding::parseVariables(response);
    if (!fields) {
        logError("apiSuccessHandler() @ 受信データが不正。リトライします。");
        logError("apiSuccessHandler() @ unreadable reply (" + std::to_string(response.size()) + " bytes)");
        if (apiHelper_) apiHelper_->retryRequest();
        return;
    }
    const bool ios = setup_.platform == plat::PlatformKind::Ios;
    // Builds the key from kind and platform: "re" gives max_re_ios on iOS and max_re_and on every
    // other platform, the desktop included. An empty value counts as absent, so later code can
    // test has_value() alone.
    auto id = [&](const char* kind) -> std::optional<std::string> {
        auto v = UrlCoding::find(*fields, std::string("max_") + kind + (ios ? "_ios" : "_and"));
        if (!v || v->empty()) return std::nullopt;
        return v;
    };
    adUnitIdRV_ = id("re");
    adUnitIdIS_ = id("in");
    adUnitIdBN_ = id("ban");
    adUnitIdMR_ = id("rec");
    // One id is enough to go on. Kinds without an id are skipped in onSdkReady() and refused by
    // checkReady().
    if (!adUnitIdRV_ && !adUnitIdIS_ && !adUnitIdBN_ && !adUnitIdMR_) {
        logWarning("apiSuccessHandler() @ AdUnitId が一つも含まれていないため終了。");
        release();
        return;
    }
    // Must be set before initSDK(), which tests it. If the identifier or the permission is still
    // outstanding, that call returns and the setter that brings the last piece starts the SDK.
    isCompletedApi_ = true;
    release();
    initSDK();
}

// ---------------------------------------------------------------- start

void AdMediationAdapter::setup(const std::optional<std::string>& idfa, bool canRequestAds) {
    // Like the two setters below, this stores its values and tries the start again, so the order
    // in which ids, identifier and permission arrive does not matter. Withdrawing a value after
    // the start does not stop the running SDK.
    idfa_ = idfa;
    canRequestAds_ = canRequestAds;
    initSDK();
}

void AdMediationAdapter::setIDFA(const std::optional<std::string>& idfa) {
    idfa_ = idfa;
    initSDK();
}

void AdMediationAdapter::setCanRequestAds(bool canRequestAds) {
    canRequestAds_ = canRequestAds;
    initSDK();
}

void AdMediationAdapter::initSDK() {
    // Keeps repeated setter calls from building a second bridge, both while the start is under way
    // and after it.
    if (isInitializedSDK_ || isInitializingSDK_) {
        logInfo("initSDK() @ スキップ: 初期化中または初期化済み (isInitializedSDK: " + flag(isInitializedSDK_) +
                ", isInitializingSDK: " + flag(isInitializingSDK_) + ")");
        return;
    }
    if (!isSupportedPlatform) return logInfo("initSDK() @ スキップ: この端末はサポートされていません。");
    // Only a missing optional blocks the start; an identifier that is present but empty passes
    // this check.
    if (!idfa_) return logInfo("initSDK() @ スキップ: IDFA を取得できていない。");
    if (!isCompletedApi_) return logInfo("initSDK() @ スキップ: サーバーから AdUnitId を取得できていない。");
    if (!canRequestAds_) return logInfo("initSDK() @ スキップ: 広告リクエストが許可されていない。");

    // The identifier and the ids are logged at debug level only.
    logDebug("initSDK() @ IDFA: " + *idfa_ + ", IS: " + adUnitIdIS_.value_or("") + ", RV: " +
             adUnitIdRV_.value_or("") + ", BN: " + adUnitIdBN_.value_or("") + ", MR: " + adUnitIdMR_.value_or(""));
    // Raised before the bridge is touched so that a nested call to initSDK() returns early. It is
    // lowered by onSdkReady(), by the catch block below or by dispose().
    isInitializingSDK_ = true;
    try {
        // Thrown inside the try so that a missing stage ends in the same cleanup as a bridge
        // failure.
        if (!setup_.stage) throw std::runtime_error("no stage");
        auto bridge = std::make_shared<AdMediation>(setup_.extensions, setup_.platform);
        const std::weak_ptr<AdMediationAdapter> self = weak_from_this();
        // The adapter owns the bridge, so a strong handle in the listener could keep both alive in
        // a cycle.
        bridge->setListener([self](const AdMediationEvent& e) {
            if (auto me = self.lock()) me->onEvent(e);
        });
        bridge->setup(*setup_.stage);
        // Stored before initializeSdk() so that onSdkReady() finds the bridge even if the ready
        // event arrives during that call.
        extension_ = bridge;
        bridge->setConsentFlowSettings(false, setup_.privacyPolicyUrl, "");
        if (isEnabledDebugLog) bridge->setCreativeDebuggerEnabled(true);
        bridge->initializeSdk(isEnabledDebugLog);
        logInfo("initSDK() @ SDK 初期化開始...");
    } catch (const std::exception& e) {
        // Clearing the flag and the bridge returns to the state before the attempt, so a later
        // setter call can try again. Nothing here schedules that retry.
        isInitializingSDK_ = false;
        extension_.reset();
        logError(std::string("initSDK() @ SDK 初期化失敗: ") + e.what());
    }
}

void AdMediationAdapter::onSdkReady() {
    logInfo("didInitializeSdk() @ SDK 初期化完了");
    // Both flags change before any load, because loadInterstitial() and loadRewardedAd() go
    // through checkReady(), which needs isInitializedSDK_.
    isInitializingSDK_ = false;
    isInitializedSDK_ = true;
    // The local copy keeps the bridge alive through the calls below even if extension_ is emptied
    // on the way.
    auto bridge = extension_;
    if (!bridge) return;
    if (adUnitIdIS_) {
        bridge->initInterstitialAd(*adUnitIdIS_);
        loadInterstitial();
    }
    if (adUnitIdRV_) {
        bridge->initRewardedAd(*adUnitIdRV_);
        loadRewardedAd();
    }
    // The banner and the rectangle are created hidden so that loading can begin without showing
    // them. showBanner() reveals the banner; the rectangle appears through showMRec() or, if the
    // host already counts it as shown, when its load event arrives.
    if (adUnitIdBN_ && host_.shouldLoadFooter()) {
        bridge->createBanner(*adUnitIdBN_, useHeaderBanner_ ? AdViewPosition::TOP_CENTER : AdViewPosition::BOTTOM_CENTER);
        bridge->hideBanner(*adUnitIdBN_);
    }
    if (adUnitIdMR_ && host_.shouldLoadRectan()) {
        bridge->createMRec(*adUnitIdMR_);
        bridge->hideMRec(*adUnitIdMR_);
    }
}

// ---------------------------------------------------------------- loading

bool AdMediationAdapter::checkReady(const std::optional<std::string>& adUnitId) const {
    // Callers dereference both extension_ and the id right after this returns true, so all three
    // conditions have to stay.
    return extension_ && isInitializedSDK_ && adUnitId.has_value();
}

// Safe to call repeatedly in the sense that each guard drops a needless request: no demand, not
// ready, in stock, loading, waiting to retry, or playing.
void AdMediationAdapter::loadInterstitial() {
    if (!host_.shouldLoadInterstitial()) return logDebug("loadInterstitial() @ スキップ: 読み込み不要");
    if (!checkReady(adUnitIdIS_)) return logWarning("loadInterstitial() @ 利用不可");
    if (extension_->isReadyInterstitialAd()) return logDebug("loadInterstitial() @ スキップ: 在庫あり");
    if (interstitialLoad_.loading) return logDebug("loadInterstitial() @ スキップ: 読み込み中");
    // A pending retry wins over direct requests; otherwise polling isReadyInterstitial() would
    // bypass the growing delay.
    if (interstitialLoad_.retryTimer && interstitialLoad_.retryTimer->running())
        return logDebug("loadInterstitial() @ スキップ: 再試行待ち");
    // Blocks loading of the kind being played until deliver() clears the type. An interstitial can
    // still load while a rewarded video plays.
    if (playingVideoAdType_ == std::string(AdType::INTERSTITIAL_VIDEO))
        return logDebug("loadInterstitial() @ スキップ: 再生中");
    // Set before the bridge call, so that a result reported during the call clears the flag
    // instead of being overwritten by it.
    interstitialLoad_.loading = true;
    extension_->loadInterstitialAd();
}

// Follows the same guard order as loadInterstitial(), but with rewardLoad_, so the two kinds load
// and back off independently.
void AdMediationAdapter::loadRewardedAd() {
    if (!host_.shouldLoadRewardedAd()) return logDebug("loadRewardedAd() @ スキップ: 読み込み不要");
    if (!checkReady(adUnitIdRV_)) return logWarning("loadRewardedAd() @ 利用不可");
    if (extension_->isReadyRewardedAd()) return logDebug("loadRewardedAd() @ スキップ: 在庫あり");
    if (rewardLoad_.loading) return logDebug("loadRewardedAd() @ スキップ: 読み込み中");
    if (rewardLoad_.retryTimer && rewardLoad_.retryTimer->running())
        return logDebug("loadRewardedAd() @ スキップ: 再試行待ち");
    if (playingVideoAdType_ == std::string(AdType::REWORDED_VIDEO))
        return logDebug("loadRewardedAd() @ スキップ: 再生中");
    rewardLoad_.loading = true;
    extension_->loadRewardedAd();
}

// Either result ends the request. Success also zeroes the attempt count, so the next failure
// starts again from the shortest delay; failure goes to retryLoad() before the hook hears of it.
void AdMediationAdapter::onLoaded(bool rewarded, bool success) {
    Loader& l = loader(rewarded);
    l.loading = false;
    if (success) {
        l.attempt = 0;
        if (l.retryTimer) l.retryTimer->stop();
    } else {
        retryLoad(rewarded);
    }
    auto& hook = rewarded ? rewardLoadedCallback_ : interstitialLoadedCallback_;
    if (!hook) return;
    try {
        // Calls a copy, so the hook may replace the stored callback while it runs. A
        // std::exception from it is logged and does not reach the event source.
        auto call = hook;
        call(success);
    } catch (const std::exception& e) {
        logError(rewarded ? "onRewardedAdLoaded() @ コールバック実行時に例外発生"
                          : "onInterstitialLoaded() @ コールバック実行時に例外発生");
        logError(e.what());
    }
}

void AdMediationAdapter::retryLoad(bool rewarded) {
    Loader& l = loader(rewarded);
    // During a pause no timer is started and the attempt is not counted. The flag parks the load
    // until onActivate() picks it up.
    if (suspended()) {
        l.suspended = true;
        return;
    }
    ++l.attempt;
    // The delay doubles and is capped at the fourth attempt: attempts 1, 2, 3 and 4 wait 2000,
    // 4000, 8000 and 16000 ms, and attempt 5 waits 16000 ms again.
    const int delay = static_cast<int>(std::pow(2, std::min(4, l.attempt))) * 1000;
    if (l.retryTimer) {
        l.retryTimer->reset();
        l.retryTimer->setDelay(delay);
        l.retryTimer->start();
    }
    const std::string tail = std::to_string(l.attempt) + ", 遅延:" + std::to_string(delay) + "ミリ秒)";
    logInfo(rewarded ? "retryLoadRewardedAd() @ リワードの読み込み再試行. (試行回数:" + tail
                     : "retryLoadInterstitial() @ インタースティシャルの読み込み再試行. (試行回数:" + tail);
}

void AdMediationAdapter::onRetryTimer(bool rewarded) {
    Loader& l = loader(rewarded);
    // Stopped first, because the load functions skip while this timer is running.
    if (l.retryTimer) l.retryTimer->stop();
    if (extension_ && (rewarded ? extension_->isReadyRewardedAd() : extension_->isReadyInterstitialAd())) return;
    // The pause may have begun after the timer was started, so it is checked again here.
    if (suspended()) {
        l.suspended = true;
        return;
    }
    if (rewarded) loadRewardedAd();
    else loadInterstitial();
}

// More than a query: empty stock also triggers a load. The guards in loadInterstitial() keep
// frequent polling from piling up requests.
bool AdMediationAdapter::isReadyInterstitial() {
    if (!checkReady(adUnitIdIS_)) {
        logWarning("isReadyInterstitial() @ 利用不可");
        return false;
    }
    if (!extension_->isReadyInterstitialAd()) {
        logWarning("isReadyInterstitial() @ インステ在庫なし");
        loadInterstitial();
        return false;
    }
    return true;
}

// Also requests a load when stock is empty, through loadRewardedAd() and its guards.
bool AdMediationAdapter::isReadyRewardedAd() {
    if (!checkReady(adUnitIdRV_)) {
        logWarning("isReadyRewardedAd() @ 利用不可");
        return false;
    }
    if (!extension_->isReadyRewardedAd()) {
        logDebug("isReadyRewardedAd() @ リワード在庫なし");
        loadRewardedAd();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- playing

void AdMediationAdapter::playInterstitial() {
    // A refusal reports failed straight to the host and bypasses deliver(), so the state of a
    // video already playing stays untouched.
    const char* refused = nullptr;
    if (isPlayingVideoAd_) refused = "playInterstitial() @ 既に再生中のため再生不可";
    else if (!checkReady(adUnitIdIS_)) refused = "playInterstitial() @ 利用不可";
    else if (!extension_->isReadyInterstitialAd()) refused = "playInterstitial() @ インステ在庫なし";
    if (refused) {
        logWarning(refused);
        host_.finishedInterstitialCallback(VideoAdResult::failed);
        return;
    }
    // deliver() later picks the host callback from this value, and loadInterstitial() uses it to
    // hold back loading during the play.
    playingVideoAdType_ = AdType::INTERSTITIAL_VIDEO;
    host_.willPlayInterstitialCallback();
    isGiveReward_ = false;
    isFinishedVideoAd_ = false;
    isPlayingVideoAd_ = true;
    // Reads extension_ afresh, because the host callback above could have led to dispose(), which
    // empties it.
    if (auto bridge = extension_) bridge->showInterstitialAd();
}

void AdMediationAdapter::playRewardedAd() {
    const char* refused = nullptr;
    if (isPlayingVideoAd_) refused = "playRewardedAd() @ 既に再生中のため再生不可";
    else if (!checkReady(adUnitIdRV_)) refused = "playRewardedAd() @ 利用不可";
    else if (!extension_->isReadyRewardedAd()) refused = "playRewardedAd() @ リワード在庫なし";
    if (refused) {
        logWarning(refused);
        host_.finishedRewardedAdCallback(VideoAdResult::failed);
        return;
    }
    playingVideoAdType_ = AdType::REWORDED_VIDEO;
    host_.willPlayRewardedAdCallback();
    // Clears any reward left by an earlier play; the outcome of this one depends on the flag.
    isGiveReward_ = false;
    isFinishedVideoAd_ = false;
    isPlayingVideoAd_ = true;
    // Start of the time measured by checkForceGiveReward(). Interstitials leave it at -1, so they
    // earn no reward by time.
    rewardStartTime_ = nowMs();
    if (auto bridge = extension_) bridge->showRewardedAd();
}

// The state is settled before the manager hears the outcome, which may start the next play at once.
void AdMediationAdapter::deliver(const std::string& result) {
    isFinishedVideoAd_ = true;
    isPlayingVideoAd_ = false;
    // The type is copied and cleared before the callbacks, since a host that starts the next play
    // sets it again, and the load call skips a kind still marked as playing. With no type recorded
    // neither branch runs, so a stray close event reports no outcome.
    const auto type = playingVideoAdType_;
    playingVideoAdType_.reset();
    if (type == std::string(AdType::INTERSTITIAL_VIDEO)) {
        host_.finishedInterstitialCallback(result);
        loadInterstitial();
    } else if (type == std::string(AdType::REWORDED_VIDEO)) {
        host_.finishedRewardedAdCallback(result);
        loadRewardedAd();
    }
}

void AdMediationAdapter::checkForceGiveReward() {
    // Grants the reward by elapsed time when no reward event came. Started at 20000 ms, a close at
    // 35000 gives 15000 >= 15 * 1000 and grants it; a close at 34999 does not. It never withdraws
    // a reward. Without a clock nowMs() is 0 throughout, so the limit is not reached.
    if (rewardStartTime_ >= 0 && nowMs() - rewardStartTime_ >= FORCE_REWARDED_SEC * 1000) {
        isGiveReward_ = true;
        logInfo("checkForceGiveReward() @ 再生開始から" + std::to_string(FORCE_REWARDED_SEC) +
                "秒経過していたのでリワード報酬を付与した。");
    }
    // Back to the unset mark, so one start time is evaluated once.
    rewardStartTime_ = -1;
}

void AdMediationAdapter::onHide(bool rewarded) {
    // An interstitial has no reward to wait for, so its outcome goes out at once. For a rewarded
    // video isPlayingVideoAd_ stays true during the wait, and a new play is refused until
    // deliver() runs.
    if (!rewarded) return deliver(VideoAdResult::finished);
    // A reward notice right after the close still counts: the outcome waits a second.
    rewardCallbackDelayTimer_ = rt::Timer::create(1000, 1);
    const std::weak_ptr<AdMediationAdapter> self = weak_from_this();
    rewardCallbackDelayTimer_->setOnTimer([self] {
        auto me = self.lock();
        if (!me) return;
        // The timer is dropped before delivery because the host may start another play from inside
        // the callback. The local me keeps the adapter alive until the handler ends.
        me->rewardCallbackDelayTimer_.reset();
        me->deliver(me->isGiveReward_ ? VideoAdResult::finished : VideoAdResult::canceled);
    });
    rewardCallbackDelayTimer_->start();
}

// A display failure does not wait for a late reward, but one already granted turns the result into
// finished.
void AdMediationAdapter::onFailToDisplay() { deliver(isGiveReward_ ? VideoAdResult::finished : VideoAdResult::failed); }

// ---------------------------------------------------------------- events

void AdMediationAdapter::onEvent(const AdMediationEvent& e) {
    const std::string net = "(AdNetwork: " + e.adNetworkName + ")";
    if (isEnabledDebugLog)
        logDebug("onEvent() @ " + e.type + " AdUnitID: " + e.adUnitID + ", network: " + e.adNetworkName + ", dsp: " +
                 e.dspName + ", creative: " + e.creativeId + ", placement: " + e.placement + ", error: " + e.errorCode +
                 " " + e.errorMessage);
    const std::string& t = e.type;
    // Events handled by type alone return before the ad unit is matched.
    if (t == AdMediationEvent::DID_INITIALIZE_SDK) return onSdkReady();
    if (t == AdMediationEvent::DID_REWARD_USER) {
        logInfo("didRewardUser() @ リワード報酬が付与された。");
        // Only records the reward; the host learns of it when deliver() reports finished.
        isGiveReward_ = true;
        return;
    }
    if (t == AdMediationEvent::DID_PAY_REVENUE) return onRevenue(e);
    // Has to run before the close and failure branches below, because onFailToDisplay() reads
    // isGiveReward_ immediately.
    if (t == AdMediationEvent::DID_HIDE || t == AdMediationEvent::DID_FAIL_TO_DISPLAY) checkForceGiveReward();
    if (t == AdMediationEvent::DID_AD_EXPANDED || t == AdMediationEvent::DID_AD_COLLAPSED)
        return logDebug(t + "() @ " + e.adUnitID);

    // At most one of these four is true. If two kinds share an id, the earlier one in this order
    // gets the event: interstitial, rewarded, banner, rectangle. An unknown id matches none and
    // has no further effect.
    const bool is = adUnitIdIS_ && e.adUnitID == *adUnitIdIS_;
    const bool rv = !is && adUnitIdRV_ && e.adUnitID == *adUnitIdRV_;
    const bool bn = !is && !rv && adUnitIdBN_ && e.adUnitID == *adUnitIdBN_;
    const bool mr = !is && !rv && !bn && adUnitIdMR_ && e.adUnitID == *adUnitIdMR_;
    if (t == AdMediationEvent::DID_LOAD) {
        if (is || rv) {
            logInfo(std::string("didLoad() @ ") + (is ? "インステ" : "リワード") + "動画のロードが完了した。" + net);
            // Exactly one of is and rv holds here, so rv alone serves as the rewarded argument.
            onLoaded(rv, true);
        } else if (bn) {
            isLoadedBanner_ = true;
        } else if (mr) {
            isLoadedMRec_ = true;
            // Covers a rectangle that was asked for before it had loaded: it is placed with the
            // values kept by the last showMRec().
            if (host_.isShownRectan() && extension_) {
                extension_->updateMRecPosition(*adUnitIdMR_, pctMrecWidth_, mrecCenterX_, mrecCenterY_);
                extension_->showMRec(*adUnitIdMR_);
            }
        }
    } else if (t == AdMediationEvent::DID_FAIL_TO_LOAD) {
        if (is || rv) {
            logError(std::string("didFailToLoad() @ ") + (is ? "インステ" : "リワード") + "動画のロードに失敗した。" + net);
            onLoaded(rv, false);
        } else if (bn) {
            logError("didFailToLoad() @ バナーの読み込みに失敗した。" + net);
            isLoadedBanner_ = false;
        } else if (mr) {
            logError("didFailToLoad() @ MRec の読み込みに失敗した。" + net);
            isLoadedMRec_ = false;
        }
    } else if (t == AdMediationEvent::DID_DISPLAY) {
        if (is || rv) logInfo(std::string("didDisplay() @ ") + (is ? "インステ" : "リワード") + "動画が表示された。" + net);
    } else if (t == AdMediationEvent::DID_CLICK) {
        if (is || rv) {
            logInfo("didClick() @ 広告がクリックされた。" + net);
            // A click on a rewarded video counts as earning the reward, so a later close reports
            // finished. For an interstitial the flag is cleared, and its close reports finished
            // regardless.
            isGiveReward_ = rv;
            host_.tapVideoAdCallback();
        }
    } else if (t == AdMediationEvent::DID_HIDE) {
        if (is || rv) {
            logInfo(std::string("didHide() @ ") + (is ? "インステ" : "リワード") + "動画が閉じられた。" + net);
            onHide(rv);
        }
    } else if (t == AdMediationEvent::DID_FAIL_TO_DISPLAY) {
        if (is || rv) {
            logError("didFailToDisplay() @ 動画の表示に失敗した。" + net);
            onFailToDisplay();
        }
    }
}

// Revenue that is not finite or below 0 is dropped before either receiver sees it.
void AdMediationAdapter::onRevenue(const AdMediationEvent& e) {
    const double revenue = e.revenue();
    // The finite check is needed beside the sign check, since NaN < 0 is false and would pass.
    // Zero revenue is accepted and forwarded.
    if (!std::isfinite(revenue) || revenue < 0) {
        logWarning("didPayRevenue() @ 不正な収益を破棄しました。(" + e.revenueText + ")");
        return;
    }
    // Either receiver may be unset and is then skipped without affecting the other.
    if (setup_.logAdImpression) setup_.logAdImpression(e.adUnitID, e.adFormat, e.adNetworkName, revenue);
    if (setup_.addAdRevenue) setup_.addAdRevenue(revenue, "USD");
}

// ---------------------------------------------------------------- banner and rectangle

void AdMediationAdapter::setUseHeaderBanner(bool useHeader) {
    useHeaderBanner_ = useHeader;
    // Before the SDK is ready the choice is only stored, and onSdkReady() applies it. Afterwards
    // the banner is created again at the chosen edge and left hidden, so the caller has to call
    // showBanner() to see it.
    if (!isInitializedSDK_ || !adUnitIdBN_ || !extension_) return;
    extension_->createBanner(*adUnitIdBN_, useHeader ? AdViewPosition::TOP_CENTER : AdViewPosition::BOTTOM_CENTER);
    extension_->hideBanner(*adUnitIdBN_);
}

// Stricter than showBanner(), which needs the SDK and an id but not a finished load.
bool AdMediationAdapter::isReadyBanner() const { return checkReady(adUnitIdBN_) && isLoadedBanner_; }

void AdMediationAdapter::showBanner() {
    if (!checkReady(adUnitIdBN_)) return logWarning("showBanner() @ 利用不可");
    extension_->showBanner(*adUnitIdBN_);
}

void AdMediationAdapter::hideBanner() {
    if (!checkReady(adUnitIdBN_)) return logWarning("hideBanner() @ 利用不可");
    extension_->hideBanner(*adUnitIdBN_);
}

bool AdMediationAdapter::isReadyMRec() const { return checkReady(adUnitIdMR_) && isLoadedMRec_; }

void AdMediationAdapter::showMRec(double width, int centerX, int centerY) {
    if (!checkReady(adUnitIdMR_)) return logWarning("showMRec() @ 利用不可");
    const Screen& s = setup_.screen;
    // Width as a share of the display: 320 of 640 gives 0.5. A display width of zero or less falls
    // back to 1 and avoids the division.
    pctMrecWidth_ = s.displayWidth > 0 ? width / s.displayWidth : 1;
    // Truncated toward zero after every step.
    auto cut = [](double v) { return std::trunc(v); };
    double x = centerX, y = centerY;
    if (setup_.platform == plat::PlatformKind::Ios) {
        // On iOS the margin is added before scaling. With centerX 320, widths 750 and 640 and
        // scale 2, the margin is 55, the sum 375 and the result 750. Swapping the steps would
        // leave the margin unscaled.
        x = cut(x + cut((s.originalDisplayWidth - s.currentStageWidth) / 2));
        y = cut(y + cut((s.originalDisplayHeight - s.currentStageHeight) / 2));
        x = cut(x * s.screenScale);
        y = cut(y * s.screenScale);
    } else {
        // Elsewhere scaling comes first, then the margin around the scaled stage is added and the
        // margin around STAGE_WIDTH removed. With centerX 320, scale 1.5, stage widths 640 and
        // resolution 1080: 480, plus 60 is 540, minus 220 is 320.
        x = cut(x * s.screenScale);
        y = cut(y * s.screenScale);
        x = cut(x + cut((s.screenResolutionX - s.stageWidth * s.screenScale) / 2));
        y = cut(y + cut((s.screenResolutionY - s.stageHeight * s.screenScale) / 2));
        x = cut(x - cut((s.screenResolutionX - s.STAGE_WIDTH) / 2));
        y = cut(y - cut((s.screenResolutionY - s.STAGE_HEIGHT) / 2));
    }
    // Kept in members because the load event in onEvent() places the rectangle again from them.
    mrecCenterX_ = static_cast<int>(x);
    mrecCenterY_ = static_cast<int>(y);
    extension_->updateMRecPosition(*adUnitIdMR_, pctMrecWidth_, mrecCenterX_, mrecCenterY_);
    extension_->showMRec(*adUnitIdMR_);
}

void AdMediationAdapter::hideMRec() {
    if (!checkReady(adUnitIdMR_)) return logWarning("hideMRec() @ 利用不可");
    extension_->hideMRec(*adUnitIdMR_);
}

// ---------------------------------------------------------------- the rest

bool AdMediationAdapter::isMuted() { return extension_ && extension_->isMuted(); }
// Without a bridge this call is dropped and not remembered, as are the two below, so a setting
// made before the SDK start has to be repeated.
void AdMediationAdapter::setMute(bool enable) {
    if (extension_) extension_->setMute(enable);
}
void AdMediationAdapter::showDebugger() {
    if (extension_) extension_->showMediationDebugger();
}
void AdMediationAdapter::setCreativeDebuggerEnabled(bool enable) {
    if (extension_) extension_->setCreativeDebuggerEnabled(enable);
}

void AdMediationAdapter::onActivate() {
    SystemBaseClass::onActivate();
    if (apiHelper_) apiHelper_->onActivate();
    // Resumes loads parked by retryLoad() or onRetryTimer(). The attempt count is kept, so another
    // failure continues the backoff where it stood.
    if (interstitialLoad_.suspended) {
        interstitialLoad_.suspended = false;
        loadInterstitial();
    }
    if (rewardLoad_.suspended) {
        rewardLoad_.suspended = false;
        loadRewardedAd();
    }
}

void AdMediationAdapter::onDeactivate() {
    SystemBaseClass::onDeactivate();
    // The retry timers keep running; one that fires while suspended() is true is parked by
    // onRetryTimer().
    if (apiHelper_) apiHelper_->onDeactivate();
}

void AdMediationAdapter::dispose() {
    // The destructor calls this too, so an explicit dispose() beforehand must make the second call
    // do nothing.
    if (disposed_) return;
    disposed_ = true;
    // With these cleared checkReady() is false, so host calls made from here on are refused.
    isInitializedSDK_ = isInitializingSDK_ = false;
    for (Loader* l : {&interstitialLoad_, &rewardLoad_}) l->retryTimer.reset();
    rewardCallbackDelayTimer_.reset();
    if (apiHelper_) {
        auto helper = std::move(apiHelper_);
        helper->dispose();
    }
    // Emptying extension_ first means code re-entered during teardown finds no bridge. The views
    // are destroyed while the bridge still works, and the listener is removed before dispose() so
    // that its events no longer come back here.
    if (auto bridge = std::move(extension_)) {
        if (adUnitIdBN_) bridge->destroyBanner(*adUnitIdBN_);
        if (adUnitIdMR_) bridge->destroyMRec(*adUnitIdMR_);
        bridge->setListener(nullptr);
        bridge->dispose();
    }
    SystemBaseClass::dispose();
}

}  // namespace mofu
