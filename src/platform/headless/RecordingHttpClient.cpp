#include "platform/headless/RecordingHttpClient.h"

#include <deque>
#include <map>

namespace plat {

class RecordingHttpClient::Impl final : public detail::HttpCallOwner {
public:
    std::vector<Entry> entries;
    std::map<std::uint64_t, Callback> callbacks;  // id = index + 1
    std::deque<std::pair<std::uint64_t, HttpResult>> queued;
    Script script;

    void cancel(std::uint64_t id) override {
        if (callbacks.erase(id) == 0) return;
        entries[id - 1].state = State::Aborted;
    }
    bool isPending(std::uint64_t id) const override { return callbacks.count(id) != 0; }

    bool queue(std::size_t index, HttpResult result) {
        if (index >= entries.size() || entries[index].state != State::Open) return false;
        entries[index].state = State::Answered;
        queued.emplace_back(index + 1, std::move(result));
        return true;
    }

    void close() {
        for (auto& [id, cb] : callbacks) entries[id - 1].state = State::Aborted;
        callbacks.clear();
        queued.clear();
    }
};

RecordingHttpClient::RecordingHttpClient() : impl_(std::make_shared<Impl>()) {}
RecordingHttpClient::~RecordingHttpClient() { impl_->close(); }

HttpCall RecordingHttpClient::send(HttpRequest request, Callback done) {
    auto& im = *impl_;
    im.entries.push_back({std::move(request), State::Open});
    const std::uint64_t id = im.entries.size();
    im.callbacks.emplace(id, std::move(done));
    if (im.script)
        if (auto answer = im.script(im.entries.back().request)) im.queue(id - 1, std::move(*answer));
    return HttpCall(impl_, id);
}

void RecordingHttpClient::poll() {
    auto keep = impl_;  // a callback may destroy this client
    // Only what was queued before this poll; answers queued by callbacks wait for the next one.
    auto batch = std::move(keep->queued);
    keep->queued.clear();
    for (auto& [id, result] : batch) {
        auto it = keep->callbacks.find(id);
        if (it == keep->callbacks.end()) continue;  // aborted meanwhile
        Callback done = std::move(it->second);
        keep->callbacks.erase(it);
        keep->entries[id - 1].state = State::Delivered;
        if (done) done(result);
    }
}

std::size_t RecordingHttpClient::pendingCount() const { return impl_->callbacks.size(); }

const std::vector<RecordingHttpClient::Entry>& RecordingHttpClient::requests() const { return impl_->entries; }

std::optional<std::size_t> RecordingHttpClient::oldestOpen() const {
    for (std::size_t i = 0; i < impl_->entries.size(); ++i)
        if (impl_->entries[i].state == State::Open) return i;
    return std::nullopt;
}

bool RecordingHttpClient::answer(HttpResult result) {
    auto index = oldestOpen();
    return index && impl_->queue(*index, std::move(result));
}

bool RecordingHttpClient::answer(std::size_t index, HttpResult result) { return impl_->queue(index, std::move(result)); }

void RecordingHttpClient::setScript(Script script) { impl_->script = std::move(script); }

}  // namespace plat
