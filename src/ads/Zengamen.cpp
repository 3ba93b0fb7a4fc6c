/*
 * Shows a web page in a framed overlay with a loading animation and a time limit. create builds
 * the overlay off stage; _start moves it into place, arms the timer and then starts the page
 * object that owns the web view. _complete and _error end the wait by stopping the timer, and if
 * it runs out first, _abortLoading closes the overlay. The overlay's stat_ tells a late timer
 * whether the outcome is already settled, while the page object's flags record whether it has
 * started, completed or failed.
 */
#include "ads/Zengamen.h"

#include "ads/OwnPageRules.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/Owner.h"
#include "runtime/Timer.h"

namespace mofu {

// ---------------------------------------------------------------- the page

AdZengamen::AdZengamen(Zengamen& overlay, const OwnPageEnv& env, int displayHeight, int displayWidth)
    : OwnPageLoader(overlay, env, NativeWebViewPackage::TYPE_ZENGAMEN, -1000) {
    adW = WIDTH;
    adH = HEIGHT;
    // Height precedes width both in the query and in the constructor's parameters; both are int,
    // so swapped arguments would still compile.
    adUrl = "https://" + env.domain + "/app_cm/300x250_disp_ver2.php?app_id=" + std::to_string(env.appID) +
            "&d_h=" + std::to_string(displayHeight) + "&d_w=" + std::to_string(displayWidth) + "&v_no=" + env.vNo +
            "&airVer=" + std::to_string(ownpage::runtimeVersionNumber(env.airVer)) + "&platform=native";
}

void AdZengamen::_set(int x, int y) {
    setFlg = 1;
    adX = x;
    adY = y;
    adW = WIDTH;
    adH = HEIGHT;
    _createWebView();
    park();
}

void AdZengamen::_start() {
    _createWebView();
    startFlg = 1;
    // _stop clears compFlg, so an opening that follows it passes false here. startFlg is set
    // first, so code run from inside this call already sees the page as started.
    showOrLoad(compFlg == 1);
}

void AdZengamen::_stop() {
    // 99 differs from the 1 that onComplete tests, so a stopped page is not taken for a failed one
    // there.
    ngFlg = 99;
    compFlg = 0;
    startFlg = 0;
    park(-2000);
}

void AdZengamen::onComplete() {
    if (ngFlg == 1) {
        park();
        return;
    }
    OwnPageLoader::onComplete();
}

// ---------------------------------------------------------------- the overlay

std::shared_ptr<Zengamen> Zengamen::create(std::weak_ptr<rt::DisplayObjectContainer> document, OwnPageEnv env,
                                           std::string lang) {
    // The private constructor rules out make_shared, and build runs only once a shared_ptr owns
    // the object.
    std::shared_ptr<Zengamen> z(new Zengamen(std::move(document), std::move(lang)));
    z->build(std::move(env));
    return z;
}

Zengamen::Zengamen(std::weak_ptr<rt::DisplayObjectContainer> document, std::string lang)
    : OwnPageOverlay("Zengamen", std::move(document), std::move(lang)) {}

Zengamen::~Zengamen() { stopTimer(); }

void Zengamen::build(OwnPageEnv env) {
    buildFrom(SYMBOL);
    auto frame = partAs<rt::MovieClip>("mc_adFrame");
    if (frame) {
        // The placeholder and the animation move by the same distance as the frame, which keeps
        // their offsets to it: with the frame at 500, dy is 60 and a placeholder at 360 goes to
        // 420. _start later takes the web view's position from that placeholder.
        const double dy = 560 - frame->y();
        frame->setY(560);
        for (const char* name : {"mc_adDummy", "anim_loading"})
            if (auto p = part(name)) p->setY(p->y() + dy);
        frame->gotoAndStop(lang_ == "ja" ? 1 : 2);
        frame->setVisible(false);
    }
    if (auto bg = part("mc_haikei")) bg->setY(560);
    listenClose(part("mc_adFrame/button_close"));
    setPosition(-3000, -3000);
    // A cap of 0 leaves the height unlimited; the casts below drop the fraction, so 1422.2 is sent
    // as 1422.
    const auto size = ownpage::displaySize(env.screen.resolutionX, env.screen.resolutionY, env.desktop, 0);
    adZengamen_ = std::make_unique<AdZengamen>(*this, env, static_cast<int>(size.height), static_cast<int>(size.width));
    if (auto loading = partAs<rt::MovieClip>("anim_loading")) loading->stop();
    stop();
}

void Zengamen::set_alpha(double value) {
    if (auto bg = part("mc_haikei")) bg->setAlpha(value);
}

bool Zengamen::inDocument() const {
    auto doc = document_.lock();
    return doc && parent() == doc;
}

bool Zengamen::timerRunning() const { return timer_ && timer_->running(); }

void Zengamen::stopTimer() {
    if (timer_) timer_->stop();
    timer_.reset();
    timerFlg = 0;
}

void Zengamen::_start() {
    if (auto dummy = part("mc_adDummy")) adZengamen_->_set(static_cast<int>(dummy->x()), static_cast<int>(dummy->y()));
    setVisible(true);
    if (auto frame = part("mc_adFrame")) frame->setVisible(false);
    showLoading(true);
    bringToTop();
    // After a failure the call ends here: the overlay is not moved to the origin, and neither
    // timer nor load begins.
    if (stat_ == STAT_FAILURE) return;
    setPosition(0, 0);
    // Started before the page, so a result inside the call finds it to stop.
    stopTimer();
    timer_ = rt::Timer::create(LOAD_LIMIT_MS, 1);
    // The overlay owns the timer, so the handler holds it weakly; a strong pointer would make the
    // two keep each other alive.
    timer_->setOnTimer(rt::bindWeak(std::weak_ptr<Zengamen>(std::static_pointer_cast<Zengamen>(self())),
                                    [](Zengamen& z) { z._abortLoading(); }));
    timer_->start();
    timerFlg = 1;
    adZengamen_->_start();
}

void Zengamen::_abortLoading() {
    if (stat_ == STAT_SUCCESS || stat_ == STAT_FAILURE) return;
    timerFlg = 0;
    // An overlay that has already left the document is dismantled without notifying anyone; one
    // still shown closes just as its close button would close it.
    if (!inDocument()) {
        stat_ = STAT_FAILURE;
        _remove();
        return;
    }
    call_zengamen_stop(0);
}

void Zengamen::call_zengamen_stop(int flag) {
    // Removing the overlay from its parent may release the last other reference; this one keeps
    // the object alive to the end of the method.
    const auto keep = self();
    // A pending time limit has nothing left to close.
    stopTimer();
    if (auto p = parent()) p->removeChild(keep);
    setVisible(false);
    setPosition(-3000, -3000);
    if (auto loading = partAs<rt::MovieClip>("anim_loading")) loading->stop();
    adZengamen_->_stop();
    adZengamen_->compFlg = 0;
    // The callback runs last, when everything is closed, and from a copy, so it may replace or
    // clear stopCallback_ while running.
    if (auto f = stopCallback_) f(flag);
}

void Zengamen::_complete() {
    if (auto frame = part("mc_adFrame")) frame->setVisible(true);
    stopTimer();
    OwnPageOverlay::_complete();
}

// Unlike call_zengamen_stop, this leaves the overlay in its parent, merely moved off stage, and
// reports through failedCallback_.
void Zengamen::_error() {
    stat_ = STAT_FAILURE;
    stopTimer();
    setPosition(-3000, -3000);
    adZengamen_->_stop();
    if (auto f = failedCallback_) f();
}

void Zengamen::_remove() {
    const auto keep = self();
    forgetClose();
    stopTimer();
    if (auto p = parent()) p->removeChild(keep);
    adZengamen_->_stop();
    stopCallback_ = nullptr;
    completeCallback_ = nullptr;
    failedCallback_ = nullptr;
}

}  // namespace mofu
