#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/Http.h"

namespace plat {

// HTTP and HTTPS on libcurl's multi interface, driven by poll() from the loop. Certificates are always
// checked; caFile adds a trusted certificate bundle (tests trust their own test certificate this way).
class CurlHttpClient final : public HttpClient {
public:
    struct Options {
        std::string caFile;                        // empty: the system's bundle
        std::string userAgent = "mofu";
        std::size_t maxReplyBytes = 16u << 20;     // a longer reply fails as an input/output error (the
                                                   // largest the game takes: a save transfer)
    };

    CurlHttpClient();
    explicit CurlHttpClient(Options options);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    [[nodiscard]] HttpCall send(HttpRequest request, Callback done) override;
    void poll() override;
    std::size_t pendingCount() const override;

    // Blocks up to the time given until a transfer has something to do; for loops that wait on the
    // network alone (tests), never for the frame loop.
    void waitForActivity(std::chrono::milliseconds upTo);

private:
    class Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace plat
