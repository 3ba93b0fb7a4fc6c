/*
 * Decides which ads appear and when, and hands the actual display to the AdMediationAdapter in
 * maxAd_. Banner and rectangle calls keep the game's wishes in the shown flags, so a temporary
 * hide can be undone and the still overlay can borrow the rectangle for a while. A video request
 * stores one callback, may wait for loading, and ends in answer(), which gives the result to that
 * callback once. Played videos pass through afterVideo() first, which wakes the app and reports
 * the event. Timers and frame hooks are tied to lifetime_, and elapsed times are measured with the
 * clock from the setup.
 */
#include "ads/AdManager.h"

#include <cmath>

#include "ads/DefaultVideoLoading.h"
#include "ads/InterAdMC.h"
#include "ads/InterAdType.h"
#include "ads/NetworkWatcher.h"
#include "ads/VideoAdResult.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/EnterFrame.h"
#include "runtime/Runtime.h"
#include "runtime/Timer.h"
#include "services/ApiHelper.h"
#include "services/MyAnalytics.h"
#include "shell/Main.h"
#include "shell/MainShori.h"
#include "shell/SceneController.h"
#include "state/Pro.h"

namespace mofu {

AdManager::AdManager(Setup setup)
    : RecordedService("AdManager"), lang(setup.lang), pageEnv_(std::move(setup.pages)), context_(std::move(setup.context)),
      displayList_(std::move(setup.displayList)), clock_(setup.adapter.nowMs) {
    // The last interstitial counts as 120 s ago and the last rewarded video as 30 s ago.
    lastInterMs_ = nowMs() - 120000;
    // Unlike the two times around it, this one starts at now, so getLastInterVideoSec() begins at
    // 0 while getLastInterSec() begins at 120 and getLastRewardVideoSec() at 30.
    lastInterVideoMs_ = nowMs();
    lastRewardMs_ = nowMs() - 30000;
    note("AdManager(" + lang + ")");
    // Copied before the adapter setup is moved away, because checkSinsaMode() still needs its
    // platform, domain, app ID and HTTP access.
    const AdMediationAdapter::Setup server = setup.adapter;
    maxAd_ = std::make_shared<AdMediationAdapter>(*this, std::move(setup.adapter));
    maxAd_->start();
    checkSinsaMode(server);
    // A single shot of 30 seconds, created here but started only when a rewarded video has to wait
    // for loading.
    loadingTimeoutTimer_ = rt::Timer::create(30000, 1);
    loadingTimeoutTimer_->setOnTimer(rt::bindWeak(lifetime_, [this] { onLoadingTimeout(); }));
    setVideoLoading(DefaultVideoLoading::create(lang));
}

// The overlay was created with a reference to this manager, so it is detached first. The pending
// mode check, the network watcher and the adapter are then disposed if they exist.
AdManager::~AdManager() {
    if (interAdMC_) interAdMC_->detach();
    if (sinsaApi_) sinsaApi_->dispose();
    if (networkWatcher_) networkWatcher_->dispose();
    if (maxAd_) maxAd_->dispose();
}

// Without a clock the time stands still at 0. getLastInterSec() then starts at (0 + 120000) / 1000
// = 120 and drops to 0 at the first resetInterAdCondition().
std::int64_t AdManager::nowMs() const { return clock_ ? clock_() : 0; }

// Logged first, because the string is moved into the record afterwards.
void AdManager::note(std::string call) {
    logInfo(call);
    record_.add(std::move(call));
}

void AdManager::enableVideoAdSkipMode(bool enable) {
    skipMode_ = enable;
    logDebug(std::string("enableVideoAdSkipMode() @ ") + (enable ? "true" : "false"));
}

void AdManager::setup(const std::optional<std::string>& idfa, bool canRequestAds) {
    // The identifier goes to the debug log only.
    logDebug(std::string("setup() @ IDFA: ") + (idfa ? *idfa : "none"));
    // The call record stays in memory (tests read it); only the log is kept free of the identifier.
    record_.add(std::string("setup(") + (idfa ? *idfa : "none") + "," + (canRequestAds ? "true" : "false") + ")");
    idfa_ = idfa;
    maxAd_->setup(idfa, canRequestAds);
}

// Whole seconds, with the rest cut off: 30999 ms gives 30. The start point moves only when a
// rewarded video finishes, so canceled and failed ones do not restart the count.
int AdManager::getLastRewardVideoSec() const { return static_cast<int>((nowMs() - lastRewardMs_) / 1000); }

// ---------------------------------------------------------------- modes

// Asked once per process; only the phone whose store reviews builds against a server flag has one.
void AdManager::checkSinsaMode(const AdMediationAdapter::Setup& setup) {
    if (setup.platform != plat::PlatformKind::Ios) {
        logInfo("CheckSinsaMode() @ iOS ではないので審査モード OFF にします。");
        return;
    }
    sinsaApi_ = std::make_shared<ApiHelper>(setup.http, "SinsaCheckApi", true);
    sinsaApi_->setUrl("https://" + setup.domain + "/api_v1/get_shinsei.php?app_id=" + std::to_string(setup.appID), true,
                      30, 30);
    // Only a successful reply sets the mode; until one arrives sinsaMode_ keeps the value it had.
    sinsaApi_->successHandler = rt::bindWeak(lifetime_, [this](const std::string& r) { sinsaApiSuccessHandler(r); });
    sinsaApi_->sendRequest();
}

// Turns the server's reply into the mode. A reply without the key switches the mode on, so an
// unreadable answer leads to fewer ads rather than more.
void AdManager::sinsaApiSuccessHandler(const std::string& response) {
    static const std::string key = "sinsei_v_no=";
    const auto at = response.find(key);
    if (at == std::string::npos) {
        logWarning("sinsaApiSuccessHandler() @ 受信データが不正です。");
        sinsaMode_ = true;
    } else {
        // Compared as it stands: a trailing line break names another version.
        std::string rest = response;
        // Only the key is cut out, so text before it would stay in the comparison as well. For
        // example "sinsei_v_no=1.2.0" leaves "1.2.0", and the mode is on when MainShori::vNo is
        // exactly that.
        rest.erase(at, key.size());
        sinsaMode_ = rest == MainShori::vNo;
    }
    logInfo(std::string("sinsaApiSuccessHandler() @ 審査モードは ") + (sinsaMode_ ? "ON" : "OFF") + " です。");
    // The reply arrives later than the first shows, so ads already on screen are taken down here
    // and the overlay's idle trigger is switched off.
    if (sinsaMode_ || isNoAdMode()) {
        if (interAdMC_) interAdMC_->setHouchi(false);
        closeForbiddenAds();
    }
    // Disposed from inside its own handler: the helper finishes the dispose once the handler returns.
    if (auto api = std::move(sinsaApi_)) api->dispose();
}

// Only a stored boolean true counts. A missing entry or a value of another type means ads are not
// switched off.
bool AdManager::isNoAdMode() const {
    const SaveValue v = getFromDB("System.NoAds", SaveValue(false));
    return v.isBoolean() && v.toBoolean();
}

void AdManager::enableNoAdsMode() {
    logInfo("enableNoAdsMode() @ 広告非表示モード ON");
    setForDB("System.NoAds", SaveValue(true), true);
    closeForbiddenAds();
}

void AdManager::disableNoAdsMode() {
    logInfo("disableNoAdsMode() @ 広告非表示モード OFF");
    setForDB("System.NoAds", SaveValue(false), true);
    unHideAllAds();
}

// These closes clear the wanted flags too, so unHideAllAds() does not bring the ads back. If both
// rectangles are shown, closeRectan() first hands the place to the overlay's one, and
// closeInterAdRectan() then finds nothing wanted and hides it.
void AdManager::closeForbiddenAds() {
    closeFooter();
    closeHeader();
    closeRectan();
    closeInterAdRectan();
}

// Switching on hides what is wanted (the shows are refused); switching off brings nothing back by itself.
void AdManager::enableAdFailureMode(bool enable) {
    // The mode changes before the close and show pairs below, so the shows are judged by the new
    // setting. Each flag is tested before its close clears it.
    failureMode_ = enable;
    if (shownFooter_) {
        closeFooter();
        showFooter();
    }
    if (shownHeader_) {
        closeHeader();
        showHeader();
    }
    if (shownMRec_) {
        closeRectan();
        showRectan();
    }
}

// ---------------------------------------------------------------- banner and rectangle

bool AdManager::isReadyFooter() const { return !failureMode_ && maxAd_->isReadyBanner(); }

// Failure mode reports the rectangle as not ready, whatever the adapter has loaded.
bool AdManager::isReadyRectan() const { return !failureMode_ && maxAd_->isReadyMRec(); }

// Footer and header are two positions of one banner, so wanting one cancels the other.
void AdManager::showFooter() {
    if (!showsAllowed()) return;
    shownHeader_ = false;
    shownFooter_ = true;
    // The wish is already recorded at this point. While the overlay is up only the display is
    // skipped, and unHideAllAds() can show the banner later.
    if (isShownInterAdMC()) return logDebug("showFooter() @ 静止インステ表示中なので表示スキップ。");
    // changedHeader_ remembers that the banner was moved to the top, so the adapter is told about
    // the position only when it really changes.
    if (changedHeader_) {
        maxAd_->setUseHeaderBanner(false);
        changedHeader_ = false;
    }
    maxAd_->showBanner();
}

void AdManager::showHeader() {
    if (!showsAllowed()) return;
    shownHeader_ = true;
    shownFooter_ = false;
    if (isShownInterAdMC()) return logDebug("showHeader() @ 静止インステ表示中なので表示スキップ。");
    if (!changedHeader_) {
        maxAd_->setUseHeaderBanner(true);
        changedHeader_ = true;
    }
    maxAd_->showBanner();
}

// Hides the adapter's one banner and withdraws the wish, unlike hideAllAds(), which leaves the
// wish in place.
void AdManager::closeFooter() {
    shownFooter_ = false;
    maxAd_->hideBanner();
}

void AdManager::closeHeader() {
    shownHeader_ = false;
    maxAd_->hideBanner();
}

namespace {

// The placeholder's box as the player sees it, in stage coordinates.
struct Placed {
    rt::Point center;
    double width;
};
// A box at x 100, y 400 with size 300 by 250 gives the center (250, 525) and the width 300. The
// height serves only to find the center.
Placed placeOf(const rt::DisplayObject& target) {
    const rt::Rectangle r = target.getBounds(nullptr);
    return {{r.x + r.width / 2, r.y + r.height / 2}, r.width};
}

}  // namespace

// The coordinates are cut toward zero to whole numbers, so 160.9 becomes 160; the width is passed
// on as it is.
void AdManager::placeMRec(const Slot& slot) {
    maxAd_->showMRec(slot.width, static_cast<int>(std::trunc(slot.center.x)), static_cast<int>(std::trunc(slot.center.y)));
}

// Shows the rectangle over a placeholder and follows it. Without a target the last stored place is
// used again and nothing is followed.
void AdManager::showRectan(const rt::DisplayObject* target) {
    if (!showsAllowed()) return;
    // The previous hook is removed first, so a second show does not leave two followers running or
    // keep tracking the old placeholder.
    rt::offEnterFrame(lifetime_.owner().get(), "followTarget");
    mrecTarget_.reset();
    if (target) {
        const Placed p = placeOf(*target);
        mrec_ = {p.center, p.width};
        mrecTarget_ = target->self<rt::DisplayObject>();
        // A popup that grows in moves its placeholder for a few frames more.
        if (rt::Runtime::current()) rt::onEnterFrame(lifetime_.owner(), [this] { followTarget(); }, "followTarget");
    }
    shownMRec_ = true;
    placeMRec(mrec_);
}

// Runs every frame and ends itself once the rectangle is no longer wanted or the placeholder is
// destroyed or off the stage. This is also how the hook goes away after closeRectan().
void AdManager::followTarget() {
    auto target = mrecTarget_.lock();
    if (!shownMRec_ || !target || !target->stage()) {
        mrecTarget_.reset();
        rt::offEnterFrame(lifetime_.owner().get(), "followTarget");
        return;
    }
    const Placed p = placeOf(*target);
    // A placeholder at rest causes no adapter call; only a changed center or width goes on.
    if (p.center.x == mrec_.center.x && p.center.y == mrec_.center.y && p.width == mrec_.width) return;
    mrec_ = {p.center, p.width};
    // The new place is stored even while the overlay uses the rectangle, so closeInterAdRectan()
    // puts it back where the placeholder is by then.
    if (!shownInterAdMRec_) placeMRec(mrec_);
}

// The game and the overlay share one rectangle. Closing the game's use moves it back to the
// overlay's place if the overlay still wants it, and hides it otherwise.
void AdManager::closeRectan() {
    shownMRec_ = false;
    if (shownInterAdMRec_) placeMRec(interAdMRec_);
    else maxAd_->hideMRec();
}

// Takes the shared rectangle for the overlay. The game's own place stays in mrec_, and a null
// target reuses the overlay's last place.
void AdManager::showInterAdRectan(const rt::DisplayObject* target) {
    if (!showsAllowed()) return;
    if (target) {
        const Placed p = placeOf(*target);
        interAdMRec_ = {p.center, p.width};
    }
    shownInterAdMRec_ = true;
    placeMRec(interAdMRec_);
}

// The reverse of closeRectan(): the rectangle returns to the game's place while shownMRec_ is set.
void AdManager::closeInterAdRectan() {
    shownInterAdMRec_ = false;
    if (shownMRec_) placeMRec(mrec_);
    else maxAd_->hideMRec();
}

// A temporary hide. The wanted flags stay untouched, which is what lets unHideAllAds() restore the
// same ads.
void AdManager::hideAllAds() {
    maxAd_->hideBanner();
    maxAd_->hideMRec();
}

// The modes are not asked here: their shows never set the wanted flags.
void AdManager::unHideAllAds() {
    // While the overlay wants the rectangle, only that is restored; the banner and the game's
    // rectangle stay hidden behind it.
    if (shownInterAdMRec_) return placeMRec(interAdMRec_);
    if (shownFooter_ || shownHeader_) maxAd_->showBanner();
    if (shownMRec_) placeMRec(mrec_);
}

void AdManager::closeAllAdsAndJisha() {
    closeJishaZengamen();
    closeJishaWall();
    closeInterAdMC();
    closeFooter();
    closeHeader();
    closeRectan();
}

// ---------------------------------------------------------------- the overlay and the interstitial condition

void AdManager::useInterAdMC(InterAdCallback startCallback, InterAdCallback endCallback) {
    // An earlier overlay is detached and taken off its parent before it is replaced, so two
    // overlays do not react side by side.
    if (interAdMC_) {
        interAdMC_->detach();
        if (auto p = interAdMC_->parent()) p->removeChild(interAdMC_);
    }
    interAdMC_ = InterAdMC::create(*this, std::dynamic_pointer_cast<Main>(displayList_.lock()));
    startCallback_ = std::move(startCallback);
    endCallback_ = std::move(endCallback);
}

bool AdManager::isShownInterAdMC() const { return interAdMC_ && interAdMC_->isShown(); }

// Returns false without showing anything when interstitials are disabled, no overlay has been set
// up or ads are not allowed. On success the in-house pages close, leaving the overlay in front.
bool AdManager::showInterAdMC(const std::string& interAdType) {
    if (!isEnableInterAd_ || !interAdMC_ || !adsAllowed()) return false;
    interAdMC_->show(interAdType);
    closeJishaZengamen();
    closeJishaWall();
    return true;
}

void AdManager::closeInterAdMC() {
    if (isShownInterAdMC()) interAdMC_->close();
}

void AdManager::keepTopInterAdMC() {
    if (interAdMC_) interAdMC_->keepTop();
}

void AdManager::setHouchiOn(bool on, int sec) {
    if (interAdMC_) interAdMC_->setHouchi(on, sec);
}

bool AdManager::getHouchiOn() const { return interAdMC_ && interAdMC_->isEnabledHouchi(); }

void AdManager::setChudanFukkiOn(bool on) {
    if (interAdMC_) interAdMC_->setChudanFukki(on);
}

bool AdManager::getChudanFukkiOn() const { return interAdMC_ && interAdMC_->isEnabledChudanFukki(); }

// Keeps the flag and the type so that callInterAdEndCallback() can report the same pair when the
// ad ends.
void AdManager::callInterAdStartCallback(bool isVideoAd, const std::string& interAdType) {
    lastVideoFlag_ = isVideoAd;
    lastType_ = interAdType;
    if (startCallback_) startCallback_(isVideoAd, interAdType);
}

int AdManager::getLastInterSec() const { return static_cast<int>((nowMs() - lastInterMs_) / 1000); }

// ---------------------------------------------------------------- network watching

void AdManager::setNetworkWatcher(bool isRegularNetworkCheck, SceneClass failedSceneClass, int) {
    // The old watcher is disposed before a new one takes its place, so it does not keep reporting
    // beside it.
    if (networkWatcher_) networkWatcher_->dispose();
    regularNetworkCheck_ = isRegularNetworkCheck;
    networkWatcher_ = std::make_unique<DummyNetworkWatcher>();
    failedSceneClass_ = std::move(failedSceneClass);
    networkErrorPop_ = DefaultNetworkErrorPop::create();
    networkErrorPop_->addOnCloseFunction(rt::bindWeak(lifetime_, [this] {
        // Changing the scene can close the popup again. The flag makes such a nested close return
        // at once instead of starting a second transition.
        if (transitioningFailedScene_) return;
        transitioningFailedScene_ = true;
        if (auto c = context_.lock(); c && c->scenes) c->scenes->toScene(failedSceneClass_);
        if (networkWatcher_) networkWatcher_->sendRequest();
        transitioningFailedScene_ = false;
    }));
}

// With no watcher set the network counts as reachable, so nothing is held back by a check that was
// not requested.
bool AdManager::isNetworkReachable() const { return !networkWatcher_ || networkWatcher_->isNetworkReachable(); }

bool AdManager::isOpenNetworkErrorPop() const { return networkErrorPop_ && networkErrorPop_->isOpen(); }

void AdManager::openNetworkErrorPop(rt::DisplayObjectContainer* container, double x, double y) {
    if (!networkErrorPop_ || !container) return;
    // An open popup is not opened again. In the same container it moves to the top, for example to
    // index 4 of 5 children; in another container it stays where it is.
    if (networkErrorPop_->isOpen()) {
        if (networkErrorPop_->parent().get() == container)
            container->setChildIndex(networkErrorPop_, container->numChildren() - 1);
        return;
    }
    container->addChild(networkErrorPop_);
    networkErrorPop_->open(x, y);
}

// ---------------------------------------------------------------- videos

bool AdManager::isReadyRewardedAd() { return maxAd_->isReadyRewardedAd(); }
bool AdManager::isReadyInterstitial() { return maxAd_->isReadyInterstitial(); }
bool AdManager::isPlayingVideoAd() const { return maxAd_->isPlayingVideoAd(); }

// Plays a rewarded video, or waits for one to load. The callback gets its result through answer(),
// possibly before this method returns, as in skip and failure mode.
void AdManager::playRewardedAd(const std::string& tag, FinishedCallback callback) {
    logInfo("playRewardedAd() @ リワード再生開始。Event:" + tag);
    record_.add("playRewardedAd(" + tag + ")");
    if (auto c = context_.lock(); c && c->pro) c->pro->adFlg = true;
    eventName_ = tag;
    videoFinishedCallback_ = std::move(callback);
    // Skip mode is tested before failure mode, so with both on the result is finished.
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
        // Nothing is loaded yet, so the loading popup goes up and onCheckLoadedVideo() looks each
        // frame. The wait ends when a video is ready, the player cancels or 30 seconds pass.
        if (videoLoadingPop_) videoLoadingPop_->show();
        // The timer runs a single time, so it is reset before every new wait; otherwise a timer
        // used up earlier could not limit this one.
        loadingTimeoutTimer_->reset();
        loadingTimeoutTimer_->start();
        waiting_ = true;
        rt::onEnterFrame(lifetime_.owner(), [this] { onCheckLoadedVideo(); }, "onCheckLoadedVideo");
        return;
    }
    maxAd_->playRewardedAd();
}

