/*
 * Holds listeners in a shared list that each Subscription refers to only weakly, so a Subscription
 * may outlive the events object. Subscribing appends an entry under a fresh id, dispatch() calls
 * the matching entries in that order, and resetting or destroying the Subscription removes its
 * entry.
 */
#include "platform/WindowEvents.h"

#include <algorithm>
#include <utility>

namespace plat {

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    // Without this check a self-move would unsubscribe the listener.
    if (this != &other) {
        reset();
        source_ = std::move(other.source_);
        other.source_.reset();
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void Subscription::reset() {
    // The lock fails once the list is gone or after an earlier reset().
    if (auto source = source_.lock()) source->unsubscribe(id_);
    source_.reset();
}

class NativeWindowEvents::Listeners final : public Subscription::Source {
public:
    struct Entry {
        std::uint64_t id;
        WindowEvent event;
        std::shared_ptr<Listener> listener;
    };
    std::vector<Entry> entries;
    std::uint64_t lastId = 0;

    void unsubscribe(std::uint64_t id) override {
        std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
    }
};

NativeWindowEvents::NativeWindowEvents() : listeners_(std::make_shared<Listeners>()) {}
NativeWindowEvents::~NativeWindowEvents() = default;

Subscription NativeWindowEvents::subscribe(WindowEvent event, Listener listener) {
    const std::uint64_t id = ++listeners_->lastId;
    listeners_->entries.push_back({id, event, std::make_shared<Listener>(std::move(listener))});
    return Subscription(listeners_, id);
}

void NativeWindowEvents::quit(int exitCode) {
    if (!exitCode_) exitCode_ = exitCode;
}

void NativeWindowEvents::dispatch(WindowEvent event) {
    // Keeps the list alive if a listener destroys this object.
    auto keep = listeners_;
    // A snapshot of ids, so listeners added meanwhile wait for the next event and dropped ones are skipped.
    std::vector<std::uint64_t> ids;
    for (const auto& e : keep->entries)
        if (e.event == event) ids.push_back(e.id);
    for (auto id : ids) {
        // Searched afresh because listeners may change the vector: if listener 1 drops 2, only 3
        // follows.
        auto it = std::find_if(keep->entries.begin(), keep->entries.end(), [id](const auto& e) { return e.id == id; });
        if (it == keep->entries.end()) continue;
        auto listener = it->listener;  // survives its own unsubscription
        if (*listener) (*listener)();
    }
}

}  // namespace plat
