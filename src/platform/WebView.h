#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace plat {

// A rectangle of a web view in device pixels (fractions allowed).
struct WebViewport {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const WebViewport&) const = default;
};

enum class WebViewEventKind { Complete, LocationChange, LocationChanging, Error };

struct WebViewEvent {
    WebViewEventKind kind = WebViewEventKind::Complete;
    // The target of a location change (about to happen or done), or the failing URL of an error.
    std::string url;
    std::string errorText;
    // Only a location that is about to change can be cancelled: the view then stays where it is.
    void preventDefault() { cancelled_ = kind == WebViewEventKind::LocationChanging; }
    bool cancelled() const { return cancelled_; }

private:
    bool cancelled_ = false;
};

// One web view of the platform over the stage. Events arrive on the one thread, between frames (a
// location about to change also inside the call that follows a link).
class WebView {
public:
    using Handler = std::function<void(WebViewEvent&)>;
    using Subscription = int;

    virtual ~WebView() = default;

    virtual void setViewport(const WebViewport& viewport) = 0;
    virtual WebViewport viewport() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool visible() const = 0;
    // Starts loading; throws std::invalid_argument for an address the view cannot load at all.
    virtual void load(const std::string& url) = 0;
    virtual void stop() = 0;
    virtual std::string title() const = 0;
    virtual std::string location() const = 0;
    // A released view loads nothing and raises no event.
    virtual void dispose() = 0;

    virtual Subscription subscribe(WebViewEventKind kind, Handler handler) = 0;
    virtual void unsubscribe(Subscription id) = 0;
};

// Makes the views; shutting the service down releases every view it made.
class WebViews {
public:
    virtual ~WebViews() = default;
    virtual std::shared_ptr<WebView> create(const WebViewport& viewport) = 0;
    virtual void shutdown() = 0;
};

// What every view shares: viewport and visibility state, handlers, and raising events.
class WebViewBase : public WebView {
public:
    explicit WebViewBase(const WebViewport& viewport) : viewport_(viewport) {}

    void setViewport(const WebViewport& viewport) override { viewport_ = viewport; }
    WebViewport viewport() const override { return viewport_; }
    void setVisible(bool visible) override { visible_ = visible; }
    bool visible() const override { return visible_; }
    void dispose() override;
    bool disposed() const { return disposed_; }

    Subscription subscribe(WebViewEventKind kind, Handler handler) override;
    void unsubscribe(Subscription id) override;

protected:
    // Calls the handlers of the event's kind; a handler may unsubscribe or dispose during the call.
    void raise(WebViewEvent& event);
    // A page finished loading at `url`: the location change, then the completion.
    void raiseLoaded(std::string url);  // a copy: handlers may load again

private:
    struct Entry {
        WebViewEventKind kind;
        std::shared_ptr<Handler> handler;
    };
    WebViewport viewport_;
    bool visible_ = true;
    bool disposed_ = false;
    Subscription next_ = 1;
    std::map<Subscription, Entry> handlers_;
};

}  // namespace plat
