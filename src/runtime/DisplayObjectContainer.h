#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "runtime/DisplayObject.h"

namespace rt {

// A display object with an ordered list of children, index 0 at the bottom. Misuse (adding an object to
// itself or to its own descendant, an index out of range) is reported as a warning and changes nothing.
class DisplayObjectContainer : public DisplayObject {
public:
    ~DisplayObjectContainer() override;

    int numChildren() const { return static_cast<int>(children_.size()); }
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

    // Adds on top; an object already in a container leaves it first (in this one it moves to the top).
    std::shared_ptr<DisplayObject> addChild(std::shared_ptr<DisplayObject> child);
    // Inserts at index (0 = bottom, numChildren = top).
    std::shared_ptr<DisplayObject> addChildAt(std::shared_ptr<DisplayObject> child, int index);
    std::shared_ptr<DisplayObject> removeChild(const DisplayObject* child);
    std::shared_ptr<DisplayObject> removeChild(const std::shared_ptr<DisplayObject>& child) {
        return removeChild(child.get());
    }
    std::shared_ptr<DisplayObject> removeChildAt(int index);
    void removeChildren(int beginIndex = 0, int endIndex = INT_MAX);

    // Null when the index is out of range.
    std::shared_ptr<DisplayObject> getChildAt(int index) const;
    // The first (lowest) child with that instance name, or null.
    std::shared_ptr<DisplayObject> getChildByName(std::string_view name) const;
    template <class T>
    std::shared_ptr<T> getChild(std::string_view name) const {
        return std::dynamic_pointer_cast<T>(getChildByName(name));
    }
    // A nested child by instance names joined with "/" ("main_footer/main_skill_ui/btn"), or null.
    std::shared_ptr<DisplayObject> findByPath(std::string_view path) const;
    // -1 when the object is not a child.
    int getChildIndex(const DisplayObject* child) const;
    int getChildIndex(const std::shared_ptr<DisplayObject>& child) const { return getChildIndex(child.get()); }
    void setChildIndex(const std::shared_ptr<DisplayObject>& child, int index);
    void swapChildren(const std::shared_ptr<DisplayObject>& a, const std::shared_ptr<DisplayObject>& b);
    void swapChildrenAt(int a, int b);
    // True for the container itself and for every descendant.
    bool contains(const DisplayObject* object) const;
    bool contains(const std::shared_ptr<DisplayObject>& object) const { return contains(object.get()); }

    // Whether the children receive pointer events; when off, a hit anywhere in the subtree targets this
    // container (if it is mouse-enabled) or passes through to what lies below.
    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }

    // Rises whenever a child is added, removed or moved, so a list can tell its rows were replaced even
    // when their number stayed the same.
    std::uint64_t changeCount() const { return changeCount_; }
    // Counts every change of children in any container: while it stands, no tree changed its order.
    static std::uint64_t treeEpoch();

    DisplayObjectContainer* asContainer() override { return this; }
    const DisplayObjectContainer* asContainer() const override { return this; }
    std::optional<Rectangle> boundsWith(const Matrix& m, bool withStrokes) const override;

    // Completes the parent handles of children added while this object was being constructed.
    void linkChildren();

protected:
    DisplayObjectContainer() = default;
    // Called after a child left the list (by any removal).
    virtual void childRemoved(DisplayObject& child) {}

private:
    bool canAdopt(const std::shared_ptr<DisplayObject>& child) const;
    void detach(DisplayObject& child);

    std::vector<std::shared_ptr<DisplayObject>> children_;
    bool mouseChildren_ = true;
    bool unlinked_ = false;
    std::uint64_t changeCount_ = 0;
    void noteChange();
};

}  // namespace rt
