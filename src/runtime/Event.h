#pragma once

#include <memory>
#include <string>

#include "runtime/Point.h"

namespace rt {

class DisplayObject;
class EventDispatcher;
class MouseEvent;

// An event delivered to listeners. Pointer events bubble from the innermost hit object up to the stage;
// target is that innermost object, currentTarget the object whose listener is running.
class Event {
public:
    // Event types the runtime dispatches.
    static constexpr const char* MOUSE_LEAVE = "mouseLeave";  // the pointer left the stage (stage only)
    static constexpr const char* CHANGE = "change";           // an input field's text was edited
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";

    explicit Event(std::string type, bool bubbles = false) : type_(std::move(type)), bubbles_(bubbles) {}
    virtual ~Event() = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    std::shared_ptr<EventDispatcher> target() const { return target_.lock(); }
    std::shared_ptr<EventDispatcher> currentTarget() const { return currentTarget_.lock(); }
    // The target as a display object, or null when it is gone or not one.
    std::shared_ptr<DisplayObject> targetObject() const;
    std::shared_ptr<DisplayObject> currentTargetObject() const;

    void stopPropagation() { stopped_ = true; }
    void stopImmediatePropagation() { stopped_ = stoppedNow_ = true; }
    bool propagationStopped() const { return stopped_; }
    bool immediatePropagationStopped() const { return stoppedNow_; }

    virtual MouseEvent* asMouseEvent() { return nullptr; }

    // Used by the dispatcher.
    void setTarget(const std::shared_ptr<EventDispatcher>& t) { target_ = t; }
    void setCurrentTarget(const std::shared_ptr<EventDispatcher>& t) { currentTarget_ = t; }
    void resetPropagation() { stopped_ = stoppedNow_ = false; }

private:
    std::string type_;
    bool bubbles_;
    std::weak_ptr<EventDispatcher> target_;
    std::weak_ptr<EventDispatcher> currentTarget_;
    bool stopped_ = false;
    bool stoppedNow_ = false;
};

// A pointer event (the primary touch or the mouse). Stage coordinates are fixed at dispatch; setting the
// local coordinates moves the stage coordinates with them, through the target's current transform.
class MouseEvent : public Event {
public:
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* CLICK = "click";
    static constexpr const char* ROLL_OVER = "rollOver";  // does not bubble; the object with its descendants
    static constexpr const char* ROLL_OUT = "rollOut";    // does not bubble; the object with its descendants

    MouseEvent(std::string type, bool bubbles, double stageX, double stageY, bool buttonDown)
        : Event(std::move(type), bubbles), stageX_(stageX), stageY_(stageY), buttonDown_(buttonDown) {}

    double stageX() const { return stageX_; }
    double stageY() const { return stageY_; }
    Point stagePoint() const { return {stageX_, stageY_}; }
    bool buttonDown() const { return buttonDown_; }

    // The pointer in the target's coordinates.
    double localX() const;
    double localY() const;
    void setLocalX(double x);
    void setLocalY(double y);

    MouseEvent* asMouseEvent() override { return this; }

private:
    Point local() const;
    void setLocal(Point p);

    double stageX_;
    double stageY_;
    bool buttonDown_;
};

// The on-screen keyboard opened or closed for an input text field.
class SoftKeyboardEvent : public Event {
public:
    static constexpr const char* ACTIVATE = "softKeyboardActivate";
    static constexpr const char* DEACTIVATE = "softKeyboardDeactivate";
    explicit SoftKeyboardEvent(std::string type) : Event(std::move(type), true) {}
};

}  // namespace rt
