#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Event.h"

namespace rt {

using ListenerId = std::uint64_t;
using Listener = std::function<void(Event&)>;

// Listeners per event type, called in the order they were added. A listener added with a non-null tag is
// unique per (type, tag): adding it again changes nothing, as with re-attaching the same handler.
// Removal during dispatch takes effect at once; listeners added during dispatch wait for the next event.
class EventDispatcher : public std::enable_shared_from_this<EventDispatcher> {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher() = default;

    ListenerId addEventListener(std::string_view type, Listener listener, const void* tag = nullptr);
    bool removeEventListener(ListenerId id);
    bool removeEventListener(std::string_view type, const void* tag);
    // Every listener added with this tag, of any type.
    void removeEventListeners(const void* tag);
    void removeAllEventListeners();
    bool hasEventListener(std::string_view type) const;
    bool hasEventListener(std::string_view type, const void* tag) const;

    // Delivers to this object only (no bubbling); sets target and currentTarget to this object.
    void dispatchEvent(Event& event);
    // Calls this object's listeners for the event as it stands (the bubbling dispatcher uses this).
    void deliver(Event& event);

private:
    struct Record {
        ListenerId id;
        std::string type;
        Listener listener;
        const void* tag;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Record>> listeners_;
    ListenerId nextId_ = 1;  // never reused, so a stale id cannot remove a newer listener
};

// Delivers a bubbling event to the target, then to each ancestor up to the stage. The path is fixed before
// the first listener runs, so listeners may change the display list safely.
void dispatchBubbling(const std::shared_ptr<DisplayObject>& target, Event& event);

}  // namespace rt
