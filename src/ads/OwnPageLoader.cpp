/*
 * Takes an own-company page from request to display: the loader requests and judges it, and the
 * overlay carries the state, the loading animation and the close buttons. _createWebView has to
 * run before a load, because loadPage uses the view without a test. A page that completes before
 * startFlg is 1 is only marked as ready, and showOrLoad can place it later without a new request.
 */
#include "ads/OwnPageLoader.h"

#include <stdexcept>

#include "ads/OwnPageRules.h"
#include "common/MyUtil.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/Event.h"

namespace mofu {

// ---------------------------------------------------------------- the overlay

OwnPageOverlay::OwnPageOverlay(std::string name, std::weak_ptr<rt::DisplayObjectContainer> document, std::string lang)
    : BaseClipClass(std::move(name)), document_(std::move(document)), lang_(std::move(lang)) {}

OwnPageOverlay::~OwnPageOverlay() { forgetClose(); }

void OwnPageOverlay::listenClose(std::shared_ptr<rt::DisplayObject> button) {
    if (!button) return;
    // The handler holds a plain pointer to this overlay and a button may outlive it, so the
    // destructor removes the listeners through forgetClose().
    button->addEventListener(rt::MouseEvent::MOUSE_DOWN, [this](rt::Event&) { onClose(); }, this);
    closeButtons_.push_back(std::move(button));
}

void OwnPageOverlay::forgetClose() {
    for (const auto& b : closeButtons_) b->removeEventListeners(this);
    closeButtons_.clear();
}

void OwnPageOverlay::bringToTop() {
    auto doc = document_.lock();
    if (!doc) return;
    const auto me = self();
    if (parent() != doc) doc->addChild(me);
    // The child count is read after the overlay has been added, so the last index is the top
    // position.
    doc->setChildIndex(me, doc->numChildren() - 1);
}

void OwnPageOverlay::showLoading(bool on) {
    auto loading = partAs<rt::MovieClip>("anim_loading");
    if (!loading) return;
    loading->setVisible(on);
    if (on) loading->play();
    else loading->stop();
}

void OwnPageOverlay::_complete() {
    showLoading(false);
    stat_ = STAT_SUCCESS;
    setPosition(0, 0);
    // Calls a copy, so the callback may replace completeCallback_ while it runs.
    if (auto f = completeCallback_) f();
}

// ---------------------------------------------------------------- the page

OwnPageLoader::OwnPageLoader(OwnPageOverlay& overlay, const OwnPageEnv& env, const char* viewType, double parkY)
    : overlay_(overlay), env_(env), viewType_(viewType), parkY_(parkY) {}

void OwnPageLoader::_createWebView() {
    if (webView_) return;
    // No otherPageShown function is passed, so the rule in viewPort that hides an "ad" view behind
    // another page does not apply here.
    webView_ = std::make_unique<NativeWebViewPackage>(env_.webViews, env_.screen);
    webView_->setType(viewType_);
    handlers_[0] = webView_->addEventListener(NativeWebViewPackage::ERROR, [this](plat::WebViewEvent&) { failed(); });
    handlers_[1] = webView_->addEventListener(NativeWebViewPackage::LOCATION_CHANGING,
                                              [this](plat::WebViewEvent& e) { onLocationChanging(e); });
    handlers_[2] = webView_->addEventListener(NativeWebViewPackage::COMPLETE, [this](plat::WebViewEvent&) { onComplete(); });
    // 99 stands until the page is judged; then ngFlg becomes 0 for a good page or 1 for a failed
    // one.
    ngFlg = 99;
    compFlg = 0;
}

void OwnPageLoader::place() {
    if (webView_) webView_->viewPort({double(adX), double(adY), double(adW), double(adH)});
}

void OwnPageLoader::park(double y) {
    if (webView_) webView_->viewPort({double(adX), y, double(adW), double(adH)});
}

void OwnPageLoader::showOrLoad(bool ready) {
    if (ready) {
        place();
        overlay_._complete();
        return;
    }
    loadPage();
}

void OwnPageLoader::loadPage() {
    // The suffix is joined with "&", so adUrl must already have a query: "p?a=1" becomes, say,
    // "p?a=1&xram=57".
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

void OwnPageLoader::failed() {
    ngFlg = 1;
    park();
    overlay_._error();
}

void OwnPageLoader::onComplete() {
    // A completed load can still be an error page, so the title decides.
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

void OwnPageLoader::onLocationChanging(plat::WebViewEvent& e) {
    // The rules get the page's address both with and without the suffix, so its own load can be
    // told from a link.
    ownpage::handleLink(e, {webView_->location(), adUrl, adUrl_ram, compFlg == 1, env_.redirectHost}, env_.browser);
}

}  // namespace mofu
