/*
 * Loads a page over HTTP, reduces it to a title and a list of openable links, and reports progress
 * as web view events. load() starts the request, finished() receives its outcome and follow()
 * leads from a link back into load(). One call is held at a time, and the revision moves with each
 * change a drawing may need to show. The factory keeps weak references only, so cards belong to
 * whoever asked for them.
 */
#include "platform/PageCardWebView.h"

#include <stdexcept>

#include "platform/HtmlScan.h"
#include "platform/PlatformLog.h"

namespace plat {


PageCard::PageCard(std::shared_ptr<HttpClient> http, const WebViewport& viewport, Options options)
    : WebViewBase(viewport), http_(std::move(http)), options_(options) {}

// Does nothing on a disposed card. The checks throw before anything changes, so a refused address
// leaves a load in flight and the page shown as they were.
void PageCard::load(const std::string& url) {
    if (disposed()) return;
    if (!isCleanWebUrl(url))
        throw std::invalid_argument("the page card loads only clean http(s) addresses: " + url.substr(0, 200));
    if (!http_) throw std::invalid_argument("the page card has no HTTP client");
    // Refused at once, as a phone without a connection refuses: the settings' default hosts are reserved.
    if (isReservedHost(urlHost(url))) throw std::invalid_argument("a reserved host is never loaded: " + url.substr(0, 200));
    call_.abort();
    ++revision_;
    HttpRequest request = HttpRequest::get(url, options_.timeout);
    request.maxReplyBytes = options_.maxBytes;
    call_ = http_->send(std::move(request), [this, url](const HttpResult& r) { finished(url, r); });
}

void PageCard::stop() {
    // Asked before the abort, after which pending() would be false; stopping an idle card leaves
    // the revision alone.
    if (call_.pending()) ++revision_;
    call_.abort();
}

void PageCard::dispose() {
    call_.abort();
    WebViewBase::dispose();
    ++revision_;
}

void PageCard::finished(const std::string& url, const HttpResult& result) {
    // Raised before any event goes out, so handlers already see the new revision. A failed load
    // returns below without touching the title, location and links of the previous page.
    ++revision_;
    if (!result.ok()) {
        log(LogLevel::Info, "PageCard", "load failed: " + result.description());
        WebViewEvent e;
        e.kind = WebViewEventKind::Error;
        e.url = url;
        e.errorText = result.description();
        raise(e);
        return;
    }
    // After redirects the page is where the reply came from: its links resolve against that address.
    const std::string& at = result.url.empty() ? url : result.url;
    const PageSummary page = scanPage(result.body, options_.maxLinks);
    title_ = page.title;
    location_ = at;
    links_.clear();
    // Only what the card can open gets a button (no javascript:, mailto:, file: or data: targets).
    for (const auto& href : page.links)
        if (std::string target = resolveLink(at, href); isCleanWebUrl(target)) links_.push_back(std::move(target));
    // Comes last, so a handler finds the new title, location and links in place.
    raiseLoaded(at);
}

void PageCard::follow(std::size_t index) {
    if (disposed() || index >= links_.size()) return;
    // A copy, because handlers run below and the target must not depend on what happens to links_
    // meanwhile.
    const std::string target = links_[index];
    WebViewEvent e;
    e.kind = WebViewEventKind::LocationChanging;
    e.url = target;
    raise(e);
    // Checked again, since a handler may have disposed the card.
    if (e.cancelled() || disposed()) return;
    try {
        load(target);
    } catch (const std::invalid_argument& bad) {
        WebViewEvent err;
        err.kind = WebViewEventKind::Error;
        err.url = target;
        err.errorText = bad.what();
        raise(err);
    }
}

std::shared_ptr<WebView> PageCardWebViews::create(const WebViewport& viewport) {
    auto card = std::make_shared<PageCard>(http_, viewport, options_);
    cards_.push_back(card);
    return card;
}

void PageCardWebViews::shutdown() {
    // cards() returns a separate list of owning references, so each card stays alive through its
    // dispose() and cards_ is not walked meanwhile.
    for (auto& c : cards())
        c->dispose();
    cards_.clear();
}

// Also prunes: entries whose card is gone or disposed are erased while the live ones are
// collected.
std::vector<std::shared_ptr<PageCard>> PageCardWebViews::cards() {
    std::vector<std::shared_ptr<PageCard>> live;
    std::erase_if(cards_, [&](const std::weak_ptr<PageCard>& w) {
        auto c = w.lock();
        if (!c || c->disposed()) return true;
        live.push_back(std::move(c));
        return false;
    });
    return live;
}

}  // namespace plat
