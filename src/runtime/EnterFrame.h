#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Owner.h"

namespace rt {

// The per-frame subscribers, called once per frame in subscription order (the owners' polls). A
// subscription is identified by its owner and a key: subscribing again with the same pair has no effect
// and keeps the first place. By default a subscription is weak: it ends when its owner dies. With
// keepAlive the list holds the owner until it unsubscribes. Owners need not be on the stage.
// Subscribers added while the list runs start on the next frame; removed ones are not called again.
class EnterFrameList {
public:
    using Callback = std::function<void()>;

    // Returns false when the (owner, key) subscription already existed.
    bool add(const std::shared_ptr<const void>& owner, Callback callback, std::string_view key = {},
             bool keepAlive = false);
    bool remove(const void* owner, std::string_view key = {});
    void removeAll(const void* owner);
    bool has(const void* owner, std::string_view key = {}) const;
    std::size_t size() const;

    void run();
    void clear();

private:
    struct Entry {
        const void* id;
        std::string key;
        OwnerHandle owner;
        std::shared_ptr<const void> strong;
        Callback callback;
        bool removed = false;
    };
    bool matches(const Entry& e, const void* owner, std::string_view key) const;
    void prune();

    std::vector<std::shared_ptr<Entry>> entries_;
};

// Services polled on every loop iteration (network completions, extension events), also while the frame
// rate is 0. Same ownership rule as the enter-frame list.
class PollerList {
public:
    using Id = std::uint64_t;
    Id add(OwnerHandle owner, std::function<void()> poll);
    bool remove(Id id);
    void run();
    std::size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

private:
    struct Entry {
        Id id;
        OwnerHandle owner;
        std::function<void()> poll;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    Id next_ = 1;
};

}  // namespace rt
