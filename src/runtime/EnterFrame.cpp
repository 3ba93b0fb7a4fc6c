/*
 * Runs the per-frame callbacks and the service polls, tying each entry to the lifetime of its
 * owner. Both lists run over a snapshot of shared entries, so callbacks may add or remove entries
 * meanwhile. The removed flag lives in the shared entry, which is how a removal reaches a snapshot
 * already being run.
 */
#include "runtime/EnterFrame.h"

#include <algorithm>

namespace rt {

bool EnterFrameList::matches(const Entry& e, const void* owner, std::string_view key) const {
    // The address alone is not enough: a new object may be given the address of a dead owner,
    // whose entry must not count as its own.
    return !e.removed && e.id == owner && e.key == key && ownerAlive(e.owner);
}

void EnterFrameList::prune() {
    std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return e->removed || !ownerAlive(e->owner); });
}

bool EnterFrameList::add(const std::shared_ptr<const void>& owner, Callback callback, std::string_view key,
                         bool keepAlive) {
    if (!owner || !callback) return false;
    prune();
    for (const auto& e : entries_)
        if (matches(*e, owner.get(), key)) return false;
    auto e = std::make_shared<Entry>();
    e->id = owner.get();
    e->key = std::string(key);
    e->owner = owner;
    // This reference keeps the weak handle from expiring, so the entry lasts until a removal or
    // clear resets it.
    if (keepAlive) e->strong = owner;
    e->callback = std::move(callback);
    entries_.push_back(std::move(e));
    return true;
}

bool EnterFrameList::remove(const void* owner, std::string_view key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (matches(**it, owner, key)) {
            (*it)->removed = true;
            (*it)->strong.reset();
            entries_.erase(it);
            return true;
        }
    }
    return false;
}

void EnterFrameList::removeAll(const void* owner) {
    std::erase_if(entries_, [owner](const std::shared_ptr<Entry>& e) {
        if (e->id != owner) return false;
        e->removed = true;
        e->strong.reset();
        return true;
    });
}

bool EnterFrameList::has(const void* owner, std::string_view key) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) { return matches(*e, owner, key); });
}

std::size_t EnterFrameList::size() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [](const auto& e) { return !e->removed && ownerAlive(e->owner); }));
}

void EnterFrameList::run() {
    prune();
    auto snapshot = entries_;
    for (const auto& e : snapshot) {
        if (e->removed) continue;
        // Holds the owner for the length of the callback, even if the callback drops the last
        // other reference.
        auto keep = e->owner.lock();
        if (!keep) continue;
        e->callback();
    }
}

// Flagging the entries first also stops a run in progress from calling the rest.
void EnterFrameList::clear() {
    for (auto& e : entries_) {
        e->removed = true;
        e->strong.reset();
    }
    entries_.clear();
}

// Ids start at 1, so 0 can mean that an empty function was refused.
PollerList::Id PollerList::add(OwnerHandle owner, std::function<void()> poll) {
    if (!poll) return 0;
    auto e = std::make_shared<Entry>(Entry{next_++, std::move(owner), std::move(poll)});
    entries_.push_back(e);
    return e->id;
}

bool PollerList::remove(Id id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if ((*it)->id == id) {
            (*it)->removed = true;
            entries_.erase(it);
            return true;
        }
    }
    return false;
}

void PollerList::run() {
    std::erase_if(entries_, [](const auto& e) { return !ownerAlive(e->owner); });
    auto snapshot = entries_;
    for (const auto& e : snapshot) {
        if (e->removed) continue;
        // An entry without an owner has nothing to lock and is polled until removed; otherwise the
        // owner is held during the poll.
        if (hasNoOwner(e->owner)) {
            e->poll();
        } else if (auto keep = e->owner.lock()) {
            e->poll();
        }
    }
}

}  // namespace rt
