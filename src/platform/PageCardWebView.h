#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Http.h"
#include "platform/WebView.h"

namespace plat {

// The desktop's web view: no browser engine, a card. A load fetches the page with the app's HTTP client
// (its CA, its reserved-domain guard, a size cap), keeps the title and the link targets, and raises a
// location change and a completed load, or an error. A drawing of the card (the shell's page-card layer)
// shows the title, the host and one button per link; pressing one calls follow().
class PageCard final : public WebViewBase {
public:
    struct Options {
        std::size_t maxBytes = 2u << 20;
        std::chrono::milliseconds timeout{15000};
        std::size_t maxLinks = 24;
    };

    PageCard(std::shared_ptr<HttpClient> http, const WebViewport& viewport, Options options);

    void load(const std::string& url) override;
    void stop() override;
    void dispose() override;
    std::string title() const override { return title_; }
    std::string location() const override { return location_; }

    bool loading() const { return call_.pending(); }
    // Absolute targets of the page's links.
    const std::vector<std::string>& links() const { return links_; }
    // Bumped whenever what the card shows changes, so a drawing redraws only then.
    std::uint64_t revision() const { return revision_; }
    // A press on link `index`: "location changing" with its target, and unless a handler cancels, a load.
    void follow(std::size_t index);

private:
    void finished(const std::string& url, const HttpResult& result);

    std::shared_ptr<HttpClient> http_;
    Options options_;
    HttpCall call_;
    std::string title_, location_;
    std::vector<std::string> links_;
    std::uint64_t revision_ = 0;
};

class PageCardWebViews final : public WebViews {
public:
    explicit PageCardWebViews(std::shared_ptr<HttpClient> http, PageCard::Options options = {})
        : http_(std::move(http)), options_(options) {}

    std::shared_ptr<WebView> create(const WebViewport& viewport) override;
    void shutdown() override;
    // The cards alive and not released, oldest first.
    std::vector<std::shared_ptr<PageCard>> cards();

private:
    std::shared_ptr<HttpClient> http_;
    PageCard::Options options_;
    std::vector<std::weak_ptr<PageCard>> cards_;
};

}  // namespace plat
