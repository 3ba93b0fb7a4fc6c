/*
 * Plays a web view by hand: load() and navigate() make an address pending, and the test settles it
 * with finishLoad() or failLoad().
 */
#include "platform/headless/RecordingWebView.h"

#include <stdexcept>

#include "platform/Http.h"

namespace plat {

void RecordingWebView::setViewport(const WebViewport& viewport) {
    WebViewBase::setViewport(viewport);
    viewports_.push_back(viewport);
}

void RecordingWebView::load(const std::string& url) {
    if (disposed()) return;
    // Logged before the checks, so a refused address still shows in the log while pending_ keeps
    // its earlier value.
    loads_.push_back(url);
    if (throwOnLoad) throw std::invalid_argument("refused: " + url);
    if (!loadReservedHosts && isReservedHost(urlHost(url))) throw std::invalid_argument("a reserved host is never loaded: " + url);
    pending_ = url;
}

void RecordingWebView::finishLoad(const std::string& title) {
    title_ = title;
    location_ = pending_;
    raiseLoaded(location_);
}

void RecordingWebView::failLoad(const std::string& text) {
    WebViewEvent e;
    e.kind = WebViewEventKind::Error;
    // Only the event carries the failed address; location_ stays at the last finished page.
    e.url = pending_;
    e.errorText = text;
    raise(e);
}

bool RecordingWebView::navigate(const std::string& url) {
    WebViewEvent e;
    e.kind = WebViewEventKind::LocationChanging;
    e.url = url;
    raise(e);
    // A listener may cancel the change or dispose the view during raise(); either way nothing is
    // logged or made pending.
    if (e.cancelled() || disposed()) return false;
    loads_.push_back(url);
    pending_ = url;
    return true;
}

std::shared_ptr<WebView> RecordingWebViews::create(const WebViewport& viewport) {
    views_.push_back(std::make_shared<RecordingWebView>(viewport));
    // Copied at creation, so changing the flag later affects only new views.
    views_.back()->loadReservedHosts = loadReservedHosts;
    return views_.back();
}

void RecordingWebViews::shutdown() {
    ++shutdowns_;
    for (auto& v : views_) v->dispose();
}

}  // namespace plat
