#include "ads/Zengamen.h"

#include <stdexcept>

#include "ads/OwnPageRules.h"
#include "common/MyUtil.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/Event.h"
#include "runtime/Owner.h"
#include "runtime/Timer.h"

namespace mofu {

// ---------------------------------------------------------------- the page

AdZengamen::AdZengamen(Zengamen& overlay, const OwnPageEnv& env, int displayHeight, int displayWidth)
    : overlay_(overlay), env_(env) {
    adUrl = "https://" + env.domain + "/app_cm/300x250_disp_ver2.php?app_id=" + std::to_string(env.appID) +
            "&d_h=" + std::to_string(displayHeight) + "&d_w=" + std::to_string(displayWidth) + "&v_no=" + env.vNo +
            "&airVer=" + std::to_string(ownpage::runtimeVersionNumber(env.airVer)) + "&platform=native";
}

void AdZengamen::_createWebView() {
    if (webView_) return;
    webView_ = std::make_unique<NativeWebViewPackage>(env_.webViews, env_.screen);
    webView_->setType(NativeWebViewPackage::TYPE_ZENGAMEN);
    handlers_[0] = webView_->addEventListener(NativeWebViewPackage::ERROR, [this](plat::WebViewEvent&) { failed(); });
    handlers_[1] = webView_->addEventListener(NativeWebViewPackage::LOCATION_CHANGING,
                                              [this](plat::WebViewEvent& e) { onLocationChanging(e); });
    handlers_[2] = webView_->addEventListener(NativeWebViewPackage::COMPLETE, [this](plat::WebViewEvent&) { onComplete(); });
    ngFlg = 99;
    compFlg = 0;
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

void AdZengamen::place() {
    if (webView_) webView_->viewPort({double(adX), double(adY), double(WIDTH), double(HEIGHT)});
}

void AdZengamen::park(double y) {
    if (webView_) webView_->viewPort({double(adX), y, double(WIDTH), double(HEIGHT)});
}

void AdZengamen::loadPage() {
    adUrl_ram = adUrl + "&xram=" + std::to_string(MyUtil::xGetRandom(1, 1000));
    compFlg = 0;
    try {
        webView_->loadURL(adUrl_ram);
    } catch (const std::invalid_argument&) {
        overlay_._error();
        park();
        ngFlg = 1;
    }
}

void AdZengamen::_start() {
    _createWebView();
    startFlg = 1;
    if (compFlg == 1) {
        place();
        overlay_._complete();
        return;
    }
    loadPage();
}

void AdZengamen::_stop() {
    ngFlg = 99;
    compFlg = 0;
    startFlg = 0;
    park(-2000);
}

void AdZengamen::failed() {
    ngFlg = 1;
    park();
    overlay_._error();
}

void AdZengamen::onComplete() {
    if (ngFlg == 1) {
        park();
        return;
    }
    if (!webView_ || ownpage::isFailedTitle(webView_->title())) {
        failed();
        return;
    }
    ngFlg = 0;
    compFlg = 1;
    if (startFlg == 1) {
        place();
        overlay_._complete();
    }
}

void AdZengamen::onLocationChanging(plat::WebViewEvent& e) {
    ownpage::handleLink(e, {webView_->location(), adUrl, adUrl_ram, compFlg == 1, env_.redirectHost}, env_.browser);
}

// ---------------------------------------------------------------- the overlay

std::shared_ptr<Zengamen> Zengamen::create(std::weak_ptr<rt::DisplayObjectContainer> document, OwnPageEnv env,
                                           std::string lang) {
    std::shared_ptr<Zengamen> z(new Zengamen(std::move(document), std::move(lang)));
    z->build(std::move(env));
    return z;
}

Zengamen::Zengamen(std::weak_ptr<rt::DisplayObjectContainer> document, std::string lang)
    : BaseClipClass("Zengamen"), document_(std::move(document)), lang_(std::move(lang)) {}

Zengamen::~Zengamen() {
    stopTimer();
    if (closeButton_) closeButton_->removeEventListeners(this);
}

void Zengamen::build(OwnPageEnv env) {
    buildFrom(SYMBOL);
    auto frame = partAs<rt::MovieClip>("mc_adFrame");
    if (frame) {
        const double dy = 560 - frame->y();
        frame->setY(560);
        for (const char* name : {"mc_adDummy", "anim_loading"})
            if (auto p = part(name)) p->setY(p->y() + dy);
        frame->gotoAndStop(lang_ == "ja" ? 1 : 2);
        frame->setVisible(false);
    }
    if (auto bg = part("mc_haikei")) bg->setY(560);
    closeButton_ = part("mc_adFrame/button_close");
    // On press, straight on the clip: no press scaling, no delay, no sound.
    if (closeButton_)
        closeButton_->addEventListener(rt::MouseEvent::MOUSE_DOWN, [this](rt::Event&) { onClose(); }, this);
    setPosition(-3000, -3000);
    const auto size = ownpage::displaySize(env.screen.resolutionX, env.screen.resolutionY, env.desktop, 0);
    adZengamen_ = std::make_unique<AdZengamen>(*this, env, static_cast<int>(size.height), static_cast<int>(size.width));
    if (auto loading = partAs<rt::MovieClip>("anim_loading")) loading->stop();
    stop();
}

void Zengamen::set_alpha(double value) {
    if (auto bg = part("mc_haikei")) bg->setAlpha(value);
}

void Zengamen::showLoading(bool on) {
    auto loading = partAs<rt::MovieClip>("anim_loading");
    if (!loading) return;
    loading->setVisible(on);
    if (on) loading->play();
    else loading->stop();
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
    if (auto doc = document_.lock()) {
        const auto me = self();
        if (parent() != doc) doc->addChild(me);
        doc->setChildIndex(me, doc->numChildren() - 1);
    }
    if (stat_ == STAT_FAILURE) return;
    setPosition(0, 0);
    // Started before the page, so a result inside the call finds it to stop.
    stopTimer();
    timer_ = rt::Timer::create(LOAD_LIMIT_MS, 1);
    timer_->setOnTimer(rt::bindWeak(std::weak_ptr<Zengamen>(std::static_pointer_cast<Zengamen>(self())),
                                    [](Zengamen& z) { z._abortLoading(); }));
    timer_->start();
    timerFlg = 1;
    adZengamen_->_start();
}

void Zengamen::_abortLoading() {
    if (stat_ == STAT_SUCCESS || stat_ == STAT_FAILURE) return;
    timerFlg = 0;
    if (!inDocument()) {
        stat_ = STAT_FAILURE;
        _remove();
        return;
    }
    call_zengamen_stop(0);
}

void Zengamen::call_zengamen_stop(int flag) {
    const auto keep = self();
    // A pending time limit has nothing left to close.
    stopTimer();
    if (auto p = parent()) p->removeChild(keep);
    setVisible(false);
    setPosition(-3000, -3000);
    if (auto loading = partAs<rt::MovieClip>("anim_loading")) loading->stop();
    adZengamen_->_stop();
    adZengamen_->compFlg = 0;
    if (auto f = stopCallback_) f(flag);
}

void Zengamen::_complete() {
    if (auto frame = part("mc_adFrame")) frame->setVisible(true);
    stopTimer();
    showLoading(false);
    stat_ = STAT_SUCCESS;
    setPosition(0, 0);
    if (auto f = completeCallback_) f();
}

void Zengamen::_error() {
    stat_ = STAT_FAILURE;
    stopTimer();
    setPosition(-3000, -3000);
    adZengamen_->_stop();
    if (auto f = failedCallback_) f();
}

void Zengamen::_remove() {
    const auto keep = self();
    if (closeButton_) closeButton_->removeEventListeners(this);
    stopTimer();
    if (auto p = parent()) p->removeChild(keep);
    adZengamen_->_stop();
    stopCallback_ = nullptr;
    completeCallback_ = nullptr;
    failedCallback_ = nullptr;
}

}  // namespace mofu
