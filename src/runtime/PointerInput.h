#pragma once

#include <memory>
#include <vector>

#include "runtime/Point.h"

namespace rt {

class DisplayObject;
class Stage;

// Turns the single pointer (primary touch or mouse) into display-list events: mouseDown, mouseUp, click
// (release on the object that took the press), mouseMove, which bubble from the innermost hit object, and
// rollOver / rollOut, sent to each object that the pointer enters or leaves together with its descendants.
// The stage takes events where nothing else does; leave() ends the pointer's presence with mouseLeave.
class PointerInput {
public:
    explicit PointerInput(std::shared_ptr<Stage> stage) : stage_(std::move(stage)) {}

    void move(Point stagePoint);
    void down(Point stagePoint);
    void up(Point stagePoint);
    void leave();
    // Re-evaluates roll-over and roll-out under a still pointer (the tree changed under it).
    void refresh();

    // The object a pointer event at the point would target (the stage where nothing else is hit).
    std::shared_ptr<DisplayObject> targetAt(Point stagePoint) const;

private:
    void updateOver(const std::shared_ptr<DisplayObject>& target, Point p);
    void dispatchMouse(const std::shared_ptr<DisplayObject>& target, const char* type, bool bubbles, Point p);
    void updateFocus(const std::shared_ptr<DisplayObject>& target, Point p);

    std::shared_ptr<Stage> stage_;
    std::vector<std::weak_ptr<DisplayObject>> over_;  // the hovered object, then its ancestors
    std::weak_ptr<DisplayObject> pressed_;
};

}  // namespace rt
