#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Http.h"

namespace plat {

// A scripted stand-in for tests of callers: records every request and delivers the answers the test
// gives at the next poll(), the same way the real client would.
class RecordingHttpClient final : public HttpClient {
public:
    enum class State { Open, Answered, Delivered, Aborted };
    struct Entry {
        HttpRequest request;
        State state = State::Open;
    };
    // Answers a request at once (queued for the next poll), or leaves it open with none.
    using Script = std::function<std::optional<HttpResult>(const HttpRequest&)>;

    RecordingHttpClient();
    ~RecordingHttpClient() override;
    RecordingHttpClient(const RecordingHttpClient&) = delete;
    RecordingHttpClient& operator=(const RecordingHttpClient&) = delete;

    [[nodiscard]] HttpCall send(HttpRequest request, Callback done) override;
    void poll() override;
    std::size_t pendingCount() const override;

    // Every request sent so far, in order, but those forgotten.
    const std::vector<Entry>& requests() const;
    // Forgets the requests that are done with (delivered or aborted), so that a long run holds only those
    // still waiting; the others keep their order, and indexes into requests() taken before no longer hold.
    void forgetSettled();
    // Index of the oldest request still waiting for an answer, if any.
    std::optional<std::size_t> oldestOpen() const;
    // Queues the answer to the oldest open request (false when none is open) or to one by index.
    bool answer(HttpResult result);
    bool answer(std::size_t index, HttpResult result);
    void setScript(Script script);

private:
    class Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace plat
