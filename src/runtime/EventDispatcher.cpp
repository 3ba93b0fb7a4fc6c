/*
 * Stores listeners, delivers events to them and converts a mouse event between stage and target
 * coordinates. dispatchEvent serves one object, while dispatchBubbling collects the ancestors and
 * calls deliver on each. Delivery works on a snapshot of shared records, whose removed flag lets a
 * listener cancel one that has not run yet.
 */
#include "runtime/EventDispatcher.h"

#include <algorithm>

#include "runtime/DisplayObject.h"
#include "runtime/DisplayObjectContainer.h"

namespace rt {

std::shared_ptr<DisplayObject> Event::targetObject() const {
    return std::dynamic_pointer_cast<DisplayObject>(target_.lock());
}

std::shared_ptr<DisplayObject> Event::currentTargetObject() const {
    return std::dynamic_pointer_cast<DisplayObject>(currentTarget_.lock());
}

// Without a live display object as target, local and stage coordinates are the same.
Point MouseEvent::local() const {
    auto t = targetObject();
    return t ? t->globalToLocal({stageX_, stageY_}) : Point{stageX_, stageY_};
}

void MouseEvent::setLocal(Point p) {
    auto t = targetObject();
    Point g = t ? t->localToGlobal(p) : p;
    stageX_ = g.x;
    stageY_ = g.y;
}

double MouseEvent::localX() const { return local().x; }
double MouseEvent::localY() const { return local().y; }

// Both coordinates are mapped back together, so under a rotated target changing x alone can move
// both stageX and stageY.
void MouseEvent::setLocalX(double x) {
    Point p = local();
    p.x = x;
    setLocal(p);
}

void MouseEvent::setLocalY(double y) {
    Point p = local();
    p.y = y;
    setLocal(p);
}

// Returns 0 for an empty listener. For a tagged duplicate it returns the existing id and drops the
// new listener, which keeps the first one's place.
ListenerId EventDispatcher::addEventListener(std::string_view type, Listener listener, const void* tag) {
    if (!listener) return 0;
    if (tag) {
        for (const auto& r : listeners_)
            if (!r->removed && r->tag == tag && r->type == type) return r->id;
    }
    ListenerId id = nextId_++;
    listeners_.push_back(std::make_shared<Record>(Record{id, std::string(type), std::move(listener), tag}));
    return id;
}

bool EventDispatcher::removeEventListener(ListenerId id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        if ((*it)->id == id) {
            (*it)->removed = true;
            listeners_.erase(it);
            return true;
        }
    }
    return false;
}

// Removes at most one record. A null tag matches untagged listeners, so it takes the earliest of
// that type.
bool EventDispatcher::removeEventListener(std::string_view type, const void* tag) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        if ((*it)->tag == tag && (*it)->type == type) {
            (*it)->removed = true;
            listeners_.erase(it);
            return true;
        }
    }
    return false;
}

void EventDispatcher::removeEventListeners(const void* tag) {
    std::erase_if(listeners_, [tag](const std::shared_ptr<Record>& r) {
        if (r->tag != tag) return false;
        r->removed = true;
        return true;
    });
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& r : listeners_) r->removed = true;
    listeners_.clear();
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [&](const auto& r) { return r->type == type; });
}

bool EventDispatcher::hasEventListener(std::string_view type, const void* tag) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [&](const auto& r) { return r->type == type && r->tag == tag; });
}

void EventDispatcher::dispatchEvent(Event& event) {
    // Throws std::bad_weak_ptr if no shared pointer owns this object, so do not call it from a
    // constructor.
    auto self = shared_from_this();
    event.setTarget(self);
    event.setCurrentTarget(self);
    deliver(event);
}

void EventDispatcher::deliver(Event& event) {
    if (listeners_.empty()) return;
    // Keep this object alive while its listeners run: a listener may drop the last owner.
    auto keep = weak_from_this().lock();
    std::vector<std::shared_ptr<Record>> snapshot;
    for (const auto& r : listeners_)
        if (r->type == event.type()) snapshot.push_back(r);
    for (const auto& r : snapshot) {
        if (r->removed) continue;
        r->listener(event);
        // Tested after the call, so an event reused with this flag still set reaches one listener
        // and stops; resetPropagation clears it.
        if (event.immediatePropagationStopped()) break;
    }
}

void dispatchBubbling(const std::shared_ptr<DisplayObject>& target, Event& event) {
    if (!target) return;
    std::vector<std::shared_ptr<DisplayObject>> path;
    // An event that does not bubble gets a path of the target alone. The shared pointers keep the
    // whole path alive even if a listener takes objects off the tree.
    for (std::shared_ptr<DisplayObject> o = target; o; o = o->parent()) {
        path.push_back(o);
        if (!event.bubbles()) break;
    }
    event.setTarget(target);
    for (const auto& o : path) {
        event.setCurrentTarget(o);
        o->deliver(event);
        // Tested between objects, so after stopPropagation the current object's remaining
        // listeners still run, but its ancestors get nothing.
        if (event.propagationStopped()) break;
    }
}

}  // namespace rt