// The common end of a wait. It runs before the video plays or the result is given, so neither the
// frame check nor the timer can end the same wait again.
void AdManager::endWait() {
    waiting_ = false;
    loadingTimeoutTimer_->stop();
    rt::offEnterFrame(lifetime_.owner().get(), "onCheckLoadedVideo");
    if (videoLoadingPop_) videoLoadingPop_->close();
}

void AdManager::onCheckLoadedVideo() {
    if (!waiting_) return;
    // Cancel is tested before readiness, so a player who cancels in the very frame the video loads
    // does not get the video.
    if (videoLoadingPop_ && videoLoadingPop_->isCancel()) {
        logDebug("onCheckLoadedVideo() @ ユーザーによってキャンセルされた。");
        // The wait is cleared before the callback runs, because the callback may start another
        // request whose own wait must survive. answer() is called directly, as no video ran that
        // would need counting or waking the app.
        endWait();
        answer(VideoAdResult::canceled);
        return;
    }
    if (!maxAd_->isReadyRewardedAd()) return;
    endWait();
    maxAd_->playRewardedAd();
}

void AdManager::onLoadingTimeout() {
    // A timer event that arrives after the wait has ended is ignored, so a video already handed to
    // the adapter is not answered as a timeout.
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
    // Interstitials do not wait for loading: one that is not ready fails at once, and the callback
    // hears it immediately.
    if (failureMode_ || !maxAd_->isReadyInterstitial()) {
        finishedInterstitialCallback(VideoAdResult::failed);
        return;
    }
    // Reached only when the video is about to play, so the start callback does not fire for
    // skipped or failed requests. The pair is kept for callInterAdEndCallback().
    lastVideoFlag_ = true;
    lastType_ = kind;
    if (startCallback_) startCallback_(true, kind);
    maxAd_->playInterstitial();
}

