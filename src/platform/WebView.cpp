/*
 * Keeps a view's handlers in a map keyed by subscription id and runs them synchronously, in id
 * order, when an event is raised. Once disposed, a view takes no new handlers and delivers
 * nothing.
 */
#include "platform/WebView.h"

#include <vector>

namespace plat {

void WebViewBase::dispose() {
    disposed_ = true;
    visible_ = false;
    handlers_.clear();
}

WebView::Subscription WebViewBase::subscribe(WebViewEventKind kind, Handler handler) {
    // Ids start at 1, so 0 means nothing was subscribed.
    if (disposed_ || !handler) return 0;
    const Subscription id = next_++;
    handlers_[id] = Entry{kind, std::make_shared<Handler>(std::move(handler))};
    return id;
}

void WebViewBase::unsubscribe(Subscription id) { handlers_.erase(id); }

void WebViewBase::raiseLoaded(std::string url) {
    WebViewEvent changed;
    changed.kind = WebViewEventKind::LocationChange;
    changed.url = url;
    raise(changed);
    WebViewEvent done;
    done.kind = WebViewEventKind::Complete;
    done.url = url;
    raise(done);
}

void WebViewBase::raise(WebViewEvent& event) {
    if (disposed_) return;
    // Copied first: handlers may change the list while they run.
    std::vector<std::pair<Subscription, std::shared_ptr<Handler>>> calls;
    for (const auto& [id, e] : handlers_)
        if (e.kind == event.kind) calls.emplace_back(id, e.handler);
    for (const auto& [id, h] : calls) {
        if (disposed_) return;
        // Skips a handler that an earlier one unsubscribed; the shared pointer keeps a handler
        // alive while it erases its own entry.
        if (handlers_.count(id)) (*h)(event);
    }
}

}  // namespace plat
