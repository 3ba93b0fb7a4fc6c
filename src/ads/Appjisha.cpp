#include "ads/Appjisha.h"

#include <stdexcept>

#include "ads/OwnPageRules.h"
#include "common/MyUtil.h"
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/Event.h"

namespace mofu {

namespace {

void bringToTop(rt::DisplayObjectContainer& document, const std::shared_ptr<rt::DisplayObject>& child) {
    if (child->parent().get() != &document) document.addChild(child);
    document.setChildIndex(child, document.numChildren() - 1);
}

}  // namespace

// ---------------------------------------------------------------- the page

AdAppJisha::AdAppJisha(Appjisha& overlay, const OwnPageEnv& env, int displayWidth, int displayHeight)
    : overlay_(overlay), env_(env) {
    adUrl = "https://" + env.domain + "/prof/index_ver3.php?app_id=" + std::to_string(env.appID) + "&v_no=" + env.vNo +
            "&width=620&height=" + std::to_string(displayHeight - 120) +
            "&airVer=" + std::to_string(ownpage::runtimeVersionNumber(env.airVer)) + "&platform=native";
    _createWebView();
}

void AdAppJisha::_createWebView() {
    if (webView_) return;
    webView_ = std::make_unique<NativeWebViewPackage>(env_.webViews, env_.screen);
    webView_->setType(NativeWebViewPackage::TYPE_WALL);
    handlers_[0] = webView_->addEventListener(NativeWebViewPackage::ERROR, [this](plat::WebViewEvent&) { failed(); });
    handlers_[1] = webView_->addEventListener(NativeWebViewPackage::LOCATION_CHANGING,
                                              [this](plat::WebViewEvent& e) { onLocationChanging(e); });
    handlers_[2] = webView_->addEventListener(NativeWebViewPackage::COMPLETE, [this](plat::WebViewEvent&) { onComplete(); });
    ngFlg = 99;
    compFlg = 0;
}

void AdAppJisha::_set(double x, double y, double w, double h) {
    setFlg = 1;
    adX = static_cast<int>(x);
    adY = static_cast<int>(y);
    adW = static_cast<int>(w);
    adH = static_cast<int>(h);
}

void AdAppJisha::place() {
    if (webView_) webView_->viewPort({double(adX), double(adY), double(adW), double(adH)});
}

void AdAppJisha::park() {
    if (webView_) webView_->viewPort({double(adX), -2000, double(adW), double(adH)});
}

void AdAppJisha::loadPage() {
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

void AdAppJisha::_start() {
    startFlg = 1;
    _createWebView();
    if (ngFlg == 0) {
        place();
        overlay_._complete();
        return;
    }
    loadPage();
}

void AdAppJisha::_stop() {
    startFlg = 0;
    park();
}

void AdAppJisha::failed() {
    ngFlg = 1;
    park();
    overlay_._error();
}

void AdAppJisha::onComplete() {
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

void AdAppJisha::onLocationChanging(plat::WebViewEvent& e) {
    ownpage::handleLink(e, {webView_->location(), adUrl, adUrl_ram, compFlg == 1, env_.redirectHost}, env_.browser);
}

// ---------------------------------------------------------------- the overlay

std::shared_ptr<Appjisha> Appjisha::create(const std::shared_ptr<rt::DisplayObjectContainer>& document, OwnPageEnv env,
                                           int mode, Bitmap haikei, Bitmap closeButton, Bitmap title, std::string lang) {
    std::shared_ptr<Appjisha> a(new Appjisha(document, std::move(lang)));
    a->build(std::move(env), std::move(haikei), std::move(closeButton), std::move(title));
    return a;
}

Appjisha::Appjisha(std::weak_ptr<rt::DisplayObjectContainer> document, std::string lang)
    : BaseClipClass("Appjisha"), document_(std::move(document)), lang_(std::move(lang)) {}

Appjisha::~Appjisha() {
    if (closeButton_) closeButton_->removeEventListeners(this);
}

void Appjisha::build(OwnPageEnv env, Bitmap haikei, Bitmap closeButton, Bitmap title) {
    buildFrom(SYMBOL);
    const auto size = ownpage::displaySize(env.screen.resolutionX, env.screen.resolutionY, env.desktop, HEIGHT_CAP);
    displayWidth_ = size.width;
    displayHeight_ = size.height;
    const double ex = (displayWidth_ - 640) / 2, ey = (displayHeight_ - 1120) / 2;

    const auto putPicture = [this](const char* holder, const Bitmap& data, bool centred) {
        auto box = partAs<rt::DisplayObjectContainer>(holder);
        if (!box || !data) return;
        auto pic = std::make_shared<rt::Bitmap>(data, true);
        if (centred) pic->setPosition(-data->width() / 2.0, -data->height() / 2.0);
        box->addChild(pic);
    };
    putPicture("mc_haikei", haikei, true);
    putPicture("button_close", closeButton, false);
    putPicture("mc_moji", title, false);

    closeButton_ = part("button_close");
    auto moji = part("mc_moji");
    auto in = part("mc_in");
    if (closeButton_) closeButton_->setPosition(closeButton_->x() + ex, closeButton_->y() - ey);
    if (moji) moji->setPosition(moji->x() - ex, moji->y() - ey);
    if (in) {
        in->setPosition(in->x() - ex, in->y() - ey);
        in->setWidth(displayWidth_ - 20);
        in->setHeight(displayHeight_ - 120);
    }
    if (auto bg = part("mc_haikei")) bg->setY(560);
    if (auto cover = part("mc_blackCover")) cover->setY(560);
    auto loading = partAs<rt::MovieClip>("anim_loading");
    if (loading && in) loading->setY(in->y() + in->height() / 2);

    adAppJisha_ = std::make_unique<AdAppJisha>(*this, env, static_cast<int>(displayWidth_), static_cast<int>(displayHeight_));
    // On press, straight on the clip: no press scaling, no delay, no sound.
    if (closeButton_)
        closeButton_->addEventListener(rt::MouseEvent::MOUSE_DOWN, [this](rt::Event&) { onClose(); }, this);
    setPosition(-3000, -3000);
    if (auto doc = document_.lock()) bringToTop(*doc, self());
    if (in) adAppJisha_->_set(in->x(), in->y(), in->width(), in->height());
    if (loading) loading->stop();
    stop();
}

void Appjisha::showLoading(bool on) {
    auto loading = partAs<rt::MovieClip>("anim_loading");
    if (!loading) return;
    loading->setVisible(on);
    if (on) loading->play();
    else loading->stop();
}

void Appjisha::_start() {
    if (auto doc = document_.lock()) bringToTop(*doc, self());
    setPosition(0, 0);
    if (stat_ != STAT_SUCCESS) showLoading(true);
    adAppJisha_->_start();
}

void Appjisha::call_stop(int flag) {
    const auto keep = self();
    setPosition(-3000, -3000);
    adAppJisha_->_stop();
    if (auto f = stopCallback_) f(flag);
}

void Appjisha::_complete() {
    showLoading(false);
    stat_ = STAT_SUCCESS;
    setPosition(0, 0);
    if (auto f = completeCallback_) f();
}

void Appjisha::_error() {
    stat_ = STAT_FAILURE;
    // The frame stays for the player to close, but it no longer claims to be loading.
    showLoading(false);
    if (auto f = failedCallback_) f();
}

}  // namespace mofu
