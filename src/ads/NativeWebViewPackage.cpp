/*
 * Owns one platform view and decides for each rectangle whether the view is shown, hidden or
 * parked, and which device pixels it covers. The view starts off screen and appears only when
 * viewPort gives it a place. With no service, or after dispose, calls that need the view do
 * nothing or return empty values, except loadURL, which throws.
 */
#include "ads/NativeWebViewPackage.h"

#include <cmath>
#include <stdexcept>

namespace mofu {

namespace {

// Halves go up for negative values too: -2.5 becomes -2, where std::round would give -3.
double roundHalfUp(double v) { return std::floor(v + 0.5); }

}  // namespace

NativeWebViewPackage::NativeWebViewPackage(std::shared_ptr<plat::WebViews> service, WebViewScreen screen,
                                           std::function<bool()> otherPageShown)
    : service_(std::move(service)), screen_(screen), otherPageShown_(std::move(otherPageShown)) {
    if (!service_) return;
    view_ = service_->create({-2000, -2000, 600, 500});
    if (view_ && screen_.android) view_->setVisible(false);
}

NativeWebViewPackage::~NativeWebViewPackage() { dispose(); }

plat::WebViewport NativeWebViewPackage::convert(const Rect& r, const WebViewScreen& s) {
    // The scale comes from the axis on which the visible area matches the stage: the height when
    // only the width differs, otherwise the width.
    const bool wider = s.displayWidth != s.stageWidth && s.displayHeight == s.stageHeight;
    const double k = wider ? s.resolutionY / s.displayHeight : s.resolutionX / s.displayWidth;
    plat::WebViewport v{r.x * k, r.y * k, r.width * k, r.height * k};
    if (s.android) {
        // On Android only the axis with spare room is shifted: the margin that centres the scaled
        // stage is added and the margin of the measured stage is taken off.
        if (wider)
            v.x = (s.resolutionX - s.resolutionY / s.stageHeight * s.stageWidth) / 2 + r.x * k -
                  (s.resolutionX - s.measuredStageWidth) / 2;
        else
            v.y = (s.resolutionY - s.resolutionX / s.stageWidth * s.stageHeight) / 2 + r.y * k -
                  (s.resolutionY - s.measuredStageHeight) / 2;
        return v;
    }
    // Example: stage 640x1120, display 640x1280, screen 1280x2560. k is 2, so y = 100 becomes 200;
    // this line adds 0 and the rounded margin below adds 160, giving 360.
    v.y += (s.resolutionY - s.displayHeight * k) / 2;
    if (wider) {
        v.x += roundHalfUp((s.displayWidth - s.stageWidth) / 2 * k);
    } else {
        // An extra-tall screen of lower density gets one more k.
        const double e = s.resolutionY / s.resolutionX > 2 && s.dpi < 400 ? k : 0;
        v.y += roundHalfUp((s.displayHeight - s.stageHeight) / 2 * k + e);
    }
    return v;
}

void NativeWebViewPackage::viewPort(const Rect& r) {
    if (!view_) return;
    if (r.y < 0) {
        if (screen_.android) view_->setVisible(false);
        // The numbers go through unconverted, because the margins added by convert could move a
        // slightly negative top back onto the screen.
        view_->setViewport({r.x, r.y, r.width, r.height});
        return;
    }
    if (viewType_ == TYPE_AD && otherPageShown_ && otherPageShown_()) {
        if (screen_.android) {
            view_->setVisible(false);
            return;
        }
        Rect hidden = r;
        // Off Android the view stays visible but is moved far above the screen, keeping its size.
        hidden.y = -2000;
        view_->setViewport(convert(hidden, screen_));
        return;
    }
    if (screen_.android) view_->setVisible(true);
    view_->setViewport(convert(r, screen_));
}

void NativeWebViewPackage::loadURL(const std::string& url) {
    if (!view_) throw std::invalid_argument("no web view");
    view_->load(url);
}

void NativeWebViewPackage::stop() {
    if (view_) view_->stop();
}

std::string NativeWebViewPackage::title() const { return view_ ? view_->title() : std::string(); }

std::string NativeWebViewPackage::location() const { return view_ ? view_->location() : std::string(); }

int NativeWebViewPackage::addEventListener(const std::string& kind, Handler handler) {
    if (!view_) return 0;
    plat::WebViewEventKind k;
    if (kind == COMPLETE) k = plat::WebViewEventKind::Complete;
    else if (kind == LOCATION_CHANGE) k = plat::WebViewEventKind::LocationChange;
    else if (kind == LOCATION_CHANGING) k = plat::WebViewEventKind::LocationChanging;
    else if (kind == ERROR) k = plat::WebViewEventKind::Error;
    else return 0;
    return view_->subscribe(k, std::move(handler));
}

void NativeWebViewPackage::removeEventListener(int id) {
    // An id of 0 means addEventListener subscribed nothing, so there is nothing to remove.
    if (view_ && id) view_->unsubscribe(id);
}

// Also run by the destructor; dropping view_ makes a second call harmless.
void NativeWebViewPackage::dispose() {
    if (!view_) return;
    view_->setVisible(false);
    view_->dispose();
    view_.reset();
}

}  // namespace mofu
