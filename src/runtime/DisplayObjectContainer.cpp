/*
 * Keeps a container's ordered child list in step with the parent handle and container flag stored
 * in each child. Adding goes through canAdopt, then leaves the old container, then links and
 * inserts; removal erases the entry first and lets detach clear the links and call the
 * childRemoved hook. Children added before this object can hand out a shared handle to itself stay
 * unlinked until linkChildren runs. Changes to the list end in noteChange, while lookups, path
 * search and bounds only read it.
 */
#include "runtime/DisplayObjectContainer.h"

#include <algorithm>
#include <atomic>

#include "runtime/Diagnostics.h"
#include "runtime/Runtime.h"

namespace rt {

// Children can outlive the container through other shared pointers. Clearing the flag as well as
// the handle matters: canAdopt refuses a child that is flagged but has no parent.
DisplayObjectContainer::~DisplayObjectContainer() {
    for (auto& c : children_) {
        c->parent_.reset();
        c->inContainer_ = false;
    }
}

bool DisplayObjectContainer::canAdopt(const std::shared_ptr<DisplayObject>& child) const {
    if (!child) {
        warn("DisplayObjectContainer", "addChild @ null child");
        return false;
    }
    bool cycle = false;
    // The walk starts at this container, so adding it to itself is caught on the first step and
    // adding an ancestor on a later one.
    for (const DisplayObject* p = this; p && !cycle; p = p->parent().get()) cycle = p == child.get();
    if (cycle) {
        warn("DisplayObjectContainer", "addChild @ an object cannot be added to itself or its own descendant");
        return false;
    }
    if (child->asStage()) {
        warn("DisplayObjectContainer", "addChild @ the stage cannot be a child");
        return false;
    }
    // With no parent handle the current container cannot be asked to give the child up, so
    // adopting it would leave it in two lists.
    if (child->inContainer_ && !child->parent()) {
        warn("DisplayObjectContainer", "addChild @ the child is in a container still being constructed");
        return false;
    }
    return true;
}

void DisplayObjectContainer::linkChildren() {
    // Only direct children can lack the handle: a child is held by a shared pointer when it is added, so
    // its own children are linked at that moment.
    if (!unlinked_) return;
    auto me = self<DisplayObjectContainer>();
    // The flag stays set here, so a later call tries again.
    if (!me) return;
    for (auto& c : children_) c->parent_ = me;
    unlinked_ = false;
}

namespace {
std::atomic<std::uint64_t> g_treeEpoch{0};
}

std::uint64_t DisplayObjectContainer::treeEpoch() { return g_treeEpoch.load(std::memory_order_relaxed); }

// Call this after the list has changed. The relaxed order makes the shared counter itself exact
// but does not order other memory between threads.
void DisplayObjectContainer::noteChange() {
    ++changeCount_;
    g_treeEpoch.fetch_add(1, std::memory_order_relaxed);
}

// For a child already in this container the count is one too high once it is taken out, and
// addChildAt clamps it. With A, B, C, adding A passes 3, the shortened list allows 2, and the
// result is B, C, A.
std::shared_ptr<DisplayObject> DisplayObjectContainer::addChild(std::shared_ptr<DisplayObject> child) {
    return addChildAt(std::move(child), numChildren());
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChildAt(std::shared_ptr<DisplayObject> child, int index) {
    if (!canAdopt(child)) return nullptr;
    if (auto old = child->parent()) {
        if (old.get() == this) {
            // Moving within this container: the index counts without the child.
            auto it = std::find(children_.begin(), children_.end(), child);
            // The parameter still owns the child, so erasing the entry cannot destroy it. A move
            // within the list does not call childRemoved.
            children_.erase(it);
            index = std::clamp(index, 0, numChildren());
            children_.insert(children_.begin() + index, child);
            noteChange();
            return child;
        }
        old->removeChild(child.get());
    }
    // A bad index still adds the child at the nearest end: with 2 children, 5 becomes 2 and -1
    // becomes 0.
    if (index < 0 || index > numChildren()) {
        warn("DisplayObjectContainer", "addChildAt @ index " + std::to_string(index) + " out of range 0.." +
                                           std::to_string(numChildren()));
        index = std::clamp(index, 0, numChildren());
    }
    // The child is held by a shared pointer by now, so children it took in its own constructor can
    // get their handle before it joins this tree.
    if (auto* cc = child->asContainer()) cc->linkChildren();
    auto me = self<DisplayObjectContainer>();
    // The child then carries the flag with an empty parent, the state that linkChildren completes
    // later.
    if (!me) unlinked_ = true;
    child->parent_ = me;
    child->inContainer_ = true;
    children_.insert(children_.begin() + index, child);
    if (me && unlinked_) linkChildren();
    noteChange();
    // Runs last, when the child is linked and in the list. Nothing is noted while this container
    // is off the stage.
    if (Runtime* r = Runtime::current(); r && me && onStage()) r->playingClips().noteSubtree(*child);
    return child;
}

// The caller must already have erased the child from the list and must hold a shared pointer to
// it, since the hook receives a plain reference. The hook sees a child without a parent and may
// find the list already shorter.
void DisplayObjectContainer::detach(DisplayObject& child) {
    child.parent_.reset();
    child.inContainer_ = false;
    noteChange();
    childRemoved(child);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(const DisplayObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [child](const auto& c) { return c.get() == child; });
    if (it == children_.end()) {
        warn("DisplayObjectContainer", "removeChild @ not a child of this container");
        return nullptr;
    }
    auto kept = *it;
    children_.erase(it);
    detach(*kept);
    return kept;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) {
        warn("DisplayObjectContainer", "removeChildAt @ index " + std::to_string(index) + " out of range");
        return nullptr;
    }
    auto kept = children_[static_cast<std::size_t>(index)];
    children_.erase(children_.begin() + index);
    detach(*kept);
    return kept;
}

// Both ends are inclusive and are clamped without a warning. Going from the top down keeps the
// remaining indices valid: with 5 children, (1, 3) removes 3, 2, 1. An empty container gives an
// end of -1 and the loop does not run.
void DisplayObjectContainer::removeChildren(int beginIndex, int endIndex) {
    beginIndex = std::max(beginIndex, 0);
    endIndex = std::min(endIndex, numChildren() - 1);
    for (int i = endIndex; i >= beginIndex; --i) removeChildAt(i);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::findByPath(std::string_view path) const {
    const DisplayObjectContainer* at = this;
    std::shared_ptr<DisplayObject> found;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "/a//b" finds the same object as "a/b", and a path without
        // names returns null.
        if (part.empty()) continue;
        // Names are left but the last object found is not a container. The search does not go back
        // to try another child of the same name.
        if (!at) return nullptr;
        found = at->getChildByName(part);
        if (!found) return nullptr;
        at = found->asContainer();
    }
    return found;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

// The index is the final position, so the highest one allowed is numChildren - 1. With A, B, C, D,
// moving A to 2 first leaves B, C, D and then gives B, C, A, D.
void DisplayObjectContainer::setChildIndex(const std::shared_ptr<DisplayObject>& child, int index) {
    int from = getChildIndex(child.get());
    if (from < 0) {
        warn("DisplayObjectContainer", "setChildIndex @ not a child of this container");
        return;
    }
    if (index < 0 || index >= numChildren()) {
        warn("DisplayObjectContainer", "setChildIndex @ index " + std::to_string(index) + " out of range");
        return;
    }
    if (from == index) return;
    auto kept = children_[static_cast<std::size_t>(from)];
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, kept);
    noteChange();
}

// An object that is not a child yields -1, which swapChildrenAt rejects with the warning.
void DisplayObjectContainer::swapChildren(const std::shared_ptr<DisplayObject>& a, const std::shared_ptr<DisplayObject>& b) {
    swapChildrenAt(getChildIndex(a.get()), getChildIndex(b.get()));
}

void DisplayObjectContainer::swapChildrenAt(int a, int b) {
    if (a < 0 || b < 0 || a >= numChildren() || b >= numChildren()) {
        warn("DisplayObjectContainer", "swapChildren @ not children of this container");
        return;
    }
    std::swap(children_[static_cast<std::size_t>(a)], children_[static_cast<std::size_t>(b)]);
    noteChange();
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    if (!object) return false;
    if (object == this) return true;
    for (const auto& c : children_) {
        if (c.get() == object) return true;
        if (auto* cc = c->asContainer(); cc && cc->contains(object)) return true;
    }
    return false;
}

std::optional<Rectangle> DisplayObjectContainer::boundsWith(const Matrix& m, bool withStrokes) const {
    std::optional<Rectangle> r = contentBounds(m, withStrokes);
    for (const auto& c : children_) {
        // The child's own matrix comes first and m second, taking the child's coordinates through
        // this container's into the caller's. A child without bounds is skipped and does not
        // affect the result.
        auto cb = c->boundsWith(c->matrix().concat(m), withStrokes);
        if (!cb) continue;
        r = r ? r->span(*cb) : *cb;
    }
    return r;
}

}  // namespace rt
