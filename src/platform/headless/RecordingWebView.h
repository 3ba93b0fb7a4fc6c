#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/WebView.h"

namespace plat {

// A web view that loads nothing: it records what the game asked of it, and a test plays the page's side
// (a finished load with its title, an error, a link about to be followed).
class RecordingWebView final : public WebViewBase {
public:
    explicit RecordingWebView(const WebViewport& viewport) : WebViewBase(viewport) { viewports_.push_back(viewport); }

    void setViewport(const WebViewport& viewport) override;
    void load(const std::string& url) override;
    void stop() override { ++stops_; }
    std::string title() const override { return title_; }
    std::string location() const override { return location_; }

    // The page at the last requested address finished with this title: location change, then complete.
    void finishLoad(const std::string& title);
    void failLoad(const std::string& text = "load failed");
    // The page is about to go to `url`; true when the game let it go (the view then loads it).
    bool navigate(const std::string& url);

    // Makes every load throw, as for an address the view refuses (a reserved host always is, as on the
    // desktop).
    bool throwOnLoad = false;
    // Lets a reserved host load, for tests whose other services need the reserved default server.
    bool loadReservedHosts = false;
    const std::vector<std::string>& loads() const { return loads_; }
    const std::vector<WebViewport>& viewports() const { return viewports_; }
    int stops() const { return stops_; }

private:
    std::vector<std::string> loads_;
    std::vector<WebViewport> viewports_;
    std::string title_, location_, pending_;
    int stops_ = 0;
};

class RecordingWebViews final : public WebViews {
public:
    std::shared_ptr<WebView> create(const WebViewport& viewport) override;
    void shutdown() override;

    // Every view made, released ones included, oldest first.
    const std::vector<std::shared_ptr<RecordingWebView>>& views() const { return views_; }
    // The view made last (null when none).
    RecordingWebView* last() const { return views_.empty() ? nullptr : views_.back().get(); }
    int shutdowns() const { return shutdowns_; }
    // Given to every view made from now on.
    bool loadReservedHosts = false;

private:
    std::vector<std::shared_ptr<RecordingWebView>> views_;
    int shutdowns_ = 0;
};

}  // namespace plat
