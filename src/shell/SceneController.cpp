/*
 * Moves the game from one screen to the next, and shows interstitial ads, behind one shared
 * curtain. A request records the old and new scene, then changeBegin() opens a frame-rate window
 * and subscribes a per-frame step. That step waits for the closed curtain, swaps the scenes, and
 * holds until the frame rate, any running ad, the network and the ad wait let the new scene start.
 * An in-scene ad has its own step but uses the same curtain and counters, so a scene change
 * cancels it and it refuses to begin during a change.
 */
#include "shell/SceneController.h"

#include <exception>

#include "ads/AdManager.h"
#include "kilnkit/core/Log.h"
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/Runtime.h"
#include "savedata/DataIkouPop.h"
#include "savedata/MySqlLite.h"
#include "services/MyOptIn.h"
#include "shell/BaseLoading.h"
#include "shell/Main.h"
#include "shell/MainShori.h"
#include "shell/MyClickManager.h"
#include "shell/SoundMaster.h"

namespace mofu {
namespace {

// Names for the per-frame subscriptions. offEnterFrame() takes the owner and one of these, so one
// step can be removed while the others of the same owner keep running.
constexpr const char* kChangeStep = "SceneController.change";
constexpr const char* kInterNowStep = "SceneController.interNow";
constexpr const char* kNetworkCheck = "SceneController.network";

}  // namespace

SceneController::SceneController(const std::shared_ptr<Main>& main, std::shared_ptr<AdManager> adManager,
                                 InterAdCheckCallback interAdCheckCallback)
    : main_(main), adManager_(std::move(adManager)), check_(std::move(interAdCheckCallback)) {
    loading = std::make_shared<Loading>();
    loading->changeToLoading();
    // The store stays null without a Main, or when its shared object is not a MySqlLite; the
    // backups during a change are then skipped.
    if (main) store_ = std::dynamic_pointer_cast<MySqlLite>(main->so);
    blackObiDisplay();
    subscribeNetworkCheck();
}

SceneController::~SceneController() = default;

std::int64_t SceneController::now() const { return static_cast<std::int64_t>(rt::getTimer()); }

void SceneController::trace(const std::string& text) const {
    if (USE_TRACE_FLG) Log::logInfo(LOG_NAME, text);
}

void SceneController::subscribeNetworkCheck() {
    if (!rt::Runtime::current()) return;
    rt::onEnterFrame(lifetime_.owner(), [this] { networkCheck(); }, kNetworkCheck);
}

bool SceneController::isChanging() const { return changeSubscribed_; }
bool SceneController::isShowingInterNow() const { return interNowSubscribed_; }

// ---------------------------------------------------------------- scene changes

void SceneController::toScene(const SceneClass& sceneClass) {
    // Normally tells the outgoing and standby scenes to _remove() and begins a curtained change.
    // While toFailedScene is set, a change is already holding behind its curtain, so the scene is
    // built at once and the running changeStep() goes on to start it.
    trace("toScene() @ " + sceneClass.name);
    changeDiv = 0;
    if (targetScene) {
        beforeScene = targetScene;
        beforeClass = targetClass;
        // With toFailedScene set, the target being replaced was built but not started, so it gets
        // no _remove().
        if (!toFailedScene)
            if (IFScene* s = asScene(beforeScene)) s->_remove();
    }
    if (!toFailedScene) {
        if (IFScene* s = asScene(taikiScene)) s->_remove();
        if (IFScene* s = asScene(taikiScene2)) s->_remove();
    }
    targetClass = sceneClass;
    targetScene = nullptr;
    // The change takes the curtain over from an in-scene interstitial that is still running.
    if (interNowSubscribed_) {
        // Both steps count in inter_hairu_flg and inter_hairu_cnt. Left at a value from the ad
        // step, they would make sceneInterWait() begin halfway through its wait.
        rt::offEnterFrame(lifetime_.owner().get(), kInterNowStep);
        interNowSubscribed_ = false;
        inter_hairu_flg = 0;
        inter_hairu_cnt = 0;
    }
    if (!toFailedScene) {
        changeBegin();
    } else {
        buildScene();
        // The new scene was just added on top, so the curtain goes back above it.
        if (Main* m = mainPtr()) m->addChild(loading);
    }
}

void SceneController::changeBegin() {
    // Until a scene has been built there is no screen to cover; a request that comes before the build
    // (the start-up asks for the title twice) keeps the change curtainless.
    bootChange_ = firstLoadFlg == 0 && !targetScene && !beforeScene;
    // Allows one attempt to show an ad in this change; sceneInterWait() clears it when it tries.
    cm_disp_checkFlg = true;
    currentInterEventTag = "SceneChange";
    is_start = false;
    if (beforeClass && adManager_) adManager_->addSceneChangeCnt();
    showInterFlg = false;
    // An ad needs both the caller's approval for this pair of scenes and a showTest() that finds
    // one ready. An empty callback means no ad.
    if (check_ && check_(beforeClass, targetClass)) showInterFlg = showTest();
    if (adManager_) adManager_->closeAllAdsAndJisha();

    // The window opens here, before the curtain moves, so the ticks and the time spent closing it
    // belong to the first window.
    fpsCheckTime = now();
    fpsCnt = 0;
    // A one-time value above 0 replaces the default for this change. It is read here, so it has to
    // be set before the change is requested; startScene() clears it afterwards.
    use_fps_ok_per = onetime_fps_ok_per > 0 ? onetime_fps_ok_per : def_fps_ok_per;
    use_fps_ok_sec = onetime_fps_ok_sec > 0 ? onetime_fps_ok_sec : def_fps_ok_sec;
    gateFailedMs_ = 0;
    gatePaused_ = false;

    if (rt::Runtime::current()) rt::onEnterFrame(lifetime_.owner(), [this] { changeStep(); }, kChangeStep);
    changeSubscribed_ = true;
    fps_ok_flg = 0;

    if (showInterFlg) loading->changeToPreInter();
    else loading->changeToLoading();
    if (!bootChange_) {
        if (Main* m = mainPtr()) m->addChild(loading);
        loading->startFadeOut();
    }
    if (Main* m = mainPtr(); m && m->soundMaster) m->soundMaster->sm->no_play_del_all();
    blackObiDisplay();
}

void SceneController::changeStep() {
    Main* m = mainPtr();
    // A paused tick ends before the count, but the clock behind fpsCheckTime runs on. That is why
    // _chudan() marks the window through gatePaused_.
    if (!m || m->chudanFlg == 1) return;
    ++fpsCnt;
    if (bootChange_) {
        // The first tick stands for the closed curtain: the scene is built and drawn on this frame.
        if (!targetScene) {
            closedCurtainStep();
            // closedCurtainStep() ends the subscription itself when the class cannot be built, and
            // the rest of the tick must then not run.
            if (!changeSubscribed_) return;
        }
    } else {
        if (loading->currentFrame() < BaseLoading::FRAME_CLOSED) return;
        // The swap belongs to the exact closed frame; on later frames the tick goes straight to
        // the gate.
        if (loading->currentFrame() == BaseLoading::FRAME_CLOSED) {
            closedCurtainStep();
            if (!changeSubscribed_) return;
        }
    }
    // A tick that tests the gate stops here even when it passes, so the new scene starts on a
    // later tick at the earliest.
    if (gateStep()) return;
    if (!fps_ok_flg) return;
    // This hold also covers an ad that sceneInterWait() has just opened: the scene waits until the
    // ad is gone.
    if (adManager_ && (adManager_->isShownInterAdMC() || adManager_->isPlayingInterstitial())) {
        loading->keepFadeOut();
        return;
    }
    // Going to the failed scene itself needs no network. Setting toFailedScene keeps this branch
    // from opening a second popup and switches toScene() to its direct path.
    if (adManager_ && !toFailedScene && !adManager_->isNetworkReachable() && !(targetClass == adManager_->failedSceneClass())) {
        adManager_->openNetworkErrorPop(m, 320, 480);
        toFailedScene = true;
        return;
    }
    if (adManager_ && adManager_->isOpenNetworkErrorPop()) {
        loading->keepFadeOut();
        return;
    }
    if (showInterFlg && sceneInterWait()) return;
    startScene();
}

// The frame-rate gate. True when the tick ends here (the gate was tested this tick).
bool SceneController::gateStep() {
    if (fps_ok_flg) return false;
    Main* m = mainPtr();
    const int fps = m ? m->fps : 24;
    // With 24 fps, 0.5 seconds and 0.8, this is 12 * 0.8 = 9.6, so the test comes at the tenth
    // counted tick. It passes if those ticks took 500 ms or less.
    const double threshold = static_cast<int>(fps * use_fps_ok_sec) * use_fps_ok_per;
    if (fpsCnt < threshold) return false;
    const std::int64_t t = now();
    const double elapsed = static_cast<double>(t - fpsCheckTime);
    if (elapsed <= 1000 * use_fps_ok_sec) {
        fps_ok_flg = 1;
        trace("fpsCheck() @ ok");
        return true;
    }
    // A window that held a pause says nothing about the device.
    if (!gatePaused_) gateFailedMs_ += elapsed;
    gatePaused_ = false;
    // A failed window starts again from zero ticks and the present time, so one slow stretch, such
    // as building the scene, does not spoil the next measurement.
    fpsCnt = 0;
    fpsCheckTime = t;
    if (gateFailedMs_ >= GATE_GIVE_UP_MS) {
        fps_ok_flg = 1;
        Log::logWarning(LOG_NAME,
                        "fpsCheck() @ フレームレートが上がらないため、約" + std::to_string(static_cast<int>(gateFailedMs_ / 1000)) +
                            "秒待ってシーンを開始します。");
    }
    return true;
}

void SceneController::closedCurtainStep() {
    Main* m = mainPtr();
    if (!m) return;
    // changeDiv says what happens to the old scenes: 0 is a plain change and drops the previous
    // scene and both standby scenes, 1 comes from addScene() and takes the standby scene off the
    // display but keeps the object, 2 is a return to a standby scene.
    if (changeDiv == 0 || changeDiv == 2) {
        dropScene(beforeScene);
        if (changeDiv == 0) {
            dropScene(taikiScene);
            taikiClass = {};
            dropScene(taikiScene2);
            taikiClass2 = {};
        } else {
            dropScene(taikiScene);
            taikiClass = {};
        }
    } else if (changeDiv == 1) {
        if (taikiScene) taikiScene->removeFromParent();
    }
    if (!buildScene()) {
        // An unregistered class: the change cannot complete. Keep the curtain closed until a valid request.
        if (!bootChange_) loading->keepFadeOut();
        rt::offEnterFrame(lifetime_.owner().get(), kChangeStep);
        changeSubscribed_ = false;
        return;
    }
    // The first scene's frame comes before the copy, which costs disk syncs.
    if (store_ && !bootChange_) store_->backupEXE();
    if (!bootChange_) {
        // buildScene() put the new scene on top. The curtain is added again to cover it, then the
        // bars, and last the interstitial, so this order is the stacking order.
        m->addChild(loading);
        blackObiDisplay();
        loading->keepFadeOut();
    }
    if (adManager_ && adManager_->isShownInterAdMC()) adManager_->keepTopInterAdMC();
    // Runs when the scene being left is the title, after its successor has been built.
    if (beforeClass && beforeClass == m->titleSceneClass && m->mainShori && m->mainShori->optIn) m->mainShori->optIn->call();
}

// Takes the member by reference and clears it, so the caller's slot is empty afterwards. The scene
// gets its _delete() while it is still on the display, then loses its click listeners, then its
// parent. An empty slot is skipped.
void SceneController::dropScene(std::shared_ptr<rt::MovieClip>& scene) {
    if (!scene) return;
    if (IFScene* s = asScene(scene)) s->_delete();
    if (Main* m = mainPtr(); m && m->myClickManager) m->myClickManager->removeEventListenerAll(scene);
    scene->removeFromParent();
    scene = nullptr;
}

bool SceneController::buildScene() {
    Main* m = mainPtr();
    if (!m) return false;
    // A return to standby puts the kept instance back on the display; no new object is made and
    // the registry is not consulted.
    if (changeDiv == 2) {
        if (targetScene) m->addChild(targetScene);
        blackObiDisplay();
        return true;
    }
    // The first matching entry decides, so a class registered twice uses its earlier entry. A
    // match with no factory, or whose factory gives null, ends in the same error as a missing
    // class.
    for (const auto& c : sceneArr) {
        if (!(c == targetClass)) continue;
        // Runs once, just before the first registered scene is made. The flag also tells
        // changeBegin() that the curtainless first change is over.
        if (firstLoadFlg == 0) {
            firstLoadFlg = 1;
            m->appStartCallback();
        }
        targetScene = c.make ? c.make(m->context) : nullptr;
        if (!targetScene) break;
        m->addChild(targetScene);
        blackObiDisplay();
        return true;
    }
    Log::logError(LOG_NAME, "★ERROR:" + targetClass.name + "はシーンコントローラーに登録されていません！！");
    return false;
}

// The scene-change interstitial wait. True when the tick ends here.
bool SceneController::sceneInterWait() {
    // inter_hairu_flg goes 0, 2, 3: arm, count, try. At 24 fps the limit is 24 / 2.5 = 9.6, so the
    // tenth counted tick moves to 3 and the following tick tries the ad.
    Main* m = mainPtr();
    const int fps = m ? m->fps : 24;
    if (inter_hairu_flg == 0) {
        inter_hairu_flg = 2;
        inter_hairu_cnt = 0;
        return true;
    }
    if (inter_hairu_flg == 2) {
        ++inter_hairu_cnt;
        if (inter_hairu_cnt >= fps / 2.5) inter_hairu_flg = 3;
        return true;
    }
    if (inter_hairu_flg == 3 && cm_disp_checkFlg) {
        cm_disp_checkFlg = false;
        if (showOneInter()) {
            loading->keepFadeOut();
            return true;
        }
    }
    // Reached when no ad could be shown, or when one was shown and has ended, since
    // cm_disp_checkFlg is then already down. The caller starts the scene.
    return false;
}

// Prefers a full interstitial and falls back to the rectangle ad. False means neither was ready
// and the caller should carry on without one.
bool SceneController::showOneInter() {
    if (!adManager_) return false;
    if (adManager_->isReadyInterstitial()) {
        const std::string tag = currentInterEventTag.value_or("");
        currentInterEventTag.reset();
        adManager_->playInterstitial(
            tag, rt::bindWeak(lifetime_, [this](const std::string& result) { interstitialFinishedCallback(result); }),
            "SceneChange");
        return true;
    }
    if (adManager_->isReadyInterAdRectan()) {
        adManager_->showInterAdMC("SceneChange");
        return true;
    }
    return false;
}

void SceneController::interstitialFinishedCallback(const std::string& result) {
    if (!adManager_) return;
    // A failed or timed-out interstitial may be replaced by the rectangle ad, in which case the
    // end callback is not called here. The ad condition is reset only for other results.
    if (result == "failed" || result == "timeout") {
        if (adManager_->isReadyInterAdRectan()) adManager_->showInterAdMC("SceneChange");
        else adManager_->callInterAdEndCallback();
        return;
    }
    adManager_->callInterAdEndCallback();
    adManager_->resetInterAdCondition();
}

void SceneController::startScene() {
    inter_hairu_flg = 0;
    inter_hairu_cnt = 0;
    // The fade-in calls back later, so it holds the ad manager weakly and does nothing if that has
    // gone.
    std::weak_ptr<AdManager> ads = adManager_;
    if (bootChange_) {
        // No curtain to open: the ads come back with the scene.
        bootChange_ = false;
        if (adManager_) adManager_->unHideAllAds();
        if (store_) store_->backupEXE();
    } else {
        loading->startFadeIn([ads] {
            if (auto a = ads.lock()) a->unHideAllAds();
        });
    }
    // Unsubscribing comes before _start(). A scene that asks for another change from inside
    // _start() subscribes this step anew, and a later removal would cancel that new change.
    rt::offEnterFrame(lifetime_.owner().get(), kChangeStep);
    changeSubscribed_ = false;

    // The device-transfer popup: shown while an upload waits or a received save awaits the restart.
    DataIkouPop::sceneStart();
    // Set before the scene is called, so getStartScene() already answers with it inside _start()
    // or _fukki().
    is_start = true;
    if (IFScene* s = asScene(targetScene)) {
        if (changeDiv == 2) s->_fukki();
        else s->_start();
    }
    onetime_fps_ok_per = 0;
    onetime_fps_ok_sec = 0;
    toFailedScene = false;
}

bool SceneController::showTest() const {
    if (!adManager_) return false;
    if (adManager_->isSinsaMode() || adManager_->isNoAdMode()) return false;
    if (adManager_->isShownInterAdMC()) return false;
    if (adManager_->isReadyInterstitial()) return true;
    if (adManager_->isReadyInterAdRectan()) return true;
    return false;
}

// ---------------------------------------------------------------- in-scene interstitial

void SceneController::showInterNow(const std::string& eventName) {
    // Nothing is touched unless an ad is ready, so the curtain does not close for nothing.
    if (!showTest()) return;
    // A change owns the curtain until its scene has started.
    if (changeSubscribed_) {
        Log::logWarning(LOG_NAME, "showInterNow() @ シーン切り替え中のため表示しません。");
        return;
    }
    cm_disp_checkFlg = true;
    currentInterEventTag = eventName;
    loading->changeToShowInterNow();
    if (Main* m = mainPtr()) m->addChild(loading);
    // Undone by unHideAllAds() when the curtain opens again in interNowStep().
    if (adManager_) adManager_->hideAllAds();
    loading->startFadeOut();
    inter_hairu_flg = 0;
    inter_hairu_cnt = 0;
    if (rt::Runtime::current()) rt::onEnterFrame(lifetime_.owner(), [this] { interNowStep(); }, kInterNowStep);
    interNowSubscribed_ = true;
}

void SceneController::interNowStep() {
    Main* m = mainPtr();
    if (!m || m->chudanFlg == 1) return;
    ++fpsCnt;
    if (loading->currentFrame() < BaseLoading::FRAME_CLOSED) return;
    if (loading->currentFrame() == BaseLoading::FRAME_CLOSED) {
        m->addChild(loading);
        loading->keepFadeOut();
    }
    if (adManager_ && (adManager_->isShownInterAdMC() || adManager_->isPlayingInterstitial())) {
        loading->keepFadeOut();
        return;
    }
    if (inter_hairu_flg == 0) {
        inter_hairu_flg = 2;
        inter_hairu_cnt = 0;
    }
    if (inter_hairu_flg == 2) {
        ++inter_hairu_cnt;
        // At 24 fps the wait is 24 / 1.2 = 20 ticks. Unlike sceneInterWait(), arming, counting and
        // trying can share a tick, so the attempt falls on the twentieth.
        if (inter_hairu_cnt < m->fps / 1.2) return;
        inter_hairu_flg = 3;
    }
    if (inter_hairu_flg == 3 && cm_disp_checkFlg) {
        cm_disp_checkFlg = false;
        if (showOneInter()) {
            loading->keepFadeOut();
            return;
        }
    }
    // Reached after the ad has ended or when none could be shown. The counters return to 0 for the
    // next user, which may be a scene change.
    inter_hairu_flg = 0;
    inter_hairu_cnt = 0;
    std::weak_ptr<AdManager> ads = adManager_;
    loading->startFadeIn([ads] {
        if (auto a = ads.lock()) a->unHideAllAds();
    });
    rt::offEnterFrame(lifetime_.owner().get(), kInterNowStep);
    interNowSubscribed_ = false;
}

// ---------------------------------------------------------------- pause and resume

void SceneController::_chudan() {
    // The network check stops for the pause and _active() subscribes it again, so the two calls
    // belong together.
    rt::offEnterFrame(lifetime_.owner().get(), kNetworkCheck);
    gatePaused_ = true;
    if (is_start && targetScene) {
        // Remembers which scene was told to pause. The reference is weak and does not keep a
        // dropped scene alive.
        chudanScene = targetScene;
        try {
            if (IFScene* s = asScene(targetScene)) s->_chudan();
        } catch (const std::exception& e) {
            Log::logWarning(LOG_NAME, std::string("_chudan() @ ") + e.what());
        }
    }
}

void SceneController::_active() {
    subscribeNetworkCheck();
    // Only the scene that received _chudan() gets _active(). If A was paused and B is the target
    // by now, B is not told to resume from a pause it did not see.
    if (is_start && targetScene && chudanScene.lock() == targetScene) {
        try {
            if (IFScene* s = asScene(targetScene)) s->_active();
        } catch (const std::exception& e) {
            Log::logWarning(LOG_NAME, std::string("_active() @ ") + e.what());
        }
    }
}

void SceneController::networkCheck() {
    if (!adManager_ || !adManager_->isRegularNetworkCheck() || adManager_->isNetworkReachable()) return;
    // Stays quiet while the curtain is shown, when a scene change makes its own network test in
    // changeStep(), and while the failed scene is the target or on its way.
    if (toFailedScene || targetClass == adManager_->failedSceneClass() || loading->isShown() ||
        adManager_->transitioningFailedScene())
        return;
    if (Main* m = mainPtr()) adManager_->openNetworkErrorPop(m, 320, 480);
}

// ---------------------------------------------------------------- black bars

void SceneController::blackObiDisplay() {
    if (!MainShori::kuroobiFlg) return;
    Main* m = mainPtr();
    if (!m) return;
    // The bars are made once, but every call adds them again, so it has to follow whatever was
    // just added to Main if the bars are to stay on top.
    if (blackMCAddFlg == 0) {
        blackMCAddFlg = 1;
        const std::uint32_t colour = blackTest == 1 ? 0xFFCCFF00 : 0xFF000000;
        const int offset = static_cast<int>((m->displayHeight - Main::stageHeight) / 2);
        blackTopMC = std::make_shared<rt::Bitmap>(std::make_shared<rt::BitmapData>(50, 50, false, colour));
        blackBottomMC = std::make_shared<rt::Bitmap>(std::make_shared<rt::BitmapData>(50, 50, false, colour));
        for (auto* b : {&blackTopMC, &blackBottomMC}) {
            (*b)->setScaleX(640.0 / 50);
            (*b)->setScaleY(150.0 / 50);
            (*b)->setX(0);
        }
        // Each bar is 640 by 150 after scaling. If the display is 100 taller than the stage,
        // offset is 50: the top bar spans -199 to -49 and the bottom one begins at stageHeight +
        // 49, each reaching one unit into the display area.
        blackTopMC->setY(-offset - 150 + 1);
        blackBottomMC->setY(Main::stageHeight + offset - 1);
    }
    m->addChild(blackTopMC);
    m->addChild(blackBottomMC);
}

// ---------------------------------------------------------------- standby facility

void SceneController::addScene(const SceneClass& sceneClass) {
    // Two scenes can wait at most. From A, adding B leaves A waiting; adding C leaves B in the
    // first slot and A in the second; another call is refused with an error.
    if (taikiScene2) {
        Log::logError(LOG_NAME, "★ERROR:addSceneは二回まで！！！");
        return;
    }
    changeDiv = 1;
    taikiClass2 = taikiClass;
    taikiScene2 = taikiScene;
    taikiClass = targetClass;
    taikiScene = targetScene;
    if (IFScene* s = asScene(taikiScene)) s->_taiki();
    targetClass = sceneClass;
    targetScene = nullptr;
    changeBegin();
}

void SceneController::toTaikiFukki() {
    changeDiv = 2;
    if (targetScene) {
        beforeScene = targetScene;
        beforeClass = targetClass;
        if (IFScene* s = asScene(beforeScene)) s->_remove();
    }
    // The waiting instance becomes the target with its state intact, so startScene() calls
    // _fukki() on it and not _start().
    targetClass = taikiClass;
    targetScene = taikiScene;
    taikiClass = taikiClass2;
    taikiScene = taikiScene2;
    taikiClass2 = {};
    taikiScene2 = nullptr;
    changeBegin();
}

void SceneController::toTaikiAndTaikiFukki() {
    changeDiv = 2;
    if (targetScene) {
        beforeScene = targetScene;
        beforeClass = targetClass;
        if (IFScene* s = asScene(beforeScene)) s->_remove();
        // The scene in the first slot is skipped over. It stays in taikiScene until
        // closedCurtainStep() drops it behind the curtain.
        if (IFScene* s = asScene(taikiScene)) s->_remove();
        targetClass = taikiClass2;
        targetScene = taikiScene2;
        taikiClass2 = {};
        taikiScene2 = nullptr;
        changeBegin();
    }
}

SceneClass SceneController::getBeforeClass() const {
    // addScene() does not fill beforeClass, so a waiting scene is the true predecessor and is
    // asked first.
    if (taikiClass) return taikiClass;
    return beforeClass;
}

std::shared_ptr<rt::MovieClip> SceneController::getParentScene(const rt::DisplayObject* object) const {
    if (!object || !targetScene) return nullptr;
    // The walk begins at the parent, so passing the running scene itself gives null, as does an
    // object outside it.
    for (auto p = object->parent(); p; p = p->parent())
        if (p.get() == targetScene.get()) return targetScene;
    return nullptr;
}

}  // namespace mofu
