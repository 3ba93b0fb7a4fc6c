/*
 * Tracks each request from sending to its end and delivers answers in two steps: queue() marks an
 * open entry Answered and stores the result, then poll() marks it Delivered and runs its callback.
 * Requests are followed by id, because positions in the list shift when forgetSettled() compacts
 * it. The state lives in a shared Impl that is also passed to each HttpCall, so it can outlast the
 * client during a poll.
 */
#include "platform/headless/RecordingHttpClient.h"

#include <algorithm>
#include <deque>
#include <map>

namespace plat {

class RecordingHttpClient::Impl final : public detail::HttpCallOwner {
public:
    std::vector<Entry> entries;
    std::vector<std::uint64_t> ids;  // of each entry, rising; the n-th request sent has id n
    std::uint64_t sent = 0;
    // Holding a key here is what pending means; it covers both Open and Answered requests.
    std::map<std::uint64_t, Callback> callbacks;
    std::deque<std::pair<std::uint64_t, HttpResult>> queued;
    Script script;

    // A request with a callback is never forgotten, so its entry is always there.
    Entry& entryOf(std::uint64_t id) {
        // Binary search works because ids only rise: with ids {2, 5} left after forgetting, id 5
        // gives index 1.
        return entries[static_cast<std::size_t>(std::lower_bound(ids.begin(), ids.end(), id) - ids.begin())];
    }

    void cancel(std::uint64_t id) override {
        // An id already delivered or aborted has no callback left, so its state stays as it is. A
        // result already queued is not removed here; poll() skips it.
        if (callbacks.erase(id) == 0) return;
        entryOf(id).state = State::Aborted;
    }
    bool isPending(std::uint64_t id) const override { return callbacks.count(id) != 0; }

    bool queue(std::size_t index, HttpResult result) {
        // Only an Open entry takes an answer, so a second answer to the same request is refused.
        if (index >= entries.size() || entries[index].state != State::Open) return false;
        entries[index].state = State::Answered;
        queued.emplace_back(ids[index], std::move(result));
        return true;
    }

    void forgetSettled() {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].state == State::Delivered || entries[i].state == State::Aborted) continue;
            // Entries and ids move together to stay parallel: if ids 1 and 3 of {1, 2, 3, 4} are
            // settled, {2, 4} remain at indexes 0 and 1.
            if (kept != i) entries[kept] = std::move(entries[i]), ids[kept] = ids[i];
            ++kept;
        }
        entries.resize(kept);
        ids.resize(kept);
        entries.shrink_to_fit();
        ids.shrink_to_fit();
    }

    void close() {
        // Must run before the callbacks are cleared, as their keys tell which entries were still
        // pending.
        for (auto& [id, cb] : callbacks) entryOf(id).state = State::Aborted;
        callbacks.clear();
        queued.clear();
    }
};

RecordingHttpClient::RecordingHttpClient() : impl_(std::make_shared<Impl>()) {}
// Pending callbacks are dropped without being called; a poll() still running then finds none for
// the rest of its batch.
RecordingHttpClient::~RecordingHttpClient() { impl_->close(); }

HttpCall RecordingHttpClient::send(HttpRequest request, Callback done) {
    auto& im = *impl_;
    im.entries.push_back({std::move(request), State::Open});
    const std::uint64_t id = ++im.sent;
    im.ids.push_back(id);
    // Stored even when empty, so a request without a callback still counts as pending until
    // delivered or cancelled.
    im.callbacks.emplace(id, std::move(done));
    if (im.script)
        if (auto answer = im.script(im.entries.back().request)) im.queue(im.entries.size() - 1, std::move(*answer));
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
        // Removed and marked Delivered before the call, so the callback may send, cancel or forget
        // requests without disturbing this loop.
        keep->callbacks.erase(it);
        keep->entryOf(id).state = State::Delivered;
        if (done) done(result);
    }
}

std::size_t RecordingHttpClient::pendingCount() const { return impl_->callbacks.size(); }

const std::vector<RecordingHttpClient::Entry>& RecordingHttpClient::requests() const { return impl_->entries; }

void RecordingHttpClient::forgetSettled() { impl_->forgetSettled(); }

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