// Before a video: the pages and the overlay close and the app pauses itself until the video ends.
void AdManager::willPlayInterstitialCallback() { willPlayRewardedAdCallback(); }

// Clears the screen and pauses the app for the video. The deactivate(true) here has its
// counterpart in the activate(true) of afterVideo().
void AdManager::willPlayRewardedAdCallback() {
    logInfo("-------------------- VIDEO AD START --------------------");
    closeJishaZengamen();
    closeInterAdMC();
    closeJishaWall();
    if (auto c = context_.lock())
        if (auto shori = c->lifecycle.lock()) shori->deactivate(true);
}

void AdManager::finishedInterstitialCallback(const std::string& result) {
    logInfo("finishedInterstitialCallback() @ インステ終了。Result: " + result);
    // An interstitial closed early still counts as seen, so canceled is included here, whereas a
    // rewarded video must be finished. A failed one leaves both the count and the elapsed time
    // alone.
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

// Order matters here: the app wakes first, then the event is sent and its name cleared, and the
// callback comes last. The callback may start the next video, whose new event name would be lost
// if the reset came after it.
void AdManager::afterVideo(const std::string& prefix, bool send, const std::string& result) {
    logInfo("-------------------- VIDEO AD END --------------------");
    auto c = context_.lock();
    if (c)
        if (auto shori = c->lifecycle.lock()) shori->activate(true);
    // The tag "egg" with the prefix "RV-" is sent as "RV-egg". An empty tag or an uncounted result
    // sends nothing.
    if (send && eventName_ && !eventName_->empty() && c && c->analytics) c->analytics->sendEvent(prefix + *eventName_);
    eventName_.reset();
    answer(result);
}

// Gives the result to the waiting callback once. The slot is emptied before the call, so the
// callback can store a new one by starting another video, and a repeated answer finds nothing to
// call.
void AdManager::answer(const std::string& result) {
    auto call = std::move(videoFinishedCallback_);
    videoFinishedCallback_ = nullptr;
    if (call) call(result);
}

void AdManager::tapVideoAdCallback() { logInfo("-------------------- VIDEO AD TAP --------------------"); }

// A missing counter reads as 0, so the first call stores 1.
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

// The old popup leaves the display list before the new one is added. Passing null just removes it,
// and without a display list the popup is kept but not attached.
void AdManager::setVideoLoading(std::shared_ptr<BaseVideoLoading> popup) {
    auto list = displayList_.lock();
    if (videoLoadingPop_ && list && videoLoadingPop_->parent() == list) list->removeChild(videoLoadingPop_);
    videoLoadingPop_ = std::move(popup);
    if (videoLoadingPop_ && list) list->addChild(videoLoadingPop_);
}

void AdManager::callInterAdEndCallback() {
    // Reports what the last start stored, or an empty type when there was none. The type is
    // cleared afterwards, so a further end without a start does not repeat it.
    if (endCallback_) endCallback_(lastVideoFlag_, lastType_.value_or(""));
    lastType_.reset();
}

// Restarts the scene count, the elapsed time and the overlay's idle time together, so that no
// leftover from before the reset counts toward the next interstitial.
void AdManager::resetInterAdCondition() {
    logInfo("resetInterAdCondition() @ インステ条件をリセットしました。");
    sceneChangeCnt_ = 0;
    lastInterMs_ = nowMs();
    if (interAdMC_) interAdMC_->resetHouchiTime();
}

// Goes further than resetInterAdCondition(): the in-house page count and the network watcher's
// timer start over as well.
void AdManager::reset() {
    jishaZengamenCount_ = 0;
    resetInterAdCondition();
    if (networkWatcher_) networkWatcher_->dispatchEvent(INetworkWatcher::TIMER_RESET);
}

void AdManager::onActivate() {
    SystemBaseClass::onActivate();
    maxAd_->onActivate();
    if (networkWatcher_) networkWatcher_->dispatchEvent(INetworkWatcher::TIMER_START);
}

// Stops the network watcher's timer while the app is inactive; onActivate() starts it again.
void AdManager::onDeactivate() {
    SystemBaseClass::onDeactivate();
    if (networkWatcher_) networkWatcher_->dispatchEvent(INetworkWatcher::TIMER_STOP);
}

// An older entry point that withdraws the wishes along with the ads, so a later _adActiveAll() has
// no banner or game rectangle to bring back. _adChudanAll() is the one that only hides them.
void AdManager::_adStopAll() {
    logWarning("_adStopAll() @ 古い広告ストップオールが呼ばれた。");
    closeAllAdsAndJisha();
}

void AdManager::_adActiveAll() {
    logWarning("_adActiveAll() @ 古い広告復帰オールが呼ばれた。");
    unHideAllAds();
}

void AdManager::_adChudanAll() {
    logWarning("_adChudanAll() @ 古い広告中断オールが呼ばれた。");
    hideAllAds();
}

// Writes the warning and does nothing else; no ad is loaded again.
void AdManager::_adReloadAll() { logWarning("_adReloadAll() @ 古い広告リロードオールが呼ばれた。"); }

}  // namespace mofu
